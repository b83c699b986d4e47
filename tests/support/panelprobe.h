#pragma once
// What the tests of both editions look at in the machine panel they share:
// the run buttons with the timer, the message box, the tape, and leaving a
// numeric field. The controls are found by their names, which the two
// layouts have in common.

#include "mainwindow/machinepanel.h"
#include "controls/speedbutton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QtTest>

namespace panelprobe {

// Never stops: steps between cells 0 and 1 for ever.
inline const char *const kForever = "001,0,1,>,002\n001,1,1,>,002\n002,0,0,<,001";

inline QStringList memoLines(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

template <class Form>
QStringList messages(Form &form)
{
    return memoLines(form.template findChild<QPlainTextEdit *>(QStringLiteral("MsgMemo")));
}

// Run, Step, Break, Stop enabled, and the timer on, as five 0/1 flags.
template <class Form>
QString buttons(Form &form)
{
    QString flags;
    for (const char *name : {"RunBtn", "StepBtn", "BreakBtn", "StopBtn"})
        flags += form.template findChild<controls::SpeedButton *>(QLatin1String(name))->isEnabled() ? u'1' : u'0';
    flags += form.panel().isTimerActive() ? u'1' : u'0';
    return flags;
}

template <class Form>
QString tape(Form &form, int from, int count)
{
    return QString::fromLatin1(form.panel().machine().tape().data() + from, count);
}

// Makes the window the active one, so that the focus moves inside it.
inline bool activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Replaces the text of a line edit or a plain text editor, with an editor's
// cursor at the end, where typing goes on.
inline void setTextOf(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setText(text);
    } else {
        auto *editor = static_cast<QPlainTextEdit *>(field);
        editor->setPlainText(text);
        editor->moveCursor(QTextCursor::End);
    }
}

// Puts the focus into `edit`, presses its up arrow `arrowSteps` times,
// types `typed` and moves the focus on to `next`, which runs the exit check.
inline void leaveField(QLineEdit *edit, int arrowSteps, const QString &typed, QWidget *next)
{
    edit->setFocus();
    for (int i = 0; i < arrowSteps; ++i)
        QTest::keyClick(edit, Qt::Key_Up);
    edit->setText(QStringLiteral("7")); // typing never moves the up-down
    edit->setText(typed);
    next->setFocus();
}

} // namespace panelprobe
