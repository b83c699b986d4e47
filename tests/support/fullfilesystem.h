#pragma once
// A real full file system for the tests of saving: a small tmpfs mounted on
// a folder, filled by a filler file until only `room` bytes are left. The
// tmpfs is unmounted when the object goes. Mounting needs the right to
// mount (root, as the suite runs in CI); without it mount() tells why.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullFileSystem {
public:
    FullFileSystem() = default;
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;
    ~FullFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH);
    }

    // Mounts a tmpfs of `kib` KiB on `folder` (made if missing). Returns an
    // empty string, or the reason it could not be mounted.
    QString mount(const QString &folder, int kib)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0777";
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
            return QStringLiteral("no tmpfs can be mounted here (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
        m_root = folder;
        m_mounted = true;
        return QString();
    }

    // Fills the file system until it refuses more, then gives back `room`
    // bytes (whole pages on a tmpfs). True when it is full as asked.
    bool fill(qsizetype room)
    {
        const QByteArray filler = QFile::encodeName(m_root + QStringLiteral("/filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        off_t size = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n <= 0)
                break;
            size += n;
        }
        const bool full = errno == ENOSPC && size >= room;
        const bool freed = ::ftruncate(fd, size - off_t(room)) == 0;
        ::close(fd);
        return full && freed;
    }

    // Removes the filler: the file system has room again.
    void empty() { QFile::remove(m_root + QStringLiteral("/filler")); }

private:
    QString m_root;
    bool m_mounted = false;
};
