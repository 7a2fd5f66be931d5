// The old bytes a save in place sets aside, and what the next read does with
// them: they go back only into the file their record proves it belongs to,
// a damaged copy refuses the read and names the record, and a second save cut
// short keeps the first old bytes.

#include "model/document_file.h"
#include "model/in_place_copy.h"
#include "store/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/half_written_save.h"
#include "tests/support/record_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace anketer::testing {
namespace {

QByteArray questionnaire(char fill, qsizetype size)
{
    return fileHeader() + QByteArray(size, fill);
}

class InPlaceCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The fallback folder, should one be made, lies here too.
        previousTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("tmp"))));
        ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("tmp"))));
        file = dir.filePath(QStringLiteral("анкета.sha"));
        twin = dir.filePath(QStringLiteral("twin.sha"));
        put(file, old);
        // A second name: every save writes the file in place.
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(twin).constData()),
                  0);
    }
    void TearDown() override
    {
        for (const QString &name : keptFiles())
            QFile::remove(name);
        if (previousTemporary.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemporary);
    }

    // The names of the file's record and copy in every folder of the copies.
    QStringList keptFiles() const
    {
        struct stat info;
        if (::stat(QFile::encodeName(file).constData(), &info) != 0)
            return {};
        const QString key = QStringLiteral("%1-%2")
                                .arg(quint64(info.st_dev), 0, 16)
                                .arg(quint64(info.st_ino), 0, 16);
        QStringList found;
        for (const QString &folder : InPlaceCopy::folders())
            for (const QString &name : QDir(folder).entryList({key + u".*"_qs}, QDir::Files))
                found.append(QDir(folder).filePath(name));
        return found;
    }
    QString recordPath() const { return keptFiles().filter(u".record"_qs).value(0); }

    QString restoredNotice() const
    {
        return QStringLiteral("Сохранение файла \"%1\" было прервано; его прежнее содержимое "
                              "восстановлено.")
            .arg(file);
    }

    QTemporaryDir dir;
    QByteArray previousTemporary;
    QString file;
    QString twin;
    // Five blocks and a part of the 4 KiB ones the record tells of.
    const QByteArray old = questionnaire('o', 22000);
};

