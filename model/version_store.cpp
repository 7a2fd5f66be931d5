/*
 * Keeps old file contents as pairs of files in one folder and thins them out by count, age and
 * total size. keep writes a pair and then prunes, so the limits are applied after each kept
 * version. Each call reads the folder anew; no list of versions is held between calls.
 */
#include "model/version_store.h"

#include "model/state_folder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace anketer {

VersionStore::VersionStore(QString folder) : m_folder(std::move(folder))
{
}

VersionStore::VersionStore(QString folder, Limits limits)
    : m_folder(std::move(folder)), m_limits(limits)
{
}

void VersionStore::keep(const QString &file, const QByteArray &bytes) const
{
    // prune would drop such a version at once, so it is not written at all.
    if (bytes.size() > m_limits.totalBytes)
        return;
    makePrivateFolder(m_folder);
    const QString id = newCopyId();
    const QDir folder(m_folder);
    // The companion first: a version without it would belong to no file.
    writePrivateFile(folder.filePath(id + u".file"_qs), file.toUtf8());
    try {
        writePrivateFile(folder.filePath(id + u".sha"_qs), bytes);
    } catch (...) {
        // Without its content the companion is useless, so it goes before the caller gets the
        // error.
        QFile::remove(folder.filePath(id + u".file"_qs));
        throw;
    }
    prune(QDateTime::currentDateTime());
}

void VersionStore::prune(const QDateTime &now) const
{
    std::vector<StoredCopy> versions;
    for (StoredCopy &copy : listCopies(m_folder, StoredCopy::Kind::Version))
        if (!copy.id.isEmpty())
            versions.push_back(std::move(copy));
    // The loop below hands out places and bytes in this order, so newer versions are served first.
    sortNewestFirst(versions);

    const QDateTime oldest = now.addDays(-m_limits.days);
    std::map<QString, int> perFile;
    qint64 total = 0;
    for (const StoredCopy &copy : versions) {
        // A removed version still uses up a place in its file's count, but adds nothing to the
        // total. With a limit of 200 and 150 kept, a version of 60 goes while an older one of 40
        // can stay.
        const int count = ++perFile[copy.file];
        const qint64 size = QFileInfo(copy.path).size();
        if (count > m_limits.perFile || copy.time < oldest || total + size > m_limits.totalBytes) {
            removeCopy(copy);
            continue;
        }
        total += size;
    }
}

std::vector<StoredCopy> VersionStore::list(bool readContent) const
{
    std::vector<StoredCopy> copies = listCopies(m_folder, StoredCopy::Kind::Version);
    if (readContent) {
        // Foreign files are skipped because readTraveller would overwrite the problem listCopies
        // gave them.
        for (StoredCopy &copy : copies)
            if (!copy.id.isEmpty())
                readTraveller(copy);
    }
    sortNewestFirst(copies);
    return copies;
}

void VersionStore::remove(const StoredCopy &copy)
{
    removeCopy(copy);
}

} // namespace anketer
