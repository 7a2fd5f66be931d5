// Reading and writing questionnaire files: the lock another copy holds, missing
// and read-only folders, a write that fails part-way; the old file survives
// every failure byte for byte.

#include "model/document_file.h"
#include "model/in_place_copy.h"
#include "model/questionnaire.h"
#include "store/errors.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace anketer;

namespace {

using anketer::testing::contentsOf;
using anketer::testing::put;

template <typename E, typename F> QString errorOf(F &&action)
{
    try {
        action();
    } catch (const E &e) {
        return e.message();
    } catch (const Exception &e) {
        return QStringLiteral("wrong class: ") + e.message();
    }
    return QStringLiteral("no error");
}

// Another copy of the program holding the file: a lock of its own open file.
class OtherHolder {
public:
    explicit OtherHolder(const QString &path, int operation = LOCK_EX)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        m_locked = m_fd >= 0 && ::flock(m_fd, operation | LOCK_NB) == 0;
    }
    ~OtherHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("анкета.sha"));
    }
    QStringList entries() const
    {
        QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Unsorted);
        names.sort();
        return names;
    }

    QTemporaryDir dir;
    QString path;
    // A questionnaire's header, then bytes of any kind.
    const QByteArray old = QByteArray("DCDSv1.0_<N:C=D>\r\nold questionnaire\r\n\0\xff", 39);
};

TEST_F(DocumentFileTest, WrittenQuestionnaireReadsBackAndReplacesTheOldFile)
{
    Questionnaire q;
    q.field("lbedSurname").setText(QStringLiteral("Петров"));
    const QByteArray bytes = q.saveBytes();

    writeFileAtomically(path, bytes);
    EXPECT_EQ(readQuestionnaireFile(path), bytes);
    writeFileAtomically(path, old);
    EXPECT_EQ(readQuestionnaireFile(path), old);
    writeFileAtomically(path, QByteArray());
    EXPECT_EQ(readQuestionnaireFile(path), QByteArray());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("анкета.sha")}); // no temporary left
}

