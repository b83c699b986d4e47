/*
 * Offers an editor's text in two forms: as a list of lines for copying between editors, and as
 * program bytes for a reader of ProgramLines. The class only marks its bytes as stale when the
 * text changes; the next call of lineCount or line then converts the whole text once, however many
 * edits came before.
 */
#include "programlines.h"

#include "machine/programfile.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace document {

namespace {
const QPlainTextEdit *g_emptying = nullptr;
}

QStringList lines(const QPlainTextEdit *editor)
{
    QStringList result;
    const QTextDocument *doc = editor->document();
    result.reserve(doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        result.append(block.text());
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

int lineCount(const QPlainTextEdit *editor)
{
    const QTextDocument *doc = editor->document();
    const int blocks = doc->blockCount();
    // A block's length counts its separator, so an empty block has length 1: "a\n" has two blocks,
    // the last one empty, and gives 1; an empty editor gives 0.
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

void copyLines(const QPlainTextEdit *from, QPlainTextEdit *to)
{
    const QStringList source = lines(from);
    if (source.isEmpty()) {
        // clear sends textChanged before it returns, so the mark has to stand around this call for
        // handlers to find isBeingEmptied true.
        g_emptying = to;
        to->clear();
        g_emptying = nullptr;
        return;
    }
    // One edit for all lines: the editor lays out the whole text once, and
    // the change handlers see the result of appending every line.
    to->setPlainText(source.join(u'\n') + u'\n');
}

bool isBeingEmptied(const QPlainTextEdit *editor)
{
    return editor && editor == g_emptying;
}

} // namespace document

ProgramLines::~ProgramLines()
{
    QObject::disconnect(m_changed);
}

void ProgramLines::setEditor(QPlainTextEdit *editor)
{
    QObject::disconnect(m_changed);
    m_editor = editor;
    m_changed = QObject::connect(editor, &QPlainTextEdit::textChanged, [this] {
        m_stale = true;
        ++m_revision;
    });
    // Another editor means another text, though no textChanged has been sent for it, so the change
    // is noted by hand.
    m_stale = true;
    ++m_revision;
}

void ProgramLines::refresh() const
{
    if (!m_stale)
        return;
    m_lines.setText(m_editor ? machine::programFileBytes(m_editor->document()->toRawText()) : QByteArray());
    m_stale = false;
}

int ProgramLines::lineCount() const
{
    refresh();
    return m_lines.lineCount();
}

std::string_view ProgramLines::line(int index) const
{
    refresh();
    return m_lines.line(index);
}
