#pragma once
// The earlier versions of saved files: before Save replaces a questionnaire
// file, its old bytes are kept here with the file's path and the time. Old
// versions go by themselves: more than a number of one file, older than a
// number of days, or past the folder's total size, the oldest first. Files
// that are not the program's own versions are never removed but by the user.

#include "model/stored_copy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace anketer {

class VersionStore {
public:
    struct Limits {
        int perFile = 20;
        int days = 90;
        qint64 totalBytes = 200LL * 1024 * 1024;
    };

    // folder: usually stateFolder() + "/versions"; made when first written.
    explicit VersionStore(QString folder);
    VersionStore(QString folder, Limits limits);

    const QString &folder() const { return m_folder; }
    const Limits &limits() const { return m_limits; }

    // Keeps bytes as a version of file (an absolute path), then drops the
    // versions past the limits. A version larger than the whole folder's
    // limit is not kept. Throws on failure to write.
    void keep(const QString &file, const QByteArray &bytes) const;
    // Drops the program's versions past the limits, as of now.
    void prune(const QDateTime &now) const;

    // Every version and every other file in the folder (listed as
    // unreadable), newest first; the traveller read when readContent.
    std::vector<StoredCopy> list(bool readContent = true) const;

    // Removes a listed copy (a version with its companion, or any other file).
    static void remove(const StoredCopy &copy);

private:
    QString m_folder;
    Limits m_limits;
};

} // namespace anketer
