#pragma once
// The program's state folder, $XDG_STATE_HOME/anketer (by default
// ~/.local/state/anketer), where the drafts and the earlier versions of
// saved files are kept. They hold personal data: the folders are made for
// the user alone (0700) and every file in them too (0600).

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace anketer {

// The folder named by XDG_STATE_HOME (an absolute path) or ~/.local/state,
// with "anketer" appended.
QString stateFolder();

// Makes folder and its missing parents; what this makes is 0700. Throws
// EFCreateError with the system's reason when it cannot.
void makePrivateFolder(const QString &folder);

// Writes bytes as the file at path through the atomic writer; a file this
// makes is 0600. Throws as writeFileAtomically does.
void writePrivateFile(const QString &path, const QByteArray &bytes);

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
