// A key press in the program editors with the text at the capacity Load
// enforces, against the same key press in a short program, measured in one
// run: the time from the key press to the editor painted again. The texts'
// shapes: one line as long as the capacity allows, the capacity in program
// lines, and a short program. The editors are the full edition's main
// editor and the code window's, on the platform the program runs on
// (QT_QPA_PLATFORM; offscreen when none is set).
//
//   bench_editor
//
// Each figure is the median of many key presses, so that one disturbance on
// the machine does not decide the ratio.

#include "codewindow/codewinunit.h"
#include "machine/programfile.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace mainwindow;
using namespace codewindow;

namespace {

// Milliseconds from a key press at `where` to the editor painted again: the
// median of `count` presses, each undone before the next.
double keyPressMs(QPlainTextEdit *editor, QTextCursor::MoveOperation where, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        editor->moveCursor(where);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor, Qt::Key_0);
        editor->viewport()->repaint();
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString programOfLines(qsizetype bytes)
{
    // A program line of 13 characters and its CR LF.
    QString text;
    const QString line = QStringLiteral("001,0,1,>,002");
    while ((text.size() + line.size() + 1) * 15 / 14 < bytes)
        text += line + u'\n';
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));
    TMainForm form;
    TCodeWindow codeWindow;
    form.attachCodeWindow(&codeWindow);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    const QString shortProgram = QStringLiteral("001,0,1,>,002\n002,1,1,<,DUR\n");
    // One byte short of the capacity, so that every key press goes in: a full
    // editor takes no more.
    const QString longLine(machine::ProgramCapacity - 1, u'0');
    const QString manyLines = programOfLines(machine::ProgramCapacity);
    std::printf("texts: short %lld bytes, one line %lld bytes, %lld lines %lld bytes\n",
                qlonglong(machine::programFileBytes(shortProgram).size()),
                qlonglong(machine::programFileBytes(longLine).size()), qlonglong(manyLines.count(u'\n')),
                qlonglong(machine::programFileBytes(manyLines).size()));

    const int presses = 21;
    for (int pass = 0; pass < 2; ++pass) {
        QPlainTextEdit *editor = form.ui().CodeMemo;
        const char *name = "main editor";
        if (pass == 1) {
            form.ui().CodeWindowItem->trigger();
            if (!QTest::qWaitForWindowExposed(&codeWindow))
                return 1;
            editor = codeWindow.CodeMemo;
            name = "code window";
        }
        editor->setFocus();
        editor->setPlainText(shortProgram);
        const double base = keyPressMs(editor, QTextCursor::End, presses);
        for (const auto &[shape, text] : {std::pair{"one line at the capacity", &longLine},
                                          std::pair{"the capacity in lines", &manyLines}}) {
            editor->setPlainText(*text);
            QCoreApplication::processEvents();
            for (const auto &[place, where] : {std::pair{"start", QTextCursor::Start},
                                               std::pair{"end", QTextCursor::End}}) {
                const double ms = keyPressMs(editor, where, presses);
                std::printf("%s, %s, key at the %s: %.2f ms against %.3f ms for a short program: %.1fx "
                            "(%.0f%% of the 100 ms a key press may take)\n",
                            name, shape, place, ms, base, ms / base, ms);
            }
        }
    }
    return 0;
}
