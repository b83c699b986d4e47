#include "output.h"

#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace grade {

OutputFile::OutputFile(const QString &path)
    : m_path(path)
{
    m_file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!m_file)
        throw WriteError(path, errno);
}

OutputFile::~OutputFile()
{
    if (m_file)
        std::fclose(m_file);
}

void OutputFile::write(const QByteArray &bytes)
{
    if (!m_file || std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_file) != size_t(bytes.size()) || std::ferror(m_file))
        throw WriteError(m_path);
}

void OutputFile::close()
{
    if (!m_file)
        return;
    bool flushed = std::fflush(m_file) == 0 && !std::ferror(m_file);
    // A file system may find no room for the bytes only when it puts them on
    // the disk; a pipe or a terminal cannot be synced and need not be.
    if (flushed && ::fsync(::fileno(m_file)) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
        flushed = false;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!flushed || !closed)
        throw WriteError(m_path);
}

} // namespace grade
