#pragma once
// How the machine reads the program: by line index and line count.
// Two properties are relied on: a line past the end reads as empty, and the
// count does not include an empty last line (a text ending with a line break
// has the same count as the same text without it).

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <string_view>

namespace machine {

class LineSource {
public:
    virtual ~LineSource() = default;
    virtual int lineCount() const = 0;
    // The line's bytes in the Turkish code page, without its line break and
    // cut to its first MaxLineLength characters. Empty past the end.
    virtual std::string_view line(int index) const = 0;
    // Changes whenever the text changes, so that the machine knows when its
    // index of the program is out of date.
    virtual quint64 revision() const = 0;
};

// A program text held as lines of bytes. Used by the headless runner and by
// the editors' adapters.
class TextLines : public LineSource {
public:
    TextLines() = default;
    explicit TextLines(const QByteArray &text) { setText(text); }

    // CR, LF and CR LF each end a line; a final line break adds no line.
    void setText(const QByteArray &text);
    // The lines as given, without the empty piece after a final line break.
    void setLines(QList<QByteArray> lines);

    int lineCount() const override { return int(m_lines.size()); }
    std::string_view line(int index) const override;
    quint64 revision() const override { return m_revision; }

private:
    QList<QByteArray> m_lines;
    quint64 m_revision = 0;
};

// Splits program bytes into lines: CR, LF and CR LF each end a line, a zero
// byte ends the text, and a final line break adds no line. The same rules
// serve the editor's Load and the runner.
QList<QByteArray> splitProgramLines(const QByteArray &bytes, bool *endsWithBreak = nullptr);

} // namespace machine
