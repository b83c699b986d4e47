/*
 * Turns a finished run, a transition or a finding of the check into lines of text and hands them
 * to cli::writeLine for standard output. Tape symbols and rule fields are bytes of the code page,
 * so they pass through platform::fromCodePage before they join a QString. The trace goes from
 * TracePrinter through transitionLine, while printSummary takes its facts from the RunResult.
 * Nothing is kept between calls.
 */
#include "report.h"

#include "cli/checktext.h"
#include "cli/output.h"

#include "machine/programfile.h"
#include "machine/runcontrol.h"

#include "platform/codepage.h"
#include "platform/filename.h"

#include <QCoreApplication>
#include <algorithm>

namespace runner {

namespace {

QString symbol(char c)
{
    return QLatin1Char('"') + platform::fromCodePage(&c, 1) + QLatin1Char('"');
}

QString quoted(std::string_view bytes)
{
    return QLatin1Char('"') + platform::fromCodePage(bytes.data(), qsizetype(bytes.size())) + QLatin1Char('"');
}

QString number(qint64 n)
{
    return QString::number(n);
}

} // namespace

void printSummary(const cli::RunResult &r)
{
    cli::writeLine(stdout, r.statusLine());
    cli::writeLine(stdout, QStringLiteral("Adım: ") + number(qint64(r.steps)));
    // Both ends start at the head, so a blank tape still gives one cell. With the head at 5 and
    // symbols at 2 and 3, left becomes 2, right stays 5 and four cells are printed. The head must
    // be a valid index of the tape.
    int left = r.head;
    int right = r.head;
    for (int i = 0; i < r.tape.size(); ++i) {
        if (r.tape[i] != machine::Blank) {
            left = std::min(left, i);
            right = std::max(right, i);
        }
    }
    const QString cells = platform::fromCodePage(r.tape.constData() + left, right - left + 1);
    cli::writeLine(stdout, QStringLiteral("Bant (") + number(left) + QLatin1Char('-') + number(right) + QStringLiteral("): ") + cells);
}

QString transitionLine(const machine::Transition &t)
{
    using machine::Move;
    using machine::Next;
    const QString move = t.move == Move::Left ? QStringLiteral("left")
        : t.move == Move::Right               ? QStringLiteral("right")
                                              : QStringLiteral("stay");
    QString next;
    switch (t.next) {
    case Next::Go:
        next = number(t.nextState);
        break;
    case Next::Halt:
        next = QStringLiteral("DUR");
        break;
    // There is no state number to print here, so the rule's own field is shown in quotes.
    case Next::NotANumber:
        next = quoted(t.nextField) + QStringLiteral(" (not a number)");
        break;
    }
    // The transition counts its line from 0, hence the + 1 at the end.
    return QStringLiteral("step ") + number(qint64(t.step)) + QStringLiteral(": state ") + number(t.state)
        + QStringLiteral(", position ") + number(t.head) + QStringLiteral(", read ") + symbol(t.read)
        + QStringLiteral(", write ") + symbol(t.written) + QStringLiteral(", move ") + move
        + QStringLiteral(", next ") + next + QStringLiteral(", line ") + number(t.line + 1);
}

void TracePrinter::transitionTaken(const machine::Transition &t)
{
    cli::writeLine(stdout, transitionLine(t));
}

void printFinding(const QString &file, const machine::Finding &f)
{
    cli::writeLine(stdout, platform::displayFileName(file) + QLatin1Char(':') + number(f.line) + QStringLiteral(": ") + cli::severityText(f)
                       + QStringLiteral(": ") + cli::findingText(f));
}

} // namespace runner
