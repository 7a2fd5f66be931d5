// Preloaded into a program under test: at the first fsync of a file in the
// folder of ANKETER_TAKE_TO, the moment the new file is complete and before
// it is given its name, another program renames the file ANKETER_TAKE_FROM
// over ANKETER_TAKE_TO. Then fsync does its work. Files the program syncs
// elsewhere (its own copies in the state folder) pass untouched.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

// The folder part of path, up to its last slash.
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Whether fd is open on a file in the folder of target.
bool inFolderOf(int fd, const char *target)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    char folder[PATH_MAX];
    if (::realpath(folderOf(target).c_str(), folder) == nullptr)
        return false;
    return folderOf(path) == folder;
}

} // namespace

extern "C" int fsync(int fd)
{
    static bool taken = false;
    const char *from = std::getenv("ANKETER_TAKE_FROM");
    const char *to = std::getenv("ANKETER_TAKE_TO");
    if (!taken && from && to && inFolderOf(fd, to)) {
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
