#include "programeditor.h"

#include "machine/programfile.h"
#include "platform/codepage.h"
#include "platform/errorreport.h"
#include "platform/errors.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QTextOption>

namespace document {

namespace {

// Only plain text goes into a program; data without any format is refused
// before anything else looks at it.
bool hasProgramText(const QMimeData *source)
{
    return source && !source->formats().isEmpty() && source->hasText();
}

// Text to be inserted as the program holds it: line and paragraph
// separators as line breaks, and "?" for what the code page cannot hold.
QString programText(QString text)
{
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return platform::codePageText(text);
}

// What a key press types into the editor: a line break for Return and
// Enter (Shift+Return included), a printable text or a tab; nothing for the
// keys that move, delete or command (a key with Ctrl is a command: Ctrl+V
// pastes, and the paste is measured on its own).
QString typedText(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return QString();
    const QString text = event->text();
    if (text.isEmpty() || !(text.front().isPrint() || text.front() == u'\t'))
        return QString();
    return platform::codePageText(text);
}

} // namespace

ProgramEditor::ProgramEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    // The direction at once; the font once the editor has its own (or, at
    // the latest, when it is first shown). Set here, the document's font
    // would be the window's without shaping, a font of its own to be found
    // and loaded only to be replaced by the editor's moments later.
    keepLeftToRight();
}

QFont ProgramEditor::withoutShaping(QFont font)
{
    if (!(font.styleStrategy() & QFont::PreferNoShaping))
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

void ProgramEditor::keepLeftToRight()
{
    QTextDocument *doc = document();
    QTextOption option = doc->defaultTextOption();
    if (option.textDirection() != Qt::LeftToRight) {
        option.setTextDirection(Qt::LeftToRight);
        doc->setDefaultTextOption(option);
    }
}

void ProgramEditor::keepLayoutCheap()
{
    QTextDocument *doc = document();
    const QFont font = doc->defaultFont();
    if (!(font.styleStrategy() & QFont::PreferNoShaping))
        doc->setDefaultFont(withoutShaping(font));
    keepLeftToRight();
}

bool ProgramEditor::event(QEvent *event)
{
    const bool result = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Polish)
        keepLayoutCheap();
    return result;
}

void ProgramEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        // QPlainTextEdit would give the document the editor's font as it is
        // and lay the text out in it, and then once more in the font without
        // shaping: the document gets that one straight away.
        QAbstractScrollArea::changeEvent(event);
        document()->setDefaultFont(withoutShaping(font()));
        return;
    }
    QPlainTextEdit::changeEvent(event);
    // The editor gives the document its own direction on this.
    if (event->type() == QEvent::LayoutDirectionChange)
        keepLeftToRight();
}

void ProgramEditor::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && !fitsAfterInsert(typedText(event))) {
        refuseOverCapacity(event->isAutoRepeat());
        event->accept();
        return;
    }
    const bool lineSeparator = event->matches(QKeySequence::InsertLineSeparator);
    if (!lineSeparator && platform::fitsCodePage(event->text())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Shift+Return as Return; a typed character the code page lacks as "?".
    const Qt::KeyboardModifiers modifiers = lineSeparator ? event->modifiers() & ~Qt::ShiftModifier : event->modifiers();
    const QString text = lineSeparator ? QStringLiteral("\r") : platform::codePageText(event->text());
    QKeyEvent turned(event->type(), event->key(), modifiers, event->nativeScanCode(), event->nativeVirtualKey(),
                     event->nativeModifiers(), text, event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&turned);
    event->setAccepted(turned.isAccepted());
}

void ProgramEditor::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = programText(event->commitString());
    if (!isReadOnly() && !fitsAfterInsert(committed)) {
        refuseOverCapacity(false);
        event->accept();
        return;
    }
    if (committed == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent turned(event->preeditString(), event->attributes());
    turned.setCommitString(committed, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&turned);
    event->setAccepted(turned.isAccepted());
}

void ProgramEditor::refuseOverCapacity(bool repeated)
{
    // A beep alone is silent on many desktops: the first refusal of a key
    // press says why, in the box a paste gives; the repeats of a key held
    // down only beep, so that holding a key does not stack up boxes.
    if (repeated) {
        QApplication::beep();
        return;
    }
    platform::showException(platform::EInOutError(machine::capacityMessage()));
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

bool ProgramEditor::fitsAfterInsert(const QString &inserted) const
{
    if (inserted.isEmpty())
        return true;
    // No character measures more than two bytes: a text of at most half the
    // capacity in characters fits without being looked at.
    const QTextCursor cursor = textCursor();
    const qsizetype characters = document()->characterCount() - 1
                                 - (cursor.selectionEnd() - cursor.selectionStart()) + inserted.size();
    if (2 * characters <= machine::ProgramCapacity)
        return true;
    return machine::programSize(textAfterInsert(inserted)) <= machine::ProgramCapacity;
}

bool ProgramEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return hasProgramText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void ProgramEditor::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !hasProgramText(source))
        return;
    const QString inserted = programText(source->text());
    if (inserted.isEmpty())
        return;
    if (!fitsAfterInsert(inserted)) {
        platform::showException(platform::EInOutError(machine::capacityMessage()));
        return;
    }
    if (inserted == source->text()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData turned;
    turned.setText(inserted);
    QPlainTextEdit::insertFromMimeData(&turned);
}

} // namespace document
