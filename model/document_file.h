#pragma once
// Reading a file's bytes and writing a file atomically, whatever the bytes
// are. While a command holds a file it holds an exclusive advisory lock on
// it, so a second running copy can neither read it nor save over it
// meanwhile. Writing replaces the old file only when the new one is complete.

#include <QByteArray>
#include <QString>

namespace anketer {

// The whole file. EFOpenError "Cannot open file "<path>". <reason>" when it
// cannot be opened, is locked by another copy, or cannot be read.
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
