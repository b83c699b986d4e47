#pragma once
// A read-only memo that a window reports in, one line after another (the
// message box). Its selection shows only while it has the keyboard focus,
// as the desktop's edits show theirs, so that a selection left behind is not
// mistaken for something the program marked; and a line appended at the end
// never joins the selection, whatever the user selected.

#include <QString>

class QPlainTextEdit;

namespace controls {

// The selection is drawn while `memo` has the focus and not otherwise. Call
// it once the memo has its colours.
void hideSelectionWhenUnfocused(QPlainTextEdit *memo);

// Appends `line` as a new line at the end of `memo`. A selection stays where
// it was, also one that reaches the end; a caret without a selection at the
// end follows the new line.
void appendLine(QPlainTextEdit *memo, const QString &line);

} // namespace controls
