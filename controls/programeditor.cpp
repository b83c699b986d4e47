#include "programeditor.h"

#include "machine/programfile.h"
#include "platform/errorreport.h"
#include "platform/errors.h"

#include <QEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QTextOption>

namespace controls {

namespace {

// Only plain text goes into a program; data without any format is refused
// before anything else looks at it.
bool hasProgramText(const QMimeData *source)
{
    return source && !source->formats().isEmpty() && source->hasText();
}

} // namespace

ProgramEditor::ProgramEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    keepLayoutCheap();
}

void ProgramEditor::keepLayoutCheap()
{
    QTextDocument *doc = document();
    QFont font = doc->defaultFont();
    if (!(font.styleStrategy() & QFont::PreferNoShaping)) {
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
        doc->setDefaultFont(font);
    }
    QTextOption option = doc->defaultTextOption();
    if (option.textDirection() != Qt::LeftToRight) {
        option.setTextDirection(Qt::LeftToRight);
        doc->setDefaultTextOption(option);
    }
}

void ProgramEditor::changeEvent(QEvent *event)
{
    // The editor gives the document its own font and direction on these.
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        keepLayoutCheap();
}

QString ProgramEditor::textAfterInsert(const QString &inserted) const
{
    // Positions in the document are positions in its plain text: each block
    // separator is one "\n".
    const QTextCursor cursor = textCursor();
    QString text = toPlainText();
    text.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), inserted);
    return text;
}

bool ProgramEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return hasProgramText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void ProgramEditor::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !hasProgramText(source))
        return;
    const QString inserted = source->text();
    if (inserted.isEmpty())
        return;
    // Measured as Load measures a file: the bytes of the program file the
    // text would be saved as.
    if (machine::programFileBytes(textAfterInsert(inserted)).size() > machine::ProgramCapacity) {
        platform::showException(platform::EInOutError(machine::capacityMessage()));
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace controls
