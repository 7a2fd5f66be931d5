#pragma once
// The copy of a file's old bytes that a save writing the file in place keeps
// on disk until the new bytes are written and synced. A save cut short (the
// program killed, the machine stopped) leaves the copy and its record behind;
// the next read of the file puts the old bytes back before anything is taken
// from it, so a file holding part old and part new content is never read as
// good.
//
// The copies live in the state folder's "inplace" (see model/state_folder.h),
// or in the fallback folder's when the state folder cannot be used: for each
// file "<device>-<inode>.old", its old bytes, and "<device>-<inode>.record",
// written only once the copy is complete and synced. The record tells the
// file (device, inode, birth time), the size and a hash of the old bytes, and
// for each save that wrote the file the size and a hash of every 4 KiB block
// of the bytes it was writing. A record is acted on only when it proves that
// it belongs to the file it names: its own and its copy's files are the
// user's, and every block of the file holds either the old bytes (zeros past
// their end, where room was taken) or the bytes a save was writing. A file
// that merely took over the inode of one that is gone proves nothing.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace anketer {

class InPlaceCopy {
public:
    // Keeps old, the bytes of the file at path held by fd (described by
    // info), on disk, before writing replaces them. Throws EFCreateError
    // naming path when no folder can hold the copy.
    InPlaceCopy(const QString &path, int fd, const struct stat &info, const QByteArray &old,
                const QByteArray &writing);
    // Removes the copy, once the file holds complete content again.
    ~InPlaceCopy();
    InPlaceCopy(const InPlaceCopy &) = delete;
    InPlaceCopy &operator=(const InPlaceCopy &) = delete;

    // Leaves the copy on disk: the file could not be given back complete
    // content, and the next read is to put the old bytes back.
    void keep() { m_keep = true; }

    // For the file at path held by fd (open for reading, under an exclusive
    // lock): when a save of it was cut short, writes its old bytes back and
    // removes the copy. Returns the text that tells the user so, or an empty
    // text when there was nothing to do. Throws EFOpenError naming path and
    // the record when the old bytes are there but cannot be put back.
    static QString restoreInterrupted(const QString &path, int fd);

    // The state folder's folder of the copies, where they go first.
    static QString folder();
    // The folders a copy may lie in: the state folder's and the fallback's,
    // those that exist and can be trusted.
    static QStringList folders();

private:
    QByteArray m_record;
    QByteArray m_copy;
    bool m_keep = false;
};

} // namespace anketer
