#pragma once
// Standard output and standard error of both programs, as UTF-8 bytes.

#include <QByteArrayView>

namespace anketer {

void writeStandardOutput(QByteArrayView bytes);
void writeStandardError(QByteArrayView bytes);

// Flushes standard output; throws EWriteError "Stream write error" when any of
// it could not be written (a full disk, a closed pipe), so that lost output is
// never reported as success.
void finishStandardOutput();

} // namespace anketer