// What a save cut short may leave in the file, block by block, is put back;
// any other content under the same inode (a file that took over the inode of
// one that is gone, on a file system without birth times this very case)
// proves nothing and is left as it is, with the record.
TEST_F(InPlaceCopyTest, OldBytesGoBackOnlyIntoWhatTheSaveLeft)
{
    const QByteArray longer = questionnaire('n', 27000);
    const QByteArray shorter = questionnaire('s', 9000);
    const struct {
        const char *label;
        QByteArray writing;
        QByteArray content;
        bool proven;
    } cases[] = {
        {"the new bytes written whole", longer, longer, true},
        {"room taken, nothing written yet", longer, old + QByteArray(longer.size() - old.size(), 0),
         true},
        {"the first blocks new, the rest old", longer, longer.left(8192) + old.mid(8192), true},
        {"shorter bytes written, the old end not yet cut off", shorter,
         shorter + old.mid(shorter.size()), true},
        {"shorter bytes written and cut", shorter, shorter, true},
        {"another file's bytes", longer, questionnaire('x', 22000), false},
        {"a block of neither among them", longer,
         longer.left(4096) + QByteArray(4096, 'x') + old.mid(8192), false},
        {"old bytes with more behind them", longer, old + "tail", false},
        {"more room than any save takes", longer,
         old + QByteArray(longer.size() - old.size() + 4096, 0), false},
        {"shorter than any save leaves", longer, old.left(100), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        put(file, old);
        ASSERT_NO_FATAL_FAILURE(leaveOldBytesAside(file, old, c.writing));
        put(file, c.content);
        QString notice;
        EXPECT_NO_THROW(readQuestionnaireFile(file, &notice));
        EXPECT_EQ(contentsOf(file), c.proven ? old : c.content);
        EXPECT_EQ(contentsOf(twin), contentsOf(file));
        EXPECT_EQ(notice, c.proven ? restoredNotice() : QString());
        EXPECT_EQ(keptFiles().size(), c.proven ? 0 : 2) << keptFiles().join(u' ').toStdString();
        for (const QString &name : keptFiles())
            QFile::remove(name);
    }
}

// A copy that is not whole cannot be put back: the read is refused, the file
// stays as the save left it, and the message names the record, so that a
// person can look at it and remove it.
TEST_F(InPlaceCopyTest, ADamagedCopyRefusesTheReadAndNamesItsRecord)
{
    const QByteArray writing = questionnaire('n', 27000);
    const QByteArray left = writing.left(8192) + old.mid(8192);
    const struct {
        const char *label;
        void (*damage)(const QString &copy);
        QString reason;
    } cases[] = {
        {"cut to half",
         [](const QString &copy) {
             ASSERT_EQ(::truncate(QFile::encodeName(copy).constData(), 11000), 0);
         },
         u"Input/output error"_qs},
        {"a byte changed",
         [](const QString &copy) {
             QFile out(copy);
             ASSERT_TRUE(out.open(QIODevice::ReadWrite));
             ASSERT_TRUE(out.seek(5000));
             ASSERT_EQ(out.write("X"), 1);
         },
         u"Input/output error"_qs},
        {"gone", [](const QString &copy) { ASSERT_TRUE(QFile::remove(copy)); },
         u"No such file or directory"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        put(file, old);
        ASSERT_NO_FATAL_FAILURE(leaveOldBytesAside(file, old, writing));
        put(file, left);
        const QString record = recordPath();
        ASSERT_FALSE(record.isEmpty());
        QString copy = record;
        copy.replace(u".record"_qs, u".old"_qs);
        ASSERT_NO_FATAL_FAILURE(c.damage(copy));
        QString error;
        try {
            readQuestionnaireFile(file);
        } catch (const EFOpenError &e) {
            error = e.message();
        }
        EXPECT_EQ(error, QStringLiteral("Cannot open file \"%1\". A save of it was cut short, and "
                                        "its previous content cannot be put back: %2. The record "
                                        "of that save is \"%3\"")
                             .arg(file, c.reason, record));
        EXPECT_EQ(contentsOf(file), left);
        EXPECT_TRUE(QFile::exists(record));
        for (const QString &name : keptFiles())
            QFile::remove(name);
    }
}

// A record that tells no birth time (or another) for a file that has one is
// not the file's, whatever else agrees: a missing birth time switches no
// check off.
TEST_F(InPlaceCopyTest, ARecordWithAnotherBirthTimeIsNotActedOn)
{
    struct statx info;
    if (::statx(AT_FDCWD, QFile::encodeName(file).constData(), 0, STATX_BTIME, &info) != 0 ||
        !(info.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "the file system keeps no birth times here";
    const QByteArray writing = questionnaire('n', 27000);
    const QByteArray left = writing.left(8192) + old.mid(8192);
    for (const QByteArray &born : {QByteArray("0"), QByteArray("1.0")}) {
        SCOPED_TRACE(born.toStdString());
        put(file, old);
        ASSERT_NO_FATAL_FAILURE(leaveOldBytesAside(file, old, writing));
        put(file, left);
        QList<QByteArray> lines = contentsOf(recordPath()).split('\n');
        ASSERT_GT(lines.size(), 4);
        lines[3] = born;
        put(recordPath(), lines.join('\n'));
        QString notice;
        EXPECT_EQ(readQuestionnaireFile(file, &notice), left);
        EXPECT_TRUE(notice.isEmpty());
        for (const QString &name : keptFiles())
            QFile::remove(name);
    }
}

// Two saves in place, each killed in a child process after writing its first
// blocks: the file then holds parts of both over the old bytes, and the next
// read puts back the old bytes of before the first save, under both names,
// leaving no copy behind.
TEST_F(InPlaceCopyTest, ASecondSaveCutShortKeepsTheFirstOldBytes)
{
    for (const QByteArray &writing : {questionnaire('a', 25000), questionnaire('b', 30000)}) {
        const QByteArray name = QFile::encodeName(file);
        const pid_t pid = ::fork();
        if (pid == 0) {
            inPlaceWriteFault = [&] {
                const int fd = ::open(name.constData(), O_WRONLY);
                if (fd < 0 || ::pwrite(fd, writing.constData(), 8192, 0) != 8192)
                    ::_exit(2);
                ::raise(SIGKILL);
                return true;
            };
            try {
                writeFileAtomically(file, writing);
            } catch (...) {
            }
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    ASSERT_TRUE(contentsOf(file).startsWith(questionnaire('b', 8192 - fileHeader().size())));
    QString notice;
    EXPECT_EQ(readQuestionnaireFile(file, &notice), old);
    EXPECT_EQ(contentsOf(file), old);
    EXPECT_EQ(contentsOf(twin), old);
    EXPECT_EQ(notice, restoredNotice());
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
}

} // namespace
} // namespace anketer::testing
