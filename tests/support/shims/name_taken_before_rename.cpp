// Preloaded into a program under test: at its first fsync, the moment a new
// file is complete and before it is given its name, another program renames
// the file ANKETER_TAKE_FROM over ANKETER_TAKE_TO. Then fsync does its work.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

extern "C" int fsync(int fd)
{
    static bool taken = false;
    const char *from = std::getenv("ANKETER_TAKE_FROM");
    const char *to = std::getenv("ANKETER_TAKE_TO");
    if (!taken && from && to) {
        taken = true;
        if (std::rename(from, to) != 0)
            std::abort();
    }
    using Sync = int (*)(int);
    Sync real = nullptr;
    void *symbol = ::dlsym(RTLD_NEXT, "fsync");
    std::memcpy(&real, &symbol, sizeof real);
    return real ? real(fd) : 0;
}
