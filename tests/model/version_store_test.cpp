// Earlier versions: kept with their file and time, private to the user, and
// dropped past the limits (per file, by age, by the folder's size), oldest
// first by the time kept in their names; files that are not the program's
// own versions are never dropped. A save keeps what it replaced only once it
// succeeded, after undoing a save of the file cut short.

#include "model/document_file.h"
#include "model/draft_keeper.h"
#include "model/file_name.h"
#include "model/questionnaire.h"
#include "model/state_folder.h"
#include "model/version_store.h"
#include "store/errors.h"
#include "tests/support/half_written_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <set>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace anketer;

namespace {

QByteArray withSurname(const QString &surname)
{
    Questionnaire questionnaire;
    questionnaire.field("lbedSurname").setText(surname);
    return questionnaire.saveBytes();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.commit());
}

// Overwrites the file where it is, as a save in place cut short leaves it.
void writeFileInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    file.write(bytes);
}

// A version as the program keeps it, set aside at when: its id holds the
// time in microseconds, in UTC.
QString plantVersion(const QString &folder, const QString &file, const QByteArray &bytes,
                     const QDateTime &when, int microseconds = 0)
{
    static int made = 0;
    // The random part falls as the time rises: only the time tells the order.
    const QString id = when.toUTC().toString(u"yyyyMMdd'T'HHmmsszzz"_qs) +
                       QString::number(1000 + microseconds).mid(1) + u'-' +
                       QString::number(0x1fffffff - ++made, 16);
    EXPECT_TRUE(isCopyId(id)) << id.toStdString();
    QDir().mkpath(folder);
    writeFile(QDir(folder).filePath(id + u".file"_qs), file.toUtf8());
    writeFile(QDir(folder).filePath(id + u".sha"_qs), bytes);
    return id;
}

// The travellers of the listed versions, as listed.
QStringList travellers(const std::vector<StoredCopy> &copies)
{
    QStringList names;
    for (const StoredCopy &copy : copies)
        if (!copy.id.isEmpty())
            names.append(copy.traveller);
    return names;
}

// The numbers from to - 1 down to from, as travellers.
QStringList newestFirst(int from, int to)
{
    QStringList names;
    for (int i = to - 1; i >= from; --i)
        names.append(QString::number(i));
    return names;
}

std::string str(const QString &text)
{
    return text.toStdString();
}

class VersionStoreTest : public ::testing::Test {
protected:
    QString folder() const { return state.filePath(u"anketer/versions"_qs); }
    QString file() const { return files.filePath(u"f.sha"_qs); }
    QTemporaryDir state;
    QTemporaryDir files;
};

