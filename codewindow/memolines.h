#pragma once
// The program editors' text the way the old multi-line edit offered it: as
// lines, by count, copied from another editor, loaded from and saved to a
// program file. Both windows' editors are QPlainTextEdits and go through
// these routines, so that the two agree on what a line is.

#include <QStringList>

class QPlainTextEdit;

namespace memo {

// The editor's lines. A last line left empty after a line break is no line
// of its own, so "a\n" is one line, as is "a", and an empty editor has none.
QStringList lines(const QPlainTextEdit *editor);
int lineCount(const QPlainTextEdit *editor);

// The editor's whole text with "\n" line ends, every character as typed
// (unlike toPlainText(), which turns a no-break space into a space).
QString text(const QPlainTextEdit *editor);

// Empties `to`, then appends each line of `from` with its line break, the
// last line included. Appending fires the change signal of `to`; emptying
// alone does not run its change handlers (see isBeingEmptied), so copying
// an empty editor leaves the handlers' marks as they were.
void copyLines(const QPlainTextEdit *from, QPlainTextEdit *to);

// True while copyLines empties `editor` without appending: a change handler
// returns at once. The signal itself still fires, so that whatever follows
// the text (the machine's view of the program) stays up to date.
bool isBeingEmptied(const QPlainTextEdit *editor);

// Replaces the editor's whole text with the program file's. The file is read
// in full first, so a file that cannot be read leaves the editor as it was.
// Throws platform::EInOutError (machine::readProgramFile).
void loadFromFile(QPlainTextEdit *editor, const QString &path);

// Writes the editor's text as a program file. Throws platform::EInOutError
// (machine::writeProgramFile).
void saveToFile(const QPlainTextEdit *editor, const QString &path);

} // namespace memo