// Bytes made as they are written land whole, replacing the old file, beside
// no temporary; a file of two names is written in place with all of them;
// and what the maker throws part-way leaves the old file as it was, beside
// no temporary either.
TEST_F(DocumentFileTest, BytesWrittenAsTheyAreMadeLandWholeOrNotAtAll)
{
    const QByteArray whole = old + QByteArray(200'000, 'y') + "end";
    const auto inPieces = [&whole](const ByteWriter &write) {
        for (qsizetype at = 0; at < whole.size(); at += 7001)
            write(QByteArrayView(whole).sliced(at, std::min<qsizetype>(7001, whole.size() - at)));
    };
    const QString link = dir.filePath(u"link"_qs);
    const QStringList both = {u"link"_qs, u"анкета.sha"_qs};
    const struct {
        const char *what;
        bool linked; // the file has a second name
    } cases[] = {{"a new name", false}, {"a file replaced", false}, {"a file of two names", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        QFile::remove(link);
        if (std::string_view(c.what) != "a new name")
            put(path, old);
        if (c.linked) {
            ASSERT_EQ(
                ::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()),
                0);
        }
        writeFileAtomically(path, inPieces);
        EXPECT_EQ(contentsOf(path), whole);
        if (c.linked) {
            EXPECT_EQ(contentsOf(link), whole);
        }
        EXPECT_EQ(entries(), c.linked ? both : QStringList{u"анкета.sha"_qs});

        put(path, old);
        EXPECT_EQ(errorOf<EWriteError>([&] {
                      writeFileAtomically(path, [&](const ByteWriter &write) {
                          write(whole.first(100'000));
                          throw EWriteError(u"Stream write error. Made no further"_qs);
                      });
                  }).toStdString(),
                  "Stream write error. Made no further");
        EXPECT_EQ(contentsOf(path), old);
        if (c.linked) {
            EXPECT_EQ(contentsOf(link), old);
        }
        EXPECT_EQ(entries(), c.linked ? both : QStringList{u"анкета.sha"_qs});
    }
}

// A new file is an ordinary file of its owner; a replaced one keeps its mode.
TEST_F(DocumentFileTest, SavedFilesHaveOrdinaryPermissions)
{
    const mode_t mask = ::umask(022);
    writeFileAtomically(path, old);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    writeFileAtomically(path, "new");
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ::umask(mask);
}

TEST_F(DocumentFileTest, LargeFileIsReadWhole)
{
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    put(path, bytes);
    EXPECT_EQ(readFileBytes(path), bytes);
    bytes.replace(0, old.size(), old);
    put(path, bytes);
    EXPECT_EQ(readQuestionnaireFile(path), bytes);
}

// A file is read no further than its header when that is wrong, so a huge
// file of another kind is refused at once; shorter files are read whole.
TEST_F(DocumentFileTest, WrongHeaderIsReadNoFurther)
{
    const struct {
        QByteArray bytes;
        QByteArray read;
    } cases[] = {
        {QByteArray(), QByteArray()},
        {"DCDSv1.0_", "DCDSv1.0_"},
        {"dcdsv1.0_<N:C=D>\r\n<rest", "dcdsv1.0_<N:C=D>\r\n"},
        {QByteArray(1 << 20, 'x'), QByteArray(18, 'x')},
    };
    for (const auto &c : cases) {
        put(path, c.bytes);
        EXPECT_EQ(readQuestionnaireFile(path), c.read);
    }
}

TEST_F(DocumentFileTest, FilesThatCannotBeOpenedNameThePathAndTheReason)
{
    const QString missing = dir.filePath(QStringLiteral("нет.sha"));
    EXPECT_EQ(errorOf<EFOpenError>([&] { readQuestionnaireFile(missing); }),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
    EXPECT_EQ(errorOf<EFOpenError>([&] { readQuestionnaireFile(dir.path()); }),
              QStringLiteral("Cannot open file \"%1\". Is a directory").arg(dir.path()));
}

// A pipe without a writer would block the reader for ever, a device may never
// end: neither is read.
TEST_F(DocumentFileTest, PipesAndDevicesAreRefusedWithoutWaiting)
{
    const QString pipe = dir.filePath(QStringLiteral("pipe.sha"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &target : {pipe, QStringLiteral("/dev/zero")})
        EXPECT_EQ(errorOf<EFOpenError>([&] { readQuestionnaireFile(target); }),
                  QStringLiteral("Cannot open file \"%1\". It is not a regular file").arg(target));
}

// Another input (the JSON of build) is read beside other readers, and refused
// only while a writer holds it; a questionnaire is refused beside a reader too.
TEST_F(DocumentFileTest, OtherInputIsReadBesideOtherReaders)
{
    put(path, old);
    const QString locked =
        QStringLiteral("Cannot open file \"%1\". Файл занят другой программой").arg(path);
    {
        OtherHolder reader(path, LOCK_SH);
        ASSERT_TRUE(reader.locked());
        EXPECT_EQ(readFileBytes(path), old);
        EXPECT_EQ(errorOf<EFOpenError>([&] { readQuestionnaireFile(path); }), locked);
    }
    OtherHolder writer(path, LOCK_EX);
    ASSERT_TRUE(writer.locked());
    EXPECT_EQ(errorOf<EFOpenError>([&] { readFileBytes(path); }), locked);
}

TEST_F(DocumentFileTest, FileHeldByAnotherCopyIsNeitherReadNorReplaced)
{
    put(path, old);
    {
        OtherHolder other(path);
        ASSERT_TRUE(other.locked());
        EXPECT_EQ(
            errorOf<EFOpenError>([&] { readQuestionnaireFile(path); }),
            QStringLiteral("Cannot open file \"%1\". Файл занят другой программой").arg(path));
        EXPECT_EQ(
            errorOf<EFCreateError>([&] { writeFileAtomically(path, "new"); }),
            QStringLiteral("Cannot create file \"%1\". Файл занят другой программой").arg(path));
        EXPECT_EQ(contentsOf(path), old);
    }
    // The lock goes with its holder, and a read or write leaves none behind.
    EXPECT_EQ(readQuestionnaireFile(path), old);
    writeFileAtomically(path, "new");
    OtherHolder after(path);
    EXPECT_TRUE(after.locked());
}

TEST_F(DocumentFileTest, MissingFolderCannotTakeAFile)
{
    const QString inMissing = dir.filePath(QStringLiteral("gone/q.sha"));
    EXPECT_EQ(
        errorOf<EFCreateError>([&] { writeFileAtomically(inMissing, old); }),
        QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(inMissing));
    EXPECT_EQ(errorOf<EFCreateError>([&] { writeFileAtomically(dir.path(), old); }),
              QStringLiteral("Cannot create file \"%1\". Is a directory").arg(dir.path()));
}

// The superuser may write anywhere, so a read-only folder is tried by a
// process that has given up those rights.
template <typename F> void runUnprivileged(F &&check)
{
    if (::geteuid() != 0) {
        check();
        return;
    }
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                std::_Exit(2);
            check();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DocumentFileTest, ReadOnlyFolderAndFileAreLeftAsTheyWere)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    put(path, old);
    const QString readOnlyFile = dir.filePath(QStringLiteral("read-only.sha"));
    put(readOnlyFile, old);
    ASSERT_EQ(::chmod(QFile::encodeName(readOnlyFile).constData(), 0444), 0);
    // A file the user may write is written in place even here; this one may not be.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);

    runUnprivileged([&] {
        EXPECT_EQ(errorOf<EFCreateError>([&] { writeFileAtomically(path, "new"); }),
                  QStringLiteral("Cannot create file \"%1\". Permission denied").arg(path));
        const QString fresh = dir.filePath(QStringLiteral("new.sha"));
        EXPECT_EQ(errorOf<EFCreateError>([&] { writeFileAtomically(fresh, "new"); }),
                  QStringLiteral("Cannot create file \"%1\". Permission denied").arg(fresh));
        EXPECT_EQ(readQuestionnaireFile(path), old);
    });
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    runUnprivileged([&] {
        EXPECT_EQ(errorOf<EFCreateError>([&] { writeFileAtomically(readOnlyFile, "new"); }),
                  QStringLiteral("Cannot create file \"%1\". Permission denied").arg(readOnlyFile));
    });
    EXPECT_EQ(contentsOf(path), old);
    EXPECT_EQ(contentsOf(readOnlyFile), old);
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("read-only.sha"), QStringLiteral("анкета.sha")}));
}

// The saver's own file, made read-only, in a folder the saver may write: the
// folder would take a new file under its name, the file itself refuses. Root
// saves it all the same.
TEST_F(DocumentFileTest, ReadOnlyFileOfTheSaversOwnIsRefusedAndLeftAsItWas)
{
    put(path, old);
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chmod(native.constData(), 0444), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
    }
    struct stat before;
    ASSERT_EQ(::stat(native.constData(), &before), 0);

    runUnprivileged([&] {
        EXPECT_EQ(errorOf<EFCreateError>([&] { writeFileAtomically(path, "new"); }),
                  QStringLiteral("Cannot create file \"%1\". Permission denied").arg(path));
    });
    struct stat after;
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(contentsOf(path), old);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("анкета.sha")});

    if (::geteuid() == 0) {
        writeFileAtomically(path, "new");
        EXPECT_EQ(contentsOf(path), "new");
    }
}

