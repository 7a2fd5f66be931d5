#include "model/version_store.h"

#include "model/document_file.h"
#include "model/file_name.h"
#include "model/state_folder.h"
#include "store/component_store.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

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

QString VersionStore::keep(const QString &file, const QByteArray &bytes, QString *why) const
{
    if (bytes.size() > m_limits.totalBytes) {
        if (why)
            *why = QStringLiteral("файл больше %1 МБ")
                       .arg(QLocale::c().toString(double(m_limits.totalBytes) / (1024 * 1024), 'f',
                                                  0));
        return {};
    }
    std::vector<StoredCopy> earlier;
    for (StoredCopy &copy : listCopies(m_folder, StoredCopy::Kind::Version))
        if (!copy.id.isEmpty() && copy.file == file)
            earlier.push_back(std::move(copy));
    if (!earlier.empty()) {
        sortNewestFirst(earlier);
        QFile newest(earlier.front().path);
        if (newest.size() == bytes.size() && newest.open(QIODevice::ReadOnly) &&
            newest.readAll() == bytes)
            return {};
    }
    makePrivateFolder(m_folder);
    const QString id = newCopyId();
    const QDir folder(m_folder);
    // The companion first: a version without it would belong to no file.
    writePrivateFile(folder.filePath(id + u".file"_qs), ownerFileBytes(file));
    try {
        writePrivateFile(folder.filePath(id + u".sha"_qs), bytes);
    } catch (...) {
        QFile::remove(folder.filePath(id + u".file"_qs));
        throw;
    }
    return id;
}

void VersionStore::prune(const QDateTime &now, const QString &spare) const
{
    std::vector<StoredCopy> versions;
    for (StoredCopy &copy : listCopies(m_folder, StoredCopy::Kind::Version))
        if (!copy.id.isEmpty())
            versions.push_back(std::move(copy));
    sortNewestFirst(versions);
    // A version dated after the one just kept (by more than another
    // process's keeping at the same moment) already existed when that one was
    // kept: the clock ran ahead when it was set aside. Without one just kept,
    // only a day ahead of now tells so.
    const QDateTime ahead = spare.isEmpty() ? now.addDays(1) : copyIdTime(spare).addSecs(60);
    std::stable_partition(versions.begin(), versions.end(),
                          [&](const StoredCopy &copy) { return copy.time <= ahead; });

    const QDateTime oldest = now.addDays(-m_limits.days);
    std::map<QString, int> perFile;
    qint64 total = 0;
    for (const StoredCopy &copy : versions) {
        const int count = ++perFile[copy.file];
        const qint64 size = QFileInfo(copy.path).size();
        if (copy.id != spare && (count > m_limits.perFile || copy.time < oldest ||
                                 total + size > m_limits.totalBytes)) {
            removeCopy(copy);
            continue;
        }
        total += size;
    }
}

void VersionStore::removeVersion(const QString &id) const
{
    StoredCopy copy;
    copy.path = QDir(m_folder).filePath(id + u".sha"_qs);
    copy.id = id;
    removeCopy(copy);
}

void VersionStore::save(const QString &path, const QByteArray &bytes, QString *notice,
                        QString *why) const
{
    // A missing or unreadable old file has no version; the write reports
    // what stands in its way.
    QByteArray old;
    bool found = false;
    try {
        old = readQuestionnaireFile(path, notice);
        // A file that is no questionnaire was read only as far as its start.
        if (!old.startsWith(QByteArrayView(FileHeader, FileHeaderSize)))
            old = readFileBytes(path);
        found = true;
    } catch (const Exception &) {
    }
    QString kept;
    if (found && old != bytes) {
        try {
            kept = keep(absoluteFileName(path), old, why);
        } catch (...) {
            if (why)
                *why = messageOf(std::current_exception());
        }
    }
    try {
        writeFileAtomically(path, bytes);
    } catch (...) {
        if (!kept.isEmpty())
            removeVersion(kept);
        throw;
    }
    if (!kept.isEmpty())
        prune(QDateTime::currentDateTime(), kept);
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
