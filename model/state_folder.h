#pragma once
// The program's state folder, $XDG_STATE_HOME/anketer (by default
// ~/.local/state/anketer), where the drafts, the earlier versions of saved
// files and the old bytes of a save in place are kept. They hold personal
// data, and what they hold is put back into the user's files, so a folder is
// used only when no other user can reach into it: every folder on its path
// belongs to the user or the superuser and no other user may write to it
// (a shared folder with the sticky bit, such as /tmp, is passed through),
// and the folder itself and what the program makes in it belong to the user
// alone (folders 0700, files 0600 from the moment they exist). Where the
// state folder cannot be used, a private folder of the user's own under the
// temporary folders takes its place.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace anketer {

// The folder named by XDG_STATE_HOME (an absolute path) or ~/.local/state,
// with "anketer" appended.
QString stateFolder();

// Makes folder and its missing parents, each 0700, and holds it to the rule
// above; a folder of the user's own that others could read is made 0700.
// Throws EFCreateError "Cannot create file "<folder>". <reason>" when it
// cannot be made or fails the rule.
void makePrivateFolder(const QString &folder);
// Whether folder exists and holds to the rule, without making or changing
// anything: the folders that are only looked into.
bool isPrivateFolder(const QString &folder);

// The user's own folder for the copies when the state folder cannot be used:
// "anketer-<uid>" in $TMPDIR, /var/tmp or /tmp, the first that holds to the
// rule. When that name is taken by what is not the user's private folder,
// one of the user's own folders "anketer-<uid>-XXXXXX" beside it serves.
// Made when make; empty when there is none.
QString fallbackFolder(bool make);

// The folder the copies go to: wanted when it can be made private, else the
// fallback folder, with why told the reason wanted could not be used. Throws
// EFCreateError with wanted's reason when neither can be had. The copies'
// temporary files that a program stopped meanwhile left behind are removed.
QString copiesFolder(const QString &wanted, QString *why = nullptr);

// Writes bytes as the file at path, in a folder made by makePrivateFolder:
// through a temporary file made 0600 beside it that replaces the name once
// complete and synced. A name that is not a regular file of the user's own
// is never replaced. Throws EFCreateError or EWriteError as
// writeFileAtomically does, with systemError (when given) told the system's
// error number (0 when the rule refused); the previous file stays as it was.
void writePrivateFile(const QString &path, const QByteArray &bytes, int *systemError = nullptr);

// At most limit bytes of the file at path, read only when it is a regular
// file of the user's own and never through a symbolic link. Throws
// EFOpenError "Cannot open file "<path>". <reason>" otherwise.
QByteArray readPrivateFile(const QString &path, qint64 limit);

// Whether the entry at path (not followed when a link) is a regular file of
// the user's own: only such a file in the copies' folders is read or removed.
bool isOwnFile(const QString &path);

// Removes the temporary files of writePrivateFile in folder that no running
// writer holds (left by a program stopped while it wrote).
void removeLeftoverTemporaries(const QString &folder);
// Whether name is one of those temporary files.
bool isTemporaryName(const QString &name);

// The names of a stored copy's files: "<id>.sha" and beside it "<id>.file"
// (the path of the questionnaire file it belongs to, its bytes exactly as the
// system holds them), and for a draft
// "<id>.lock". An id is the time it was made, in microseconds and UTC, never
// the same twice in one process, and a random part, so that names sort by age
// and never collide. Ids made before held milliseconds in local time.
QString newCopyId();
bool isCopyId(const QString &id);
// The time an id was made, in local time; invalid for what is no id.
QDateTime copyIdTime(const QString &id);

} // namespace anketer
