#include "editorlines.h"

#include "platform/codepage.h"

#include <QObject>
#include <QPlainTextEdit>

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
    m_lines.setText(m_editor ? platform::toCodePage(m_editor->toPlainText()) : QByteArray());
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
