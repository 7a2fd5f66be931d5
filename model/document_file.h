#pragma once
// Reading files and writing them atomically: questionnaires, the JSON that
// build reads, the printed copies. A questionnaire being read or a file being
// written is held under an exclusive advisory lock, so a second running copy
// can neither read it nor save over it meanwhile; other inputs are read under
// a shared one. Writing replaces the old file only when the new one is
// complete, or, where a replacement would lose the file's links, owner or
// place, writes it in place and puts the old bytes back if writing fails.

#include <QByteArray>
#include <QString>

namespace anketer {

// The file's bytes as far as its size when it was opened. EFOpenError "Cannot
// open file "<path>". <reason>" when it cannot be opened, is not a regular
// file, is locked by another copy, cannot be read, or is too large for memory.
// A file that does not begin with the questionnaire header is read no further
// than that, which is enough for the loader to refuse it.
QByteArray readQuestionnaireFile(const QString &path);
// The same for any other file read whole (the JSON of build), whatever it begins with.
QByteArray readFileBytes(const QString &path);

// Writes bytes as the file at path. EFCreateError "Cannot create file "<path>".
// <reason>" when the file cannot be created or is locked; EWriteError "Stream
// write error" when writing fails part-way. The previous file stays as it was
// on every failure.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

// The operating system's description of an errno value, without trailing
// blanks and full stops.
QString systemErrorText(int errorNumber);

} // namespace anketer
