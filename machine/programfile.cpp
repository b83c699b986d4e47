#include "programfile.h"

#include "platform/errors.h"

#include <QFile>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machine {

QString cannotOpenMessage(const QString &path)
{
    return QStringLiteral("%1 dosyası açılamıyor.").arg(path);
}

QString capacityMessage()
{
    return QStringLiteral("Metin, memo kapasitesini aşıyor.");
}

QByteArray readProgramStream(int fd, const QString &name)
{
    QByteArray text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw platform::EInOutError(cannotOpenMessage(name));
        }
        if (n == 0)
            break;
        const char *nul = static_cast<const char *>(memchr(buffer, '\0', size_t(n)));
        const qsizetype keep = nul ? qsizetype(nul - buffer) : qsizetype(n);
        if (text.size() + keep > ProgramCapacity)
            throw platform::EInOutError(capacityMessage());
        text.append(buffer, keep);
        if (nul)
            break;
    }
    return text;
}

QByteArray readProgramFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw platform::EInOutError(cannotOpenMessage(path));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw platform::EInOutError(cannotOpenMessage(path));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return readProgramStream(fd, path);
}

} // namespace machine
