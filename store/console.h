#pragma once
// Standard output and standard error of both programs, as UTF-8 bytes, behind
// one interface so that anketer-cli's commands can also write into memory.

#include <QByteArrayView>

namespace anketer {

class Output {
public:
    virtual ~Output() = default;
    virtual void write(QByteArrayView bytes) = 0;
    // Makes sure everything written has arrived; throws EWriteError "Stream
    // write error" when any of it could not be written (a full disk, a closed
    // pipe), so that lost output is never reported as success.
    virtual void finish() = 0;
};

// The process's standard output, buffered until finish().
Output &standardOutput();
// The process's standard error, flushed on every write; finish() never throws.
Output &standardError();

} // namespace anketer
