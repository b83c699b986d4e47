#include "reportmemo.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace controls {

// The editor draws its selection in the palette's active colours while it
// has the focus and in its inactive ones otherwise: these leave the text as
// it is, on no background of its own.
void hideSelectionWhenUnfocused(QPlainTextEdit *memo)
{
    QPalette palette = memo->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, palette.brush(QPalette::Inactive, QPalette::Text));
    memo->setPalette(palette);
}

void appendLine(QPlainTextEdit *memo, const QString &line)
{
    // The edges as numbers: a cursor would move along with the text.
    const QTextCursor before = memo->textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    memo->appendPlainText(line);
    if (anchor == position)
        return;
    // Appending moves a selection edge that stood at the end along with the
    // new text; the selection goes back to what it was.
    // The view stays where appending left it, the new line in sight.
    const int scrolled = memo->verticalScrollBar()->value();
    QTextCursor kept = memo->textCursor();
    kept.setPosition(anchor);
    kept.setPosition(position, QTextCursor::KeepAnchor);
    memo->setTextCursor(kept);
    memo->verticalScrollBar()->setValue(scrolled);
}

} // namespace controls
