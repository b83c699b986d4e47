#pragma once
// Device nodes of the tests' own, made with mknod in a temporary folder, so
// that no test writes to (or could remove) the system's /dev/null or
// /dev/full. Making a node needs root, as the tests run; elsewhere the
// caller skips with the reason returned.

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace devicenode {

// The kernel's memory devices, as their numbers say.
enum class Device { Null = 3, Full = 7 };

// Makes the character device `kind` at `path`; empty when it was made,
// otherwise why not.
inline QString make(const QString &path, Device kind)
{
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, unsigned(kind))) == 0)
        return QString();
    return QStringLiteral("cannot make a device node (%1): the test needs root").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace devicenode
