#include "files.h"

#include "text.h"

#include "machine/programfile.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grade {

namespace {

QString systemReason(int error)
{
    switch (error) {
    case ENOENT:
        return T::tr("no such file or folder");
    case EACCES:
    case EPERM:
        return T::tr("permission denied");
    case ENOTDIR:
        return T::tr("a part of the path is not a folder");
    case ELOOP:
        return T::tr("too many symbolic links");
    case ENAMETOOLONG:
        return T::tr("the name is too long");
    case EISDIR:
        return T::tr("it is a folder");
    case EIO:
        return T::tr("input/output error");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw platform::EInOutError(T::tr("cannot read %1: %2").arg(path, reason));
}

// The file's type and size, or a failure with the reason.
struct stat statOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        fail(path, systemReason(errno));
    if (S_ISDIR(st.st_mode))
        fail(path, T::tr("it is a folder, not a file"));
    if (S_ISFIFO(st.st_mode))
        fail(path, T::tr("it is a FIFO, not a file"));
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        fail(path, T::tr("it is a device, not a file"));
    if (S_ISSOCK(st.st_mode))
        fail(path, T::tr("it is a socket, not a file"));
    if (!S_ISREG(st.st_mode))
        fail(path, T::tr("it is not a regular file"));
    return st;
}

// Whether the process may read the file, with the reason when it may not.
void checkReadable(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(path, systemReason(errno));
    ::close(fd);
}

} // namespace

QByteArray readStudentProgram(const QString &path)
{
    const struct stat st = statOf(path);
    if (st.st_size > machine::ProgramCapacity)
        fail(path, T::tr("%1 bytes, more than the %2 a program file may hold")
                       .arg(qint64(st.st_size))
                       .arg(machine::ProgramCapacity));
    checkReadable(path);
    const QByteArray bytes = machine::readProgramFile(path);
    // The loader stops at a zero byte; a text file has none.
    if (bytes.size() < st.st_size)
        fail(path, T::tr("a binary file, not a program: a zero byte at offset %1").arg(bytes.size()));
    return bytes;
}

QByteArray readCaseTable(const QString &path)
{
    const struct stat st = statOf(path);
    if (st.st_size > CaseTableCapacity)
        fail(path, T::tr("%1 bytes, more than the %2 a case table may hold").arg(qint64(st.st_size)).arg(CaseTableCapacity));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(path, systemReason(errno));
    const QByteArray bytes = f.read(CaseTableCapacity + 1);
    if (f.error() != QFileDevice::NoError)
        fail(path, f.errorString());
    if (bytes.size() > CaseTableCapacity)
        fail(path, T::tr("more than the %1 bytes a case table may hold").arg(CaseTableCapacity));
    return bytes;
}

QStringList programsInFolder(const QString &folder)
{
    QDir dir(folder);
    if (!dir.isReadable())
        throw platform::EInOutError(T::tr("cannot read the folder %1").arg(folder));
    QStringList names = dir.entryList({QStringLiteral("*.vnk")},
                                      QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const QString &n : std::as_const(names))
        paths << (folder.endsWith(QLatin1Char('/')) ? folder + n : folder + QLatin1Char('/') + n);
    return paths;
}

} // namespace grade
