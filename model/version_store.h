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

    // Keeps bytes as a version of file (an absolute path) and returns its
    // id. Keeps nothing and returns an empty id when bytes equal the file's
    // newest version, or when they are larger than the whole folder's limit
    // (then why, when given, is told so). Prunes nothing: see save. Throws
    // on failure to write.
    QString keep(const QString &file, const QByteArray &bytes, QString *why = nullptr) const;
    // Drops the program's versions past the limits, as of now, oldest first;
    // the version spare (just kept) is never dropped. A version dated more
    // than a minute after spare (without spare: a day after now) was kept
    // while the clock ran ahead: it is older than all the others.
    void prune(const QDateTime &now, const QString &spare = QString()) const;
    // Removes the version id (with its companion).
    void removeVersion(const QString &id) const;

    // Writes bytes as the questionnaire file at path (writeFileAtomically)
    // and keeps what they replace as a version of it. The old file is read
    // as Open reads it, so a save of it cut short is undone first (notice,
    // when given, is told so). The version is kept before the write and
    // taken back when the write fails, so failed saves push no version out;
    // the limits are applied once it succeeded. A version that cannot be
    // kept stops no save: why is told then. Throws when the write fails.
    void save(const QString &path, const QByteArray &bytes, QString *notice, QString *why) const;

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
