#pragma once
// The copy of a file's old bytes that a save writing the file in place keeps
// on disk until the new bytes are written and synced. A save cut short (the
// program killed, the machine stopped) leaves the copy and its record behind;
// the next read of the file puts the old bytes back before anything is taken
// from it, so a file holding part old and part new content is never read as
// good.
//
// The copies live in $XDG_STATE_HOME/anketer/inplace (~/.local/state when the
// variable is unset): for each file "<device>-<inode>.old", its old bytes,
// and "<device>-<inode>.record", which tells the file (device, inode, birth
// time) and the size of the copy and is written only once the copy is
// complete and synced.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace anketer {

class InPlaceCopy {
public:
    // Keeps old, the bytes of the file at path held by fd (described by
    // info), on disk. Throws EFCreateError naming path when the copy cannot
    // be made.
    InPlaceCopy(const QString &path, int fd, const struct stat &info, const QByteArray &old);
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
    // text when there was nothing to do. Throws EFOpenError naming path when
    // the old bytes are there but cannot be put back.
    static QString restoreInterrupted(const QString &path, int fd);

    // The folder of the copies.
    static QString folder();

private:
    QByteArray m_record;
    QByteArray m_copy;
    bool m_keep = false;
};

} // namespace anketer
