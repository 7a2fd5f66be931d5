#pragma once
// File names as the system holds them: any bytes but "/" and NUL, not always
// UTF-8 (a name unpacked from an old archive may be in Windows-1251). A name
// passes through the program untouched: bytes that are no UTF-8 are carried
// in the QString as lone surrogates U+DC80 to U+DCFF, one per byte, and turn
// back into the same bytes when the file is opened. visibleText() shows them
// as "\xNN".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace anketer {

QString fileNameFromNative(QByteArrayView bytes);
QByteArray nativeFileName(const QString &name);

// Whether Qt's own file classes (QFile, QSaveFile, QFileInfo queries) reach
// the same file for name: false for a name that carries undecoded bytes.
bool qtReachesFileName(const QString &name);

// name as a full path, "." and ".." taken out, with the bytes of the working
// folder and of name kept as they are.
QString absoluteFileName(const QString &name);

} // namespace anketer
