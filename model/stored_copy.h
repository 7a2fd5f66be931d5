#pragma once
// One questionnaire kept in the state folder: an unsaved draft or an earlier
// version of a saved file, as the restore window lists it.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace anketer {

struct StoredCopy {
    enum class Kind { Draft, Version };

    Kind kind = Kind::Draft;
    QString path;      // the copy's own file
    QString id;        // empty for a file that is not one of the program's copies
    QString file;      // the questionnaire file it belongs to; empty when never saved
    QDateTime time;    // when it was kept
    qint64 size = 0;   // of its file, in bytes
    QString traveller; // surname, name and patronymic read from its content
    QString problem;   // why it cannot be read; empty when it can
    bool held = false; // a draft that another running window is keeping

    bool readable() const { return problem.isEmpty(); }
};

// Reads the copy for its traveller, or the reason it cannot be read. Only
// the beginning of the file is read, where a questionnaire holds the
// traveller's names, never more than a few dozen kilobytes whatever its size;
// a file larger than a questionnaire can be (larger than this computer's
// memory, so that it could never be opened) is not read at all. The rest of
// the content is checked when the copy is opened.
void readTraveller(StoredCopy &copy);

// The questionnaire file a copy belongs to, read from its "<id>.file", and
// what is written there for file: the name's bytes exactly.
QString ownerFileOf(const QString &companion);
QByteArray ownerFileBytes(const QString &file);

// The folder's copies by their ids, and every other file in it (foreign or
// damaged) as one that cannot be read; companions and locks are not listed.
// Unsorted, the traveller not read yet.
std::vector<StoredCopy> listCopies(const QString &folder, StoredCopy::Kind kind);

// Removes a listed copy: its file, and for one of the program's copies its
// companion "<id>.file".
void removeCopy(const StoredCopy &copy);

// Newest first: a version by the time it was set aside (its id), a draft by
// its last writing; copies of the same time by their ids, which hold the
// time in finer units, then in a fixed order.
void sortNewestFirst(std::vector<StoredCopy> &copies);

// The copies, given newest first, that lie past the limits: more than
// perFile of one questionnaire file (copies of no file count as one file), or
// past totalBytes counted from the newest.
std::vector<StoredCopy> pastLimits(const std::vector<StoredCopy> &newestFirst, int perFile,
                                   qint64 totalBytes);

} // namespace anketer
