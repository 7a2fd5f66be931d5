// Preloaded into a program under test: fsync fails as on a failing disk
// (EIO), as the data of a file cannot be made durable.

#include <cerrno>

extern "C" int fsync(int)
{
    errno = EIO;
    return -1;
}