// A questionnaire the program keeps in its own folders is read only from a
// regular file of the user's own: never through a link, never another user's.
TEST_F(DocumentFileTest, AKeptQuestionnaireIsReadOnlyFromAFileOfTheUsersOwn)
{
    put(path, old);
    const QString link = dir.filePath(QStringLiteral("link.sha"));
    ASSERT_TRUE(QFile::link(path, link));
    // Root's file for a plain user; for root, one it gives to another user.
    QString foreign = QStringLiteral("/etc/passwd");
    if (::geteuid() == 0) {
        foreign = dir.filePath(QStringLiteral("theirs.sha"));
        put(foreign, old);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }
    const struct {
        const char *what;
        QString file;
        QString error;
    } cases[] = {
        {"the user's own file", path, QStringLiteral("no error")},
        {"a link to it", link,
         QStringLiteral("Cannot open file \"%1\". %2").arg(link, systemErrorText(ELOOP))},
        {"another user's file", foreign,
         QStringLiteral("Cannot open file \"%1\". It belongs to another user").arg(foreign)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes;
        EXPECT_EQ(errorOf<EFOpenError>([&] { bytes = readKeptQuestionnaireFile(c.file); }),
                  c.error);
        EXPECT_EQ(bytes, c.error == u"no error"_qs ? old : QByteArray());
    }
}

// A file size limit makes the write fail part-way, as a full disk would.
TEST_F(DocumentFileTest, WriteFailingPartWayKeepsTheOldFile)
{
    put(path, old);
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    // A questionnaire larger than any write buffer, and one that fits in one.
    std::vector<std::string> messages;
    for (qsizetype size : {100000, 5000})
        messages.push_back(errorOf<EWriteError>([&] {
                               writeFileAtomically(path, QByteArray(size, 'x'));
                           }).toStdString());

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(messages, std::vector<std::string>(2, "Stream write error. File too large"));
    EXPECT_EQ(contentsOf(path), old);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("анкета.sha")});
}