TEST_F(VersionStoreTest, AVersionKeepsTheOldBytesWithTheirFile)
{
    const VersionStore versions(folder());
    const QByteArray old = withSurname(u"Иванов"_qs);
    versions.keep(u"/home/a/ivanov.sha"_qs, old);
    const std::vector<StoredCopy> listed = versions.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].kind, StoredCopy::Kind::Version);
    EXPECT_EQ(listed[0].file, u"/home/a/ivanov.sha"_qs);
    EXPECT_EQ(listed[0].traveller, u"Иванов"_qs);
    EXPECT_TRUE(listed[0].readable());
    EXPECT_LE(qAbs(listed[0].time.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(contentsOf(listed[0].path), old);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(listed[0].path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(VersionStoreTest, VersionsPastTheLimitsGoOldestFirstAndForeignFilesStay)
{
    const struct {
        const char *what;
        VersionStore::Limits limits;
        int kept; // of 25 versions of one file, numbered from the oldest
    } cases[] = {
        {"per file", {.perFile = 20, .days = 99999, .totalBytes = 1LL << 30}, 20},
        {"by age", {.perFile = 100, .days = 90, .totalBytes = 1LL << 30}, 10},
        {"by size", {.perFile = 100, .days = 9999, .totalBytes = 0}, 5},
    };
    for (const auto &c : cases) {
        QTemporaryDir here;
        const QString path = here.filePath(u"versions"_qs);
        const VersionStore versions(path,
                                    {.perFile = 1000, .days = 99999, .totalBytes = 1LL << 30});
        const QDateTime now = QDateTime::currentDateTime();
        // The oldest 15 were set aside 100 days ago, within one millisecond;
        // the newest 10 now, one after another. Their files' times all say
        // now, and tell nothing.
        const QDateTime longAgo = now.addDays(-100);
        for (int i = 0; i < 15; ++i)
            plantVersion(path, u"/f.sha"_qs, withSurname(QString::number(i)), longAgo, i);
        for (int i = 15; i < 25; ++i)
            ASSERT_FALSE(versions.keep(u"/f.sha"_qs, withSurname(QString::number(i))).isEmpty());
        const QString foreign = QDir(path).filePath(u"mine.txt"_qs);
        {
            QFile file(foreign);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        const qint64 one = withSurname(u"24"_qs).size();
        VersionStore::Limits limits = c.limits;
        if (std::string_view(c.what) == "by size")
            limits.totalBytes = one * 5 + one / 2; // room for five
        VersionStore(path, limits).prune(now);
        // The newest are the ones left, newest first: 24, 23, ...
        EXPECT_EQ(travellers(versions.list()), newestFirst(25 - c.kept, 25)) << c.what;
        EXPECT_TRUE(QFile::exists(foreign)) << c.what;
        // No companion is left without its version.
        EXPECT_EQ(QDir(path).entryList({u"*.file"_qs}, QDir::Files).size(), c.kept) << c.what;
    }
}

// Ids made in a burst, as a loop of saves makes them, by threads at once:
// each sorts after the one its thread made before, no two tell the same
// time, and each tells the time it was made.
TEST(CopyIdTest, IdsMadeInABurstSortInTheOrderTheyWereMade)
{
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    std::vector<QStringList> made(4);
    {
        std::vector<std::thread> threads;
        for (QStringList &ids : made)
            threads.emplace_back([&ids] {
                for (int i = 0; i < 5000; ++i)
                    ids.append(newCopyId());
            });
        for (std::thread &thread : threads)
            thread.join();
    }
    std::set<QString> times;
    for (const QStringList &ids : made) {
        for (qsizetype i = 0; i < ids.size(); ++i) {
            ASSERT_TRUE(isCopyId(ids[i])) << str(ids[i]);
            if (i > 0) {
                ASSERT_GT(ids[i], ids[i - 1]);
            }
            EXPECT_TRUE(times.insert(ids[i].left(21)).second) << str(ids[i]);
        }
    }
    const QDateTime last = copyIdTime(made[0].last());
    EXPECT_GE(last, before);
    EXPECT_LE(last, QDateTime::currentDateTime());
    // An id of the earlier form, in milliseconds and local time.
    EXPECT_EQ(copyIdTime(u"20260301T101530250-1abcdef0"_qs),
              QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30, 250)));
    EXPECT_FALSE(copyIdTime(u"photo"_qs).isValid());
}

// A clock that ran ahead, by a year or by an hour, while twenty versions
// were kept: each version kept after it was set right stays, and the ones
// dated ahead go first, as they are older than any of them.
TEST_F(VersionStoreTest, VersionsKeptWhileTheClockRanAheadPushNoNewOneOut)
{
    const struct {
        const char *what;
        qint64 seconds;
        int aheadLeft; // the newest of the ones ahead that are left
        int realLeft;  // the newest of the real ones that are left
    } cases[] = {
        {"a year", 366 * 24 * 3600, 17, 3},
        {"an hour", 3600, 17, 3},
        // Within a minute: as if another process kept them at the same
        // moment; the one just kept still stays, past the limit.
        {"half a minute", 30, 20, 1},
    };
    for (const auto &c : cases) {
        QTemporaryDir here;
        const QString path = here.filePath(u"versions"_qs);
        const QDateTime ahead = QDateTime::currentDateTime().addSecs(c.seconds);
        for (int i = 0; i < 20; ++i) {
            const QString id =
                plantVersion(path, file(), withSurname(u"ahead %1"_qs.arg(i)), ahead.addSecs(i));
            QFile copy(QDir(path).filePath(id + u".sha"_qs));
            ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
            ASSERT_TRUE(copy.setFileTime(ahead, QFileDevice::FileModificationTime));
        }
        const VersionStore versions(path);
        writeFile(file(), withSurname(u"real 0"_qs));
        for (int i = 1; i <= 3; ++i)
            versions.save(file(), withSurname(u"real %1"_qs.arg(i)), nullptr, nullptr);
        // Listed by their own dates: the ones ahead on top.
        QStringList expected;
        for (int i = 19; i >= 20 - c.aheadLeft; --i)
            expected.append(u"ahead %1"_qs.arg(i));
        for (int i = 2; i > 2 - c.realLeft; --i)
            expected.append(u"real %1"_qs.arg(i));
        EXPECT_EQ(travellers(versions.list()), expected) << c.what;
    }
}

// Saves that fail keep no version, so they push none of the real ones out;
// and a version the same as the file's newest one is not kept twice.
TEST_F(VersionStoreTest, FailedSavesPushNoVersionOutAndTheNewestIsNotRepeated)
{
    const VersionStore versions(folder());
    writeFile(file(), withSurname(u"0"_qs));
    for (int i = 1; i <= 20; ++i)
        versions.save(file(), withSurname(QString::number(i)), nullptr, nullptr);
    const QStringList before = travellers(versions.list());
    ASSERT_EQ(before, newestFirst(0, 20));

    // A second name makes the save write the file in place, where the disk fails.
    ASSERT_EQ(::link(QFile::encodeName(file()).constData(),
                     QFile::encodeName(files.filePath(u"twin.sha"_qs)).constData()),
              0);
    inPlaceWriteFault = [] { return true; };
    for (int i = 0; i < 21; ++i)
        EXPECT_THROW(versions.save(file(), withSurname(u"x%1"_qs.arg(i)), nullptr, nullptr),
                     Exception);
    inPlaceWriteFault = nullptr;
    EXPECT_EQ(travellers(versions.list()), before);
    EXPECT_EQ(contentsOf(file()), withSurname(u"20"_qs));

    // Another program put the newest version's bytes back into the file.
    writeFile(file(), withSurname(u"19"_qs));
    versions.save(file(), withSurname(u"21"_qs), nullptr, nullptr);
    EXPECT_EQ(travellers(versions.list()), before);
}

// A save of the file cut short left half-written bytes in it: they are
// undone before its old content is kept, so the version holds what the file
// held before that save.
TEST_F(VersionStoreTest, AnInterruptedSaveIsUndoneBeforeTheVersionIsKept)
{
    const QByteArray old = withSurname(u"Иванов"_qs);
    writeFile(file(), old);
    // The save wrote its bytes and was cut short before it was complete.
    const QByteArray writing = withSurname(u"Петров"_qs);
    ASSERT_NO_FATAL_FAILURE(anketer::testing::leaveOldBytesAside(file(), old, writing));
    writeFileInPlace(file(), writing);

    const VersionStore versions(folder());
    QString notice;
    QString why;
    versions.save(file(), withSurname(u"Сидоров"_qs), &notice, &why);
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    const std::vector<StoredCopy> listed = versions.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(contentsOf(listed[0].path), old);
    EXPECT_EQ(contentsOf(file()), withSurname(u"Сидоров"_qs));
}

// Save As over a file that is no questionnaire (a name chosen by mistake):
// its version holds all of it, not only as much as Open reads to refuse it.
TEST_F(VersionStoreTest, AFileThatIsNoQuestionnaireIsKeptWhole)
{
    const QByteArray notes = QByteArray("Notes for the embassy\n").repeated(200);
    writeFile(file(), notes);
    const VersionStore versions(folder());
    versions.save(file(), withSurname(u"Петров"_qs), nullptr, nullptr);
    const std::vector<StoredCopy> listed = versions.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(contentsOf(listed[0].path), notes);
    EXPECT_FALSE(listed[0].readable());
}

// A questionnaire larger than the folder's limit gets no version, and the
// save says why.
TEST_F(VersionStoreTest, AFileOverTheLimitGetsNoVersionAndTheSaveSaysSo)
{
    const QByteArray old = withSurname(u"Иванов"_qs);
    writeFile(file(), old);
    const VersionStore versions(folder(), {.totalBytes = old.size() - 1});
    QString why;
    versions.save(file(), withSurname(u"Петров"_qs), nullptr, &why);
    EXPECT_EQ(str(why), "файл больше 0 МБ");
    EXPECT_TRUE(versions.list().empty());
    EXPECT_EQ(contentsOf(file()), withSurname(u"Петров"_qs));
}

// The file a draft or a version belongs to is kept byte for byte: bytes
// that are no UTF-8, blanks at the end, a line break.
TEST_F(VersionStoreTest, TheFileOfADraftOrVersionKeepsItsNameExactly)
{
    const QByteArray names[] = {"/home/a/ivan\xff.sha", "/home/a/ivanov.sha ",
                                "/home/a/ivanov.sha\n", " /home/a/\xd0\xb8.sha"};
    for (const QByteArray &name : names) {
        QTemporaryDir here;
        const QString file = fileNameFromNative(name);
        VersionStore(here.filePath(u"versions"_qs)).keep(file, withSurname(u"Иванов"_qs));
        Questionnaire questionnaire;
        DraftKeeper keeper(questionnaire);
        keeper.setStore(std::make_unique<DraftStore>(here.filePath(u"drafts"_qs)));
        keeper.setFileName(file);
        questionnaire.field("lbedSurname").setText(u"Иванов"_qs);
        keeper.flush();
        for (const std::vector<StoredCopy> &listed :
             {VersionStore(here.filePath(u"versions"_qs)).list(),
              DraftStore(here.filePath(u"drafts"_qs)).list()}) {
            ASSERT_EQ(listed.size(), 1u) << name.toHex().constData();
            EXPECT_EQ(nativeFileName(listed[0].file).toHex(), name.toHex());
        }
    }
}

} // namespace
