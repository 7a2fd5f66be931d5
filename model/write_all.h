#pragma once
// Writing a whole buffer to a file descriptor, as the saving code needs it.

#include <QtGlobal>

namespace anketer {

// Writes size bytes of data to fd: from the file's start on with pwrite when
// positioned, else at its current offset. A write cut short by a signal goes
// on; false, with errno set, when a write fails (a write of nothing is EIO).
bool writeAll(int fd, const char *data, qint64 size, bool positioned);

} // namespace anketer
