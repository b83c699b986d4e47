#include "report.h"

#include "cli/output.h"

#include "machine/programfile.h"
#include "machine/runcontrol.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <algorithm>

namespace runner {

namespace {

QString symbol(char c)
{
    return QLatin1Char('"') + platform::fromCodePage(&c, 1) + QLatin1Char('"');
}

QString quoted(const QByteArray &bytes)
{
    return QLatin1Char('"') + platform::fromCodePage(bytes) + QLatin1Char('"');
}

QString quoted(std::string_view bytes)
{
    return QLatin1Char('"') + platform::fromCodePage(bytes.data(), qsizetype(bytes.size())) + QLatin1Char('"');
}

// The texts of this file, translated (see cli/translation.h).
struct Text {
    Q_DECLARE_TR_FUNCTIONS(runner)
};

QString number(qint64 n)
{
    return QString::number(n);
}

} // namespace

void printSummary(const cli::RunResult &r)
{
    cli::writeLine(stdout, r.statusLine);
    cli::writeLine(stdout, QStringLiteral("Adım: ") + number(qint64(r.steps)));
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
    case Next::NotANumber:
        next = quoted(t.nextField) + QStringLiteral(" (not a number)");
        break;
    }
    return QStringLiteral("step ") + number(qint64(t.step)) + QStringLiteral(": state ") + number(t.state)
        + QStringLiteral(", position ") + number(t.head) + QStringLiteral(", read ") + symbol(t.read)
        + QStringLiteral(", write ") + symbol(t.written) + QStringLiteral(", move ") + move
        + QStringLiteral(", next ") + next + QStringLiteral(", line ") + number(t.line + 1);
}

void TracePrinter::transitionTaken(const machine::Transition &t)
{
    cli::writeLine(stdout, transitionLine(t));
}

QString findingText(const machine::Finding &f)
{
    using machine::Problem;
    const QString columns = Text::tr("the fields stand at fixed columns (state 1-3, read 5, write 7, move 9, next "
                               "state 11-13)");
    switch (f.problem) {
    case Problem::SearchEnds:
        return Text::tr("the search for a state's rules ends here, at the first line without a state number: no rule "
                  "below it is ever used");
    case Problem::BelowSearchEnd:
        return Text::tr("never used: it lies below line %1, where the search for a state's rules ends").arg(f.otherLine);
    case Problem::StateNotNumber:
        return Text::tr("the state field %1 (positions 1-3) is not a number, so this line is no rule").arg(quoted(f.text));
    case Problem::StateMinusOne:
        return Text::tr("the state field %1 (positions 1-3) reads -1, which the search takes for a line without a state "
                  "number")
            .arg(quoted(f.text));
    case Problem::SecondBlock:
        return Text::tr("never used: state %1 has its rules from line %2 on, and the search only finds a state's first "
                  "block")
            .arg(f.state)
            .arg(f.otherLine);
    case Problem::NeverFires:
        return Text::tr("never fires: line %1, above it in the rules of state %2, already reads %3")
            .arg(f.otherLine)
            .arg(f.state)
            .arg(quoted(f.text));
    case Problem::NextNotNumber:
        return f.text.isEmpty()
            ? Text::tr("the next state (positions 11-13) is missing: a run that takes this rule ends with an error")
            : Text::tr("the next state %1 (positions 11-13) is neither DUR nor a number: a run that takes this rule ends "
                 "with an error")
                  .arg(quoted(f.text));
    case Problem::MoveStays:
        return f.text.isEmpty() ? Text::tr("the move (position 9) is missing: the head stays where it is")
                                : Text::tr("the move %1 (position 9) is neither < nor >: the head stays where it is")
                                      .arg(quoted(f.text));
    case Problem::LooksLikeUtf8: {
        const QString what = f.text == "\xef\xbb\xbf"
            ? Text::tr("a UTF-8 byte order mark")
            : Text::tr("UTF-8 for %1").arg(QLatin1Char('"') + QString::fromUtf8(f.text) + QLatin1Char('"'));
        return Text::tr("the bytes %1 at position %2 look like %3: the machine reads the Turkish code page, one byte a "
                  "character, and sees %4")
            .arg(QString::fromLatin1(f.text.toHex(' ').toUpper()))
            .arg(f.position)
            .arg(what, quoted(f.text));
    }
    case Problem::SpacedFields:
        return Text::tr("spaces shift the fields: %1").arg(columns);
    case Problem::StateWidth:
        return Text::tr("the state field is 3 characters wide, but the state here is written in %1 (001 for state 1): %2")
            .arg(f.position)
            .arg(columns);
    case Problem::NextStateWidth:
        return Text::tr("the next state field is 3 characters wide, but the next state here is written in %1, so the rule "
                  "goes to state %2: %3")
            .arg(f.position)
            .arg(f.state)
            .arg(columns);
    case Problem::NextStateMissing:
        return Text::tr("state %1, the next state, has no rules: a run that takes this rule stops there").arg(f.state);
    case Problem::NoStartState:
        return Text::tr("there are no rules for state 1, where every run starts: a run stops at once");
    case Problem::Unreachable:
        return f.otherLine == 0
            ? Text::tr("state %1: no rule leads here").arg(f.state)
            : Text::tr("state %1: no rule leads here from state 1 or a state it reaches, only line %2 of a state "
                       "no run reaches")
                  .arg(f.state)
                  .arg(f.otherLine);
    }
    return QString();
}

void printFinding(const QString &file, const machine::Finding &f)
{
    const QString severity = machine::severityOf(f.problem) == machine::Severity::Error ? Text::tr("error") : Text::tr("note");
    cli::writeLine(stdout, file + QLatin1Char(':') + number(f.line) + QStringLiteral(": ") + severity
                       + QStringLiteral(": ") + findingText(f));
}

} // namespace runner
