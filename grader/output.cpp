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
        throw WriteError(path);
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

bool isTerminal(FILE *stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

QString visible(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u < 0x20) {
            out += QLatin1Char('^');
            out += QChar(char16_t(u + 0x40));
        } else if (u == 0x7f) {
            out += QLatin1String("^?");
        } else if (u >= 0x80 && u < 0xa0) {
            out += QLatin1String("M-^");
            out += QChar(char16_t(u - 0x80 + 0x40));
        } else {
            out += c;
        }
    }
    return out;
}

void writeLine(FILE *out, const QString &line)
{
    static const bool outTerminal = isTerminal(stdout);
    static const bool errTerminal = isTerminal(stderr);
    const bool terminal = out == stdout ? outTerminal : out == stderr ? errTerminal : isTerminal(out);
    const QByteArray utf8 = (terminal ? visible(line) : line).toUtf8() + '\n';
    if (std::fwrite(utf8.constData(), 1, size_t(utf8.size()), out) != size_t(utf8.size()) || std::ferror(out)) {
        if (out == stdout)
            throw WriteError(QString());
    }
}

} // namespace grade
