#include "linesource.h"

#include "ruleline.h"

#include <atomic>

namespace machine {

QList<QByteArray> splitProgramLines(const QByteArray &bytes, bool *endsWithBreak)
{
    QList<QByteArray> lines;
    const qsizetype nul = bytes.indexOf('\0');
    const qsizetype end = nul < 0 ? bytes.size() : nul;
    const char *data = bytes.constData();
    qsizetype start = 0;
    bool lastWasBreak = false;
    for (qsizetype i = 0; i < end; ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            lines.append(QByteArray(data + start, i - start));
            // Skips the LF of a CR LF, which would otherwise add an empty line: "a\r\n\nb" gives
            // "a", "" and "b".
            if (data[i] == '\r' && i + 1 < end && data[i + 1] == '\n')
                ++i;
            start = i + 1;
            lastWasBreak = true;
        } else {
            lastWasBreak = false;
        }
    }
    if (start < end)
        lines.append(QByteArray(data + start, end - start));
    if (endsWithBreak)
        *endsWithBreak = lastWasBreak;
    return lines;
}

void TextLines::setText(const QByteArray &text)
{
    setLines(splitProgramLines(text));
}

void TextLines::setLines(QList<QByteArray> lines)
{
    // A number no other text of the process has had, so that a machine kept
    // from one program to the next never takes a new text at the address
    // of an old one for the old one.
    static std::atomic<quint64> revisions{0};
    m_lines = std::move(lines);
    m_revision = ++revisions;
}

// The view points into the stored line, so it must not be used after the next setLines. Only the
// view is cut to MaxLineLength; the stored line stays whole.
std::string_view TextLines::line(int index) const
{
    if (index < 0 || index >= m_lines.size())
        return {};
    const QByteArray &l = m_lines[index];
    return std::string_view(l.constData(), size_t(std::min(l.size(), MaxLineLength)));
}

} // namespace machine
