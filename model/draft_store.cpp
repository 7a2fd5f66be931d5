#include "model/draft_store.h"

#include "model/document_file.h"
#include "model/state_folder.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <signal.h>

namespace anketer {

DraftStore::DraftStore(QString folder) : m_folder(std::move(folder))
{
}

QString DraftStore::copyPath(const QString &id) const
{
    return QDir(m_folder).filePath(id + u".sha"_qs);
}

std::unique_ptr<QLockFile> DraftStore::claim(const QString &id, QString *why, bool *held) const
{
    if (held)
        *held = false;
    try {
        makePrivateFolder(m_folder);
    } catch (const Exception &error) {
        if (why)
            *why = error.message();
        return nullptr;
    }
    const QString path = QDir(m_folder).filePath(id + u".lock"_qs);
    auto lock = std::make_unique<QLockFile>(path);
    // A lock is stale only when its process is gone, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Held only while the process named in the lock runs: a stale lock
        // that a read-only folder does not let go of is nobody's.
        if (held && lock->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            *held = !lock->getLockInfo(&pid, nullptr, nullptr) || pid <= 0 ||
                    ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
        }
        if (why) {
            const QString reason = lock->error() == QLockFile::LockFailedError
                                       ? QStringLiteral("Another running copy keeps it")
                                   : lock->error() == QLockFile::PermissionError
                                       ? systemErrorText(EACCES)
                                       : QStringLiteral("Unknown error");
            *why = QStringLiteral("Cannot create file \"%1\". %2")
                       .arg(QDir::toNativeSeparators(path), reason);
        }
        return nullptr;
    }
    QFile::setPermissions(lock->fileName(), QFile::ReadOwner | QFile::WriteOwner);
    return lock;
}

void DraftStore::write(const QString &id, const QByteArray &bytes, const QString &file) const
{
    makePrivateFolder(m_folder);
    const QString companion = QDir(m_folder).filePath(id + u".file"_qs);
    if (!QFileInfo::exists(companion) || ownerFileOf(companion) != file)
        writePrivateFile(companion, ownerFileBytes(file));
    writePrivateFile(copyPath(id), bytes);
}

void DraftStore::remove(const QString &id) const
{
    StoredCopy copy;
    copy.path = copyPath(id);
    copy.id = id;
    removeCopy(copy);
}

std::vector<StoredCopy> DraftStore::list(bool readContent) const
{
    std::vector<StoredCopy> copies = listCopies(m_folder, StoredCopy::Kind::Draft);
    for (StoredCopy &copy : copies) {
        if (copy.id.isEmpty())
            continue;
        if (readContent)
            readTraveller(copy);
        // Held when another process holds its lock; a lock taken here is let
        // go at once. A lock the folder refuses (full, read-only) is no
        // other window's.
        bool held = false;
        claim(copy.id, nullptr, &held);
        copy.held = held;
    }
    sortNewestFirst(copies);
    return copies;
}

// The locks tried by list are already let go on return, so another copy may take a draft
// meanwhile; claim it before using it. A draft this process holds itself counts as held too.
std::vector<StoredCopy> DraftStore::unclaimed() const
{
    std::vector<StoredCopy> copies;
    for (StoredCopy &copy : list(true))
        if (!copy.id.isEmpty() && !copy.held && copy.readable())
            copies.push_back(std::move(copy));
    return copies;
}

void DraftStore::prune(int perFile, qint64 totalBytes) const
{
    std::vector<StoredCopy> drafts;
    for (StoredCopy &copy : listCopies(m_folder, StoredCopy::Kind::Draft))
        if (!copy.id.isEmpty())
            drafts.push_back(std::move(copy));
    sortNewestFirst(drafts);
    for (const StoredCopy &copy : pastLimits(drafts, perFile, totalBytes)) {
        // Its lock, held while it goes, keeps a window starting meanwhile off it.
        if (const std::unique_ptr<QLockFile> lock = claim(copy.id))
            removeCopy(copy);
    }
}

} // namespace anketer
