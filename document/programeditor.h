#pragma once
// The editor a program is typed in (the main windows' editors and the code
// window's). What goes into it from the clipboard or a drop goes through
// here first:
// - data with no formats at all inserts nothing. That is what the clipboard
//   gives on X11 while no program owns it (a fresh session, or after the
//   program that copied the text has closed), and what an unreadable
//   clipboard or an empty drop gives; Qt's own insertion reads the first
//   format of such data without looking whether there is one, and crashes.
// - nothing goes in that would make the program measure more than the
//   capacity Load enforces (machine::programSize), so that whatever the
//   editor holds saves as a file that loads again: a paste, a typed
//   character or line break, or text from an input method is refused with
//   Load's message, through the error report, once per key press (the
//   repeats of a key held down only beep).
// - a line break is a line break: Shift+Return breaks the line as Return
//   does, and a pasted line or paragraph separator is a line break, so that
//   the editor never holds a line break inside one of its lines (which the
//   program file and the machine would take for a line end, and the listing
//   and the line count would not).
// - the editor holds only what the Turkish code page holds, as the program's
//   fields do: a character outside it, typed, entered through an input
//   method, pasted or dropped, is "?" at once, so that the editor shows what
//   the machine and the file get.
// - the text is laid out as the left-to-right text of plain letters that a
//   program is (the code page has no right-to-left letters and no script
//   that needs shaping), so that a key press in a line as long as the
//   capacity does not make the editor look through the whole line for its
//   direction and shape it glyph by glyph again.

#include <QPlainTextEdit>

namespace document {

class ProgramEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ProgramEditor(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Left to right, without shaping, whatever font the editor is given.
    void keepLayoutCheap();
    void keepLeftToRight();
    static QFont withoutShaping(QFont font);

    // The text that would be there after inserting `inserted` in place of
    // the selection.
    QString textAfterInsert(const QString &inserted) const;
    // Inserting `inserted` in place of the selection keeps the program
    // within the capacity.
    bool fitsAfterInsert(const QString &inserted) const;
    // Tells the user that what was typed does not fit.
    void refuseOverCapacity(bool repeated);
};

} // namespace document
