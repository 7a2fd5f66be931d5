#pragma once
// Reading files and writing them atomically: questionnaires, the JSON that
// build reads, the printed copies. A questionnaire being read or a file being
// written is held under an exclusive advisory lock, so a second running copy
// can neither read it nor save over it meanwhile; other inputs are read under
// a shared one. Writing replaces the old file only when the new one is
// complete, or, where a replacement would lose the file's links, owner or
// place or attributes, writes it in place with its old bytes kept on disk
// (InPlaceCopy) until the new ones are complete. The file replaced is always
// the one that was locked: its name is looked up once, and a name that leads
// elsewhere by the time of the replacement fails the save.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace anketer {

// The file's bytes as far as its size when it was opened. EFOpenError "Cannot
// open file "<path>". <reason>" when it cannot be opened, is not a regular
// file, is locked by another copy, cannot be read, or is too large for memory.
// A file that does not begin with the questionnaire header is read no further
// than that, which is enough for the loader to refuse it. When a save of the
// file was cut short while writing it in place, its old content is put back
// first and notice (when given) receives the text that tells the user so.
QByteArray readQuestionnaireFile(const QString &path, QString *notice = nullptr);
// The same for a questionnaire the program keeps in its own folders (a draft,
// an earlier version): read only when it is a regular file of the user's own,
// never through a symbolic link ("It belongs to another user" otherwise), and
// under a shared lock; no save of it is undone, as none is ever written in place.
QByteArray readKeptQuestionnaireFile(const QString &path);
// The same for any other file read whole (the JSON of build), whatever it begins with.
QByteArray readFileBytes(const QString &path);

// Writes bytes as the file at path. EFCreateError "Cannot create file "<path>".
// <reason>" when the file cannot be created, is locked, or its name came to
// lead to another file meanwhile; EWriteError "Stream write error. <reason>"
// when writing fails part-way. The previous file stays as it was on every
// failure. A symbolic link is followed when the saver or the superuser owns
// it and it leads to a file.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// The same for bytes made as they are written: produce gives them, in order
// and in pieces, to the writer it is handed, and each piece goes to the new
// file at once, so that the whole of them is never held. Where the file is
// written in place, produce runs again with a writer that gathers the bytes
// first. What produce throws fails the write as a failed write does.
using ByteWriter = std::function<void(QByteArrayView)>;
void writeFileAtomically(const QString &path, const std::function<void(const ByteWriter &)> &produce);

// For a name chosen in a file dialog: one holding U+FFFD may stand for bytes
// that are no UTF-8, which the dialog could not show, so no file is looked
// for (saving: made) under it when none has that very name. EFOpenError (or
// EFCreateError) "... Its name holds bytes that the file dialog cannot show".
void checkChosenName(const QString &path, bool saving);

// A seam for tests: when set, called before an in-place write, which fails
// as a failing disk would when it returns true.
extern std::function<bool()> inPlaceWriteFault;

// The operating system's description of an errno value, without trailing
// blanks and full stops.
QString systemErrorText(int errorNumber);

} // namespace anketer
