/*
 * Turns a path, or standard input, into bytes in memory, or throws. Both public readers follow one
 * path: openRegular checks the file and hands over a raw descriptor, a Closer in the reader holds
 * it, and readAll turns the outcome of machine::readStream into a return value or an exception.
 * Wording for system errors comes from reason(), which itself throws nothing for an unknown number
 * but falls back to the C library's text.
 */
#include "files.h"
#include "text.h"

#include "machine/programfile.h"
#include "platform/errors.h"
#include "platform/filename.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw platform::EInOutError(Text::tr("cannot open %1: %2").arg(platform::displayFileName(path), why));
}

// Closes its descriptor when the scope ends, also when an exception leaves it. A copy would close
// the same number twice, so build it in place and don't copy it.
struct Closer {
    int fd;
    ~Closer()
    {
        // Skips -1, the mark of a descriptor given away, and 0 to 2, the standard streams.
        if (fd > STDERR_FILENO)
            ::close(fd);
    }
};

// Opens `path` for reading, a regular file only.
int openRegular(const QString &path)
{
    const QByteArray native = platform::encodeFileName(path);
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(path, reason(errno));
    // Each fail() below leaves through this guard. reason(errno) is evaluated before the throw, so
    // the close cannot change errno first.
    Closer closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail(path, reason(errno));
    // Opening a folder read-only can succeed, so open() alone doesn't refuse it.
    if (S_ISDIR(st.st_mode))
        fail(path, reason(EISDIR));
    if (!S_ISREG(st.st_mode))
        fail(path, Text::tr("not a regular file"));
    // O_NONBLOCK was needed for the open only; the other flags are kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Disarms the guard: the caller now owns fd and must close it.
    closer.fd = -1;
    return fd;
}

// Reads `fd` to the end, or to the first zero byte when `toZero`; more than
// `limit` bytes is an error.
QByteArray readAll(int fd, const QString &path, qsizetype limit, bool toZero)
{
    QByteArray bytes;
    int error = 0;
    // Failed needs no break, since fail() never returns.
    switch (machine::readStream(fd, limit, toZero, &bytes, &error)) {
    case machine::StreamRead::Failed:
        fail(path, reason(error));
    case machine::StreamRead::TooLong:
        throw platform::EInOutError(Text::tr("%1 holds more than %2 bytes of text, the most it may hold")
                                        .arg(path)
                                        .arg(limit));
    case machine::StreamRead::Read:
        break;
    }
    return bytes;
}

} // namespace

QByteArray readProgram(const QString &path)
{
    // A file really named "-" can still be read as "./-".
    if (path == QLatin1String("-"))
        return readAll(STDIN_FILENO, path, machine::ProgramCapacity, true);
    const Closer file{openRegular(path)};
    return readAll(file.fd, path, machine::ProgramCapacity, true);
}

QByteArray readFile(const QString &path, qsizetype limit)
{
    const Closer file{openRegular(path)};
    return readAll(file.fd, path, limit, false);
}

QString reason(int error)
{
    switch (error) {
    case ENOENT:
        return Text::tr("no such file or folder");
    case EACCES:
    case EPERM:
        return Text::tr("permission denied");
    case EISDIR:
        return Text::tr("it is a folder");
    case ENOTDIR:
        return Text::tr("a part of the path is not a folder");
    case ENAMETOOLONG:
        return Text::tr("the name is too long");
    case ELOOP:
        return Text::tr("too many symbolic links");
    case EIO:
        return Text::tr("input/output error");
    case EMFILE:
    case ENFILE:
        return Text::tr("too many open files");
    case ENOMEM:
        return Text::tr("not enough memory");
    default: {
        QString s = QString::fromLocal8Bit(std::strerror(error));
        // An empty string has no s[0] to change. "No space left on device" becomes "no space left
        // on device", to follow a colon.
        if (!s.isEmpty())
            s[0] = s[0].toLower();
        return s;
    }
    }
}

} // namespace cli