// A write in place that fails once the room for the new bytes was taken (a
// failing disk) puts the old bytes back under every name of the file and
// leaves no copy of them behind.
TEST_F(DocumentFileTest, FailingWriteInPlaceKeepsTheOldBytesUnderEveryName)
{
    put(path, old);
    const QString twin = dir.filePath(QStringLiteral("twin.sha"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(twin).constData()), 0);
    int calls = 0;
    inPlaceWriteFault = [&] { return ++calls > 0; };
    const QString error =
        errorOf<EWriteError>([&] { writeFileAtomically(path, QByteArray(100000, 'n')); });
    inPlaceWriteFault = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, QStringLiteral("Stream write error. Input/output error"));
    EXPECT_EQ(contentsOf(path), old);
    EXPECT_EQ(contentsOf(twin), old);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("twin.sha"), QStringLiteral("анкета.sha")}));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    const QString key =
        QStringLiteral("%1-%2*").arg(quint64(info.st_dev), 0, 16).arg(quint64(info.st_ino), 0, 16);
    EXPECT_TRUE(QDir(InPlaceCopy::folder()).entryList({key}, QDir::Files).isEmpty());
    // Nothing is left for the next read to put back.
    EXPECT_EQ(readQuestionnaireFile(path), old);
}

// The attributes of a file as name and value, sorted.
std::vector<std::pair<std::string, std::string>> attributesOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    std::vector<std::pair<std::string, std::string>> attributes;
    char names[4096];
    const ssize_t length = ::listxattr(name.constData(), names, sizeof names);
    for (ssize_t at = 0; at < length; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t size = ::getxattr(name.constData(), names + at, value, sizeof value);
        attributes.emplace_back(names + at, std::string(value, size_t(std::max<ssize_t>(size, 0))));
    }
    std::sort(attributes.begin(), attributes.end());
    return attributes;
}

// An ACL that lets the user nobody read and write the file and its group
// nothing, as the system stores it.
QByteArray nobodyMayWriteAcl()
{
    QByteArray acl;
    const auto add32 = [&](quint32 v) { acl.append(reinterpret_cast<const char *>(&v), 4); };
    const auto entry = [&](quint16 tag, quint16 permissions, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&permissions), 2);
        add32(id);
    };
    add32(2);                    // the version
    entry(0x01, 6, quint32(-1)); // the owner: rw
    entry(0x02, 6, 65534);       // nobody: rw
    entry(0x04, 0, quint32(-1)); // the group: nothing
    entry(0x10, 6, quint32(-1)); // the mask: rw
    entry(0x20, 0, quint32(-1)); // others: nothing
    return acl;
}

// A replacement carries the old file's ACL and its other extended attributes:
// access stays as it was, the group gets no more than before.
TEST_F(DocumentFileTest, ReplacementKeepsTheAclAndExtendedAttributes)
{
    put(path, old);
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    const QByteArray acl = nobodyMayWriteAcl();
    if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()),
                   0) != 0 ||
        ::setxattr(name.constData(), "user.anketer.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the file system keeps no ACLs or user attributes here";
    struct stat before;
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    const auto attributes = attributesOf(path);
    ASSERT_EQ(attributes.size(), 2u);

    writeFileAtomically(path, "new");
    struct stat after;
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino); // replaced, not written in place
    EXPECT_EQ(contentsOf(path), "new");
    EXPECT_EQ(attributesOf(path), attributes);
    EXPECT_EQ(after.st_mode & 07777, 0660u); // the group bits show the ACL's mask
}

// The temporary file beside the old one has a short name of its own: a name
// as long as the system allows is saved over again and again.
TEST_F(DocumentFileTest, TheLongestNamesAreSavedAgain)
{
    for (const int letters : {122, 125}) {
        const QString name = QString(letters, QChar(u'ж')) + QStringLiteral("a.sha");
        SCOPED_TRACE(QFile::encodeName(name).size());
        const QString file = dir.filePath(name);
        writeFileAtomically(file, old);
        writeFileAtomically(file, "new");
        writeFileAtomically(file, old);
        EXPECT_EQ(readQuestionnaireFile(file), old);
        ASSERT_TRUE(QFile::remove(file));
    }
    EXPECT_TRUE(entries().isEmpty());
}

TEST(SystemErrorText, IsTheSystemsTextWithoutTrailingFullStopsAndBlanks)
{
    EXPECT_EQ(systemErrorText(ENOENT), QStringLiteral("No such file or directory"));
    EXPECT_EQ(systemErrorText(EACCES), QStringLiteral("Permission denied"));
    for (int error : {EIO, ENOSPC, EROFS, 0, 12345}) {
        const QString text = systemErrorText(error);
        EXPECT_FALSE(text.isEmpty()) << error;
        EXPECT_FALSE(text.endsWith(u'.') || text.endsWith(u' ')) << text.toStdString();
    }
}

} // namespace
