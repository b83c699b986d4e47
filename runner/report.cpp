#include "report.h"

#include "cli/output.h"

#include "machine/programfile.h"
#include "machine/runcontrol.h"

#include "platform/codepage.h"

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

QString number(qint64 n)
{
    return QString::number(n);
}

} // namespace

Reporter::Reporter(const QString &position, const QByteArray &inscription, bool holdMessages)
    : m_position(position)
    , m_inscription(inscription)
    , m_hold(holdMessages)
{
}

void Reporter::appendMessage(const QString &line)
{
    if (m_hold)
        m_held << line;
    else
        cli::writeLine(stdout, line);
}

void Reporter::flushMessages()
{
    for (const QString &line : std::as_const(m_held))
        cli::writeLine(stdout, line);
    m_held.clear();
}

void printSummary(const machine::Machine &m)
{
    cli::writeLine(stdout, machine::statusLine(m.headPos(), m.curState()));
    cli::writeLine(stdout, QStringLiteral("Adım: ") + number(qint64(m.transitions())));
    int left = m.headPos();
    int right = m.headPos();
    for (int i = 0; i < machine::TapeSize; ++i) {
        if (m.tape()[size_t(i)] != machine::Blank) {
            left = std::min(left, i);
            right = std::max(right, i);
        }
    }
    const QString cells = platform::fromCodePage(m.tape().data() + left, right - left + 1);
    cli::writeLine(stdout, QStringLiteral("Bant (") + number(left) + QLatin1Char('-') + number(right) + QStringLiteral("): ") + cells);
}

QString transitionLine(const Transition &t)
{
    static const QString moves[] = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("stay")};
    QString next;
    switch (t.next) {
    case Transition::Go:
        next = number(t.nextState);
        break;
    case Transition::Halt:
        next = QStringLiteral("DUR");
        break;
    case Transition::NotANumber:
        next = quoted(t.nextField) + QStringLiteral(" (not a number)");
        break;
    }
    return QStringLiteral("step ") + number(qint64(t.step)) + QStringLiteral(": state ") + number(t.state)
        + QStringLiteral(", position ") + number(t.position) + QStringLiteral(", read ") + symbol(t.read)
        + QStringLiteral(", write ") + symbol(t.written) + QStringLiteral(", move ") + moves[t.move]
        + QStringLiteral(", next ") + next + QStringLiteral(", line ") + number(t.line);
}

QString findingText(const machine::Finding &f)
{
    using machine::Problem;
    switch (f.problem) {
    case Problem::SearchEnds:
        return QStringLiteral("the search for a state's rules ends here, at the first line without a state "
                              "number: no rule below it is ever used");
    case Problem::BelowSearchEnd:
        return QStringLiteral("never used: it lies below line ") + number(f.otherLine)
            + QStringLiteral(", where the search for a state's rules ends");
    case Problem::StateNotNumber:
        return QStringLiteral("the state field ") + quoted(f.text)
            + QStringLiteral(" (positions 1-3) is not a number, so this line is no rule");
    case Problem::StateMinusOne:
        return QStringLiteral("the state field ") + quoted(f.text)
            + QStringLiteral(" (positions 1-3) reads -1, which the search takes for a line without a state number");
    case Problem::SecondBlock:
        return QStringLiteral("never used: state ") + number(f.state) + QStringLiteral(" has its rules from line ")
            + number(f.otherLine) + QStringLiteral(" on, and the search only finds a state's first block");
    case Problem::NeverFires:
        return QStringLiteral("never fires: line ") + number(f.otherLine) + QStringLiteral(", above it in the rules of state ")
            + number(f.state) + QStringLiteral(", already reads ") + quoted(f.text);
    case Problem::NextNotNumber:
        return (f.text.isEmpty() ? QStringLiteral("the next state (positions 11-13) is missing")
                                 : QStringLiteral("the next state ") + quoted(f.text)
                         + QStringLiteral(" (positions 11-13) is neither DUR nor a number"))
            + QStringLiteral(": a run that takes this rule ends with an error");
    case Problem::MoveStays:
        return (f.text.isEmpty() ? QStringLiteral("the move (position 9) is missing")
                                 : QStringLiteral("the move ") + quoted(f.text)
                         + QStringLiteral(" (position 9) is neither < nor >"))
            + QStringLiteral(": the head stays where it is");
    case Problem::LooksLikeUtf8: {
        const QString what = f.text == "\xef\xbb\xbf" ? QStringLiteral("a UTF-8 byte order mark")
                                                    : QStringLiteral("UTF-8 for \"") + QString::fromUtf8(f.text) + QLatin1Char('"');
        return QStringLiteral("the bytes ") + QString::fromLatin1(f.text.toHex(' ').toUpper())
            + QStringLiteral(" at position ") + number(f.position) + QStringLiteral(" look like ") + what
            + QStringLiteral(": the machine reads the Turkish code page, one byte a character, and sees ")
            + quoted(f.text);
    }
    }
    return QString();
}

void printFinding(const QString &file, const machine::Finding &f)
{
    cli::writeLine(stdout, file + QLatin1Char(':') + number(f.line) + QStringLiteral(": ") + findingText(f));
}

} // namespace runner
