/*
 * Loops until a whole buffer is written, since one call may take only part of it.
 */
#include "model/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace anketer {

bool writeAll(int fd, const char *data, qint64 size, bool positioned)
{
    for (qint64 done = 0; done < size;) {
        // After 300 of 1000 bytes, the next call asks for 700 from offset 300.
        const size_t want = size_t(size - done);
        const ssize_t put =
            positioned ? ::pwrite(fd, data + done, want, done) : ::write(fd, data + done, want);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        done += put;
    }
    return true;
}

} // namespace anketer
