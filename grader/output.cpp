#include "output.h"

#include "cli/output.h"

#include <cstdio>

namespace grader {

OutputFile::OutputFile(const QString &path)
    : m_path(path)
{
    if (path == QLatin1String("-"))
        return;
    m_writer = std::make_unique<platform::FileWriter>(path);
    if (!m_writer->open())
        throw WriteError(path, m_writer->error());
    // A device or a FIFO is read as it is written, each program whole;
    // a file is read only once it is in place, so the grading need not
    // wait for the system's copy of its bytes.
    if (!m_writer->isSpecial())
        m_behind = std::make_unique<WriteBehind>([this](QByteArrayView bytes) { return m_writer->write(bytes); });
}

OutputFile::~OutputFile() = default;

void OutputFile::write(QByteArrayView bytes)
{
    if (!m_writer) {
        // Standard output's own checks end the program when it fails.
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        if (std::ferror(stdout))
            cli::flushOutput();
        return;
    }
    if (m_behind) {
        if (!m_behind->append(bytes))
            throw WriteError(m_path);
        return;
    }
    constexpr qsizetype Buffer = 64 * 1024;
    if (m_buffer.size() + bytes.size() <= Buffer) {
        m_buffer.append(bytes);
        return;
    }
    flush();
    if (bytes.size() >= Buffer) {
        if (!m_writer->write(bytes))
            throw WriteError(m_path);
        return;
    }
    m_buffer.append(bytes);
}

void OutputFile::write(const QByteArray &owner, QByteArrayView bytes)
{
    if (!m_behind) {
        write(bytes);
        return;
    }
    if (!m_behind->append(owner, bytes))
        throw WriteError(m_path);
}

void OutputFile::flush()
{
    // A full disk is told at the next program, not at the end.
    if (m_behind && m_behind->failed())
        throw WriteError(m_path);
    if (!m_writer || m_buffer.isEmpty())
        return;
    const bool written = m_writer->write(m_buffer);
    m_buffer.clear();
    if (!written)
        throw WriteError(m_path);
}

void OutputFile::close()
{
    if (!m_writer) {
        cli::flushOutput();
        return;
    }
    if (m_behind && !m_behind->finish())
        throw WriteError(m_path);
    flush();
    if (!m_writer->commit())
        throw WriteError(m_path);
}

} // namespace grader
