#pragma once
// The program text in an editor, as the machine and the program file see it.
// The helpers give an editor's text as lines and copy it between editors so
// that every window agrees on what a line is; ProgramLines lets the machine
// read an editor. Both editions use these; the full edition's document with
// its file commands is in document.h.

#include "machine/linesource.h"

#include <QMetaObject>
#include <QStringList>

class QPlainTextEdit;

namespace document {

// The editor's lines. A last line left empty after a line break is no line
// of its own, so "a\n" is one line, as is "a", and an empty editor has none.
QStringList lines(const QPlainTextEdit *editor);
int lineCount(const QPlainTextEdit *editor);

// Empties `to`, then appends each line of `from` with its line break, the
// last line included. Appending fires the change signal of `to`; emptying
// alone does not run its change handlers (see isBeingEmptied), so copying
// an empty editor leaves the handlers' marks as they were.
void copyLines(const QPlainTextEdit *from, QPlainTextEdit *to);

// True while copyLines empties `editor` without appending: a change handler
// returns at once. The signal itself still fires, so that whatever follows
// the text (the machine's view of the program) stays up to date.
bool isBeingEmptied(const QPlainTextEdit *editor);

} // namespace document

// An editor's text as the machine reads it: lines of bytes in the Turkish
// code page, exactly as Save writes them. The bytes are taken from the
// editor only when the machine asks after a change, and every change of the
// text gives a new revision, so the machine's index of the program is never
// out of date.
class ProgramLines : public machine::LineSource {
public:
    ProgramLines() = default;
    ~ProgramLines() override;
    ProgramLines(const ProgramLines &) = delete;
    ProgramLines &operator=(const ProgramLines &) = delete;

    void setEditor(QPlainTextEdit *editor);

    int lineCount() const override;
    std::string_view line(int index) const override;
    quint64 revision() const override { return m_revision; }

private:
    void refresh() const;

    QPlainTextEdit *m_editor = nullptr;
    QMetaObject::Connection m_changed;
    mutable machine::TextLines m_lines;
    mutable bool m_stale = true;
    quint64 m_revision = 1;
};

