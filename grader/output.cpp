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
    if (!m_writer->write(bytes))
        throw WriteError(m_path);
}

void OutputFile::close()
{
    if (!m_writer) {
        cli::flushOutput();
        return;
    }
    if (!m_writer->commit())
        throw WriteError(m_path);
}

} // namespace grader
