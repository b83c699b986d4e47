#include "editorlines.h"

#include "platform/codepage.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QTextDocument>

EditorLines::~EditorLines()
{
    QObject::disconnect(m_changed);
}

void EditorLines::setEditor(QPlainTextEdit *editor)
{
    QObject::disconnect(m_changed);
    m_editor = editor;
    m_changed = QObject::connect(editor, &QPlainTextEdit::textChanged, [this] {
        m_stale = true;
        ++m_revision;
    });
    m_stale = true;
    ++m_revision;
}

void EditorLines::refresh() const
{
    if (!m_stale)
        return;
    // The raw text, as Save writes it: toPlainText() would turn a no-break
    // space into a space, and the machine would read another symbol than
    // the file holds.
    QString text;
    if (m_editor) {
        text = m_editor->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        text.replace(QChar::LineSeparator, u'\n');
    }
    m_lines.setText(platform::toCodePage(text));
    m_stale = false;
}

int EditorLines::lineCount() const
{
    refresh();
    return m_lines.lineCount();
}

std::string_view EditorLines::line(int index) const
{
    refresh();
    return m_lines.line(index);
}
