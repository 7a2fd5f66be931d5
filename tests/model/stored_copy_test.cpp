// Listing a stored copy reads no further than its traveller's names, whatever
// the file holds after them or however large it is, and never a file that is
// no regular one; the drafts past their limits are pruned, never one that a
// window holds nor a file that is not one of the program's drafts.

#include "model/draft_store.h"
#include "model/questionnaire.h"
#include "model/state_folder.h"
#include "model/stored_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace anketer;

namespace {

QByteArray questionnaireOf(const QString &surname, const QString &name = QString())
{
    Questionnaire questionnaire;
    questionnaire.field("lbedSurname").setText(surname);
    questionnaire.field("lbedName").setText(name);
    questionnaire.field("lbedPatronymic").setText(u"  Иванович "_qs);
    return questionnaire.saveBytes();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes the file at path size bytes long without writing them (a sparse file).
bool extendTo(const QString &path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    const bool done = fd >= 0 && ::ftruncate(fd, off_t(size)) == 0;
    if (fd >= 0)
        ::close(fd);
    return done;
}

qint64 physicalMemory()
{
    return qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE));
}

TEST(StoredCopyTest, TheTravellerIsReadFromTheBeginningOnly)
{
    const QByteArray ivanov = questionnaireOf(u"Иванов"_qs, u"Иван"_qs);
    const struct {
        const char *what;
        std::function<bool(const QString &)> make;
        const char *traveller; // nullptr: not readable
        const char *problem;   // a part of the reason
    } cases[] = {
        {"a questionnaire", [&](const QString &path) { return writeFile(path, ivanov); },
         "Иванов Иван Иванович", ""},
        {"damaged far past the names",
         [&](const QString &path) { return writeFile(path, ivanov + QByteArray(1 << 20, '\xff')); },
         "Иванов Иван Иванович", ""},
        {"a gigabyte of nothing after the names",
         [&](const QString &path) {
             return writeFile(path, ivanov) && extendTo(path, qint64(1) << 30);
         },
         "Иванов Иван Иванович", ""},
        {"larger than the memory",
         [&](const QString &path) {
             return writeFile(path, ivanov) && extendTo(path, physicalMemory() + 4096);
         },
         nullptr, "larger than a questionnaire can be"},
        {"four gigabytes of zeros",
         [&](const QString &path) { return writeFile(path, {}) && extendTo(path, 4LL << 30); },
         nullptr, "#001"},
        {"cut inside the names",
         [&](const QString &path) {
             return writeFile(path, ivanov.left(ivanov.indexOf("lbedName")));
         },
         nullptr, "error"},
        {"a pipe",
         [](const QString &path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         },
         nullptr, "Не анкета Анкетера"},
        {"a link to a questionnaire",
         [&](const QString &path) {
             return writeFile(path + u".target"_qs, ivanov) &&
                    QFile::link(path + u".target"_qs, path);
         },
         nullptr, "Не анкета Анкетера"},
    };
    for (const auto &c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"20240101T000000000-1234abcd.sha"_qs);
        ASSERT_TRUE(c.make(path)) << c.what;
        // Listed, and read when the listing found it one of the program's own.
        StoredCopy copy;
        for (StoredCopy &listed : listCopies(folder.path(), StoredCopy::Kind::Draft))
            if (listed.path == path)
                copy = listed;
        ASSERT_EQ(copy.path, path) << c.what;
        if (copy.readable())
            readTraveller(copy);
        if (c.traveller) {
            EXPECT_TRUE(copy.readable()) << c.what << ": " << copy.problem.toStdString();
            EXPECT_EQ(copy.traveller.toStdString(), c.traveller) << c.what;
        } else {
            EXPECT_FALSE(copy.readable()) << c.what;
            EXPECT_TRUE(copy.problem.contains(QString::fromUtf8(c.problem)))
                << c.what << ": " << copy.problem.toStdString();
        }
    }
}

TEST(StoredCopyTest, PruningDropsTheOldestDraftsButNeverAHeldOneOrAForeignFile)
{
    QTemporaryDir state;
    const QString folder = state.filePath(u"drafts"_qs);
    const DraftStore drafts(folder);
    // 25 drafts of unsaved questionnaires and 3 of one file, one second apart.
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    std::vector<QString> ids;
    for (int i = 0; i < 28; ++i) {
        const QString id = newCopyId();
        drafts.write(id, questionnaireOf(QString::number(i)),
                     i < 25 ? QString() : u"/home/a/ivanov.sha"_qs);
        QFile file(drafts.copyPath(id));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(start.addSecs(i), QFileDevice::FileModificationTime));
        ids.push_back(id);
    }
    // The oldest is kept by another window; a foreign file lies beside them.
    std::unique_ptr<QLockFile> held = drafts.claim(ids[0]);
    ASSERT_TRUE(held);
    ASSERT_TRUE(writeFile(QDir(folder).filePath(u"notes.txt"_qs), "mine"));

    drafts.prune();
    QStringList left;
    for (const StoredCopy &copy : drafts.list())
        left.append(copy.id.isEmpty() ? QFileInfo(copy.path).fileName()
                                      : copy.traveller.section(u' ', 0, 0));
    // The 20 newest unsaved ones (24 down to 5), the file's three, the held one, the foreign file.
    QStringList expected;
    for (int i = 27; i >= 5; --i)
        expected.append(QString::number(i));
    expected.append(u"0"_qs);
    expected.append(u"notes.txt"_qs);
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    // No companion is left without its draft, and no lock but the held one.
    EXPECT_EQ(QDir(folder).entryList({u"*.file"_qs}, QDir::Files).size(), 24);
    EXPECT_EQ(QDir(folder).entryList({u"*.lock"_qs}, QDir::Files).size(), 1);
}

} // namespace
