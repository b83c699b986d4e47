#include "files.h"

#include "machine/programfile.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("cli", source);
}

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw platform::EInOutError(text("cannot open %1: %2").arg(path, why));
}

struct Closer {
    int fd;
    ~Closer()
    {
        if (fd > STDERR_FILENO)
            ::close(fd);
    }
};

// Opens `path` for reading, a regular file only.
int openRegular(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(path, reason(errno));
    Closer closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail(path, reason(errno));
    if (S_ISDIR(st.st_mode))
        fail(path, reason(EISDIR));
    if (!S_ISREG(st.st_mode))
        fail(path, text("not a regular file"));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    closer.fd = -1;
    return fd;
}

// Reads `fd` to the end, or to the first zero byte when `toZero`; more than
// `limit` bytes is an error.
QByteArray readAll(int fd, const QString &path, qsizetype limit, bool toZero)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(path, reason(errno));
        }
        if (n == 0)
            break;
        const char *nul = toZero ? static_cast<const char *>(std::memchr(buffer, '\0', size_t(n))) : nullptr;
        const qsizetype keep = nul ? qsizetype(nul - buffer) : qsizetype(n);
        if (bytes.size() + keep > limit)
            throw platform::EInOutError(text("%1 holds more than %2 bytes of text, the most it may hold")
                                            .arg(path)
                                            .arg(limit));
        bytes.append(buffer, keep);
        if (nul)
            break;
    }
    return bytes;
}

} // namespace

QByteArray readProgram(const QString &path)
{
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
        return text("no such file or folder");
    case EACCES:
    case EPERM:
        return text("permission denied");
    case EISDIR:
        return text("it is a folder");
    case ENOTDIR:
        return text("a part of the path is not a folder");
    case ENAMETOOLONG:
        return text("the name is too long");
    case ELOOP:
        return text("too many symbolic links");
    case EIO:
        return text("input/output error");
    case EMFILE:
    case ENFILE:
        return text("too many open files");
    case ENOMEM:
        return text("not enough memory");
    default: {
        QString s = QString::fromLocal8Bit(std::strerror(error));
        if (!s.isEmpty())
            s[0] = s[0].toLower();
        return s;
    }
    }
}

} // namespace cli
