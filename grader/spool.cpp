#include "spool.h"

#include "platform/filename.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace grader {

QString Spool::folder()
{
    return QDir::tempPath();
}

Spool::~Spool()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Spool::open()
{
    const QByteArray dir = platform::encodeFileName(folder());
    m_fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd >= 0)
        return true;
    // A file system without unnamed files: a named one, whose name goes as
    // soon as it is open.
    QByteArray name = dir + "/varnok-grade-XXXXXX";
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd < 0)
        return false;
    ::unlink(name.constData());
    return true;
}

bool Spool::append(const char *data, qsizetype size)
{
    if (m_fd < 0 && !open())
        return false;
    // All or nothing: bytes of a failed append are not counted, and the
    // next append writes over them.
    qint64 at = m_size;
    while (size > 0) {
        const ssize_t n = ::pwrite(m_fd, data, size_t(size), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
        at += n;
    }
    m_size = at;
    m_extent = std::max(m_extent, m_size);
    return true;
}

bool Spool::append(const std::vector<QByteArray> &pieces)
{
    if (m_fd < 0 && !open())
        return false;
    // All or nothing, as one append.
    qint64 at = m_size;
    size_t next = 0;
    qsizetype done = 0; // of pieces[next]
    while (next < pieces.size()) {
        iovec vectors[64];
        int n = 0;
        for (size_t k = next; k < pieces.size() && n < 64; ++k, ++n) {
            const qsizetype from = k == next ? done : 0;
            vectors[n].iov_base = const_cast<char *>(pieces[k].constData() + from);
            vectors[n].iov_len = size_t(pieces[k].size() - from);
        }
        ssize_t written = ::pwritev(m_fd, vectors, n, at);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        while (next < pieces.size() && written >= pieces[next].size() - done) {
            written -= pieces[next].size() - done;
            done = 0;
            ++next;
        }
        done += written;
    }
    m_size = at;
    m_extent = std::max(m_extent, m_size);
    return true;
}

qint64 Spool::read(qint64 offset, char *data, qint64 size) const
{
    for (;;) {
        const ssize_t n = ::pread(m_fd, data, size_t(size), offset);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

void Spool::clear()
{
    // The blocks go back to the file system. Where they cannot, the old
    // bytes stay beyond the size and are written over.
    if (m_fd >= 0 && m_extent > 0 && ::ftruncate(m_fd, 0) != 0) {
    }
    m_size = 0;
    m_extent = 0;
}

} // namespace grader
