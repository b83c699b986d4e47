// Loaded into the saving program of test_savekill (LD_PRELOAD): when
// VARNOK_HOLD_AT_RENAME is set, a rename writes "r" to standard output and
// then waits for ever, so that the test can kill the program at the moment
// a saved file is about to take the old one's place. Otherwise renames go
// through unchanged. When VARNOK_NO_UNNAMED_FILES is set, an open of an
// unnamed temporary file (O_TMPFILE) fails as it does on NFS, CIFS or FUSE.

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

void holdIfAsked()
{
    if (!std::getenv("VARNOK_HOLD_AT_RENAME"))
        return;
    if (::write(STDOUT_FILENO, "r", 1) != 1)
        return;
    for (;;)
        ::pause();
}

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool refusedUnnamed(int flags)
{
    if ((flags & O_TMPFILE) != O_TMPFILE || !std::getenv("VARNOK_NO_UNNAMED_FILES"))
        return false;
    errno = EOPNOTSUPP;
    return true;
}

} // namespace

extern "C" {

int openat(int folder, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (refusedUnnamed(flags))
        return -1;
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (refusedUnnamed(flags))
        return -1;
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    return real(folder, path, flags, mode);
}

int rename(const char *from, const char *to)
{
    holdIfAsked();
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    holdIfAsked();
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags)
{
    holdIfAsked();
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

}
