// Earlier versions: kept with their file and time, private to the user, and
// dropped past the limits (per file, by age, by the folder's size), oldest
// first; files that are not the program's own versions are never dropped.

#include "model/questionnaire.h"
#include "model/version_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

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

class VersionStoreTest : public ::testing::Test {
protected:
    QString folder() const { return state.filePath(u"anketer/versions"_qs); }
    QTemporaryDir state;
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
        int kept; // of 25 versions of one file, each 1 s older than the next
    } cases[] = {
        {"per file", {.perFile = 20, .days = 99999, .totalBytes = 1LL << 30}, 20},
        {"by age", {.perFile = 100, .days = 90, .totalBytes = 1LL << 30}, 10},
        {"by size", {.perFile = 100, .days = 9999, .totalBytes = 0}, 0},
    };
    for (const auto &c : cases) {
        QTemporaryDir here;
        const QString path = here.filePath(u"versions"_qs);
        const VersionStore versions(path,
                                    {.perFile = 1000, .days = 99999, .totalBytes = 1LL << 30});
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 25; ++i)
            versions.keep(u"/f.sha"_qs, withSurname(QString::number(i)));
        // Ages: the newest now, then one day older each; the 11th is 100 days old.
        std::vector<StoredCopy> all = versions.list(false);
        ASSERT_EQ(all.size(), 25u);
        for (std::size_t i = 0; i < all.size(); ++i) {
            QFile file(all[i].path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QDateTime age = i < 10 ? now.addSecs(-qint64(i)) : now.addDays(-100 - qint64(i));
            ASSERT_TRUE(file.setFileTime(age, QFileDevice::FileModificationTime));
        }
        const QString foreign = QDir(path).filePath(u"mine.txt"_qs);
        {
            QFile file(foreign);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        const qint64 one = QFileInfo(all[0].path).size();
        VersionStore::Limits limits = c.limits;
        if (std::string_view(c.what) == "by size")
            limits.totalBytes = one * 5 + one / 2; // room for five
        VersionStore(path, limits).prune(now);
        std::vector<StoredCopy> left = versions.list();
        const int expected = std::string_view(c.what) == "by size" ? 5 : c.kept;
        ASSERT_EQ(int(left.size()), expected + 1) << c.what;
        EXPECT_TRUE(QFile::exists(foreign)) << c.what;
        // The newest are the ones left: 24, 23, ...
        int next = 24;
        for (const StoredCopy &copy : left) {
            if (copy.id.isEmpty())
                continue;
            EXPECT_EQ(copy.traveller, QString::number(next--)) << c.what;
        }
        // No companion is left without its version.
        EXPECT_EQ(QDir(path).entryList({u"*.file"_qs}, QDir::Files).size(), expected) << c.what;
    }
}

} // namespace
