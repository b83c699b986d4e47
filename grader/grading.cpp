/*
 * Reads program files, runs them on cases and turns what happened into verdicts with a reason. A
 * Program from loadProgram goes through runCase to runOn, whose Outcome judge compares with the
 * case; expectAsReference goes the other way and makes an Outcome the expectation. Each thread
 * keeps its own runner and translated texts, so threads share neither. A Program's problem has to
 * be checked before it is run, because its lines may be null.
 */
#include "grading.h"

#include "files.h"
#include "text.h"

#include "cli/headless.h"

#include "machine/machine.h"
#include "machine/messages.h"
#include "machine/programfile.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/filename.h"

#include <QCryptographicHash>

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace grader {

namespace {

// A text for a shell that names exactly these characters and bytes when it
// is pasted.
QString shellQuoted(const QString &text)
{
    return platform::shellQuoted(text);
}

// The texts of a case's verdict, translated once for each thread that
// judges: a translation is looked up under a lock that every thread shares.
struct Texts {
    QString errorStop = Text::tr("an error stop");
    QString aLoop = Text::tr("a loop");
    QString blank = Text::tr("(blank)");
    QString tape = Text::tr("the tape is %1, expected %2 (the first difference at cell %3)");
    QString limitNoLoop = Text::tr("step limit exceeded: %1 steps without a stop, and no loop proved");
    QString stoppedNotLooped = Text::tr("stopped with %1, expected a loop");
    QString neverStops = Text::tr("never stops: from step μ = %1 on, the machine comes back to the same state, head and "
                                  "tape every λ = %2 steps");
    QString limit = Text::tr("step limit exceeded: %1 steps without a stop");
    QString stopped = Text::tr("stopped with %1, expected %2");
};

// Built at a thread's first call and kept, so a language chosen later does not reach a thread that
// has already judged.
const Texts &texts()
{
    thread_local const Texts t;
    return t;
}

// Stop texts are quoted, kinds of stop are bare words. judge asks only after a stop check failed,
// so the loop and the empty result do not arise there.
QString stopExpected(const Case &c)
{
    switch (c.stop) {
    case StopCheck::Normal:
        return QLatin1Char('"') + machine::haltedReason() + QLatin1Char('"');
    case StopCheck::Error:
        return texts().errorStop;
    case StopCheck::Exact:
        return QLatin1Char('"') + c.stopText + QLatin1Char('"');
    case StopCheck::Loop:
        return texts().aLoop;
    case StopCheck::None:
        break;
    }
    return QString();
}

} // namespace

// A platform::Error does not leave this function; it becomes the problem. When reading fails,
// lines, tables and digest all stay empty.
Program loadProgram(const QString &path)
{
    Program p;
    p.path = path;
    try {
        const QByteArray bytes = readStudentProgram(path);
        bool text = false;
        // Only these four bytes count as blank, so a file of spaces and line breaks is reported as
        // empty, while a single other byte makes it a program.
        for (const char c : bytes) {
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                text = true;
                break;
            }
        }
        if (!text)
            p.problem = Text::tr("the file holds no program: it is empty");
        else
            p.lines = std::make_shared<machine::TextLines>(bytes);
        if (p.lines)
            p.tables = machine::SharedTables::build(*p.lines);
        // Taken for a blank file too, so that two blank files still compare as the same bytes.
        p.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    } catch (const platform::Error &e) {
        p.problem = e.message();
    }
    return p;
}

namespace {

Outcome runOn(const machine::LineSource &program, const std::shared_ptr<const machine::SharedTables> &tables,
              const Case &c, bool proveLoops)
{
    // One machine for every run of the thread: a case costs its run, not a
    // machine, a tape and the program's tables.
    thread_local machine::HeadlessRunner runner;
    cli::RunSettings settings;
    settings.position = c.position;
    settings.inscription = c.inscription;
    settings.stepLimit = c.steps;
    // A run that repeats itself is ended by the proof, not by the step limit.
    settings.proveLoops = proveLoops;
    // Only the used cells come back, which is what a case's expected tape is compared with.
    settings.tape = cli::RunSettings::Tape::Used;
    cli::RunResult r = runner.run(program, settings, tables);
    Outcome o;
    o.stops = std::move(r.stops);
    o.stop = std::move(r.stop);
    if (!r.error.isEmpty()) {
        // A rule whose next state is not a number: the run ends there, as
        // varnok-run ends it, with the error's message.
        o.stop = r.error;
        // Added to the list as well, because judge looks for an exact stop text in `stops`, not in
        // `stop`.
        o.stops << o.stop;
    }
    o.stepLimit = r.stepLimit;
    o.loop = r.loop;
    o.steps = r.steps;
    o.position = r.head;
    o.state = r.state;
    o.tape = std::move(r.tape);
    o.tapeStart = r.tapeFrom;
    return o;
}

} // namespace

Outcome runCase(const machine::LineSource &program, const Case &c, bool proveLoops)
{
    return runOn(program, nullptr, c, proveLoops);
}

// Dereferences the lines, so a program whose problem left them null must not get here.
Outcome runCase(const Program &program, const Case &c, bool proveLoops)
{
    return runOn(*program.lines, program.tables, c, proveLoops);
}

// Looks at the last stop alone: a run that reports "bant aşımı!" and then "normal sonlanma." is no
// error stop.
bool isErrorStop(const Outcome &o)
{
    return !o.stepLimit && !o.loop && o.stop != machine::haltedReason();
}

// When one tape is the beginning of the other, the difference lies just past the shorter one. For
// "abab" against "abba" with `gotStart` 5, `i` is 2 and the cell reported is 7.
QString tapeDifference(const QByteArray &got, qint32 gotStart, const QByteArray &expected)
{
    qsizetype i = 0;
    while (i < got.size() && i < expected.size() && got[i] == expected[i])
        ++i;
    constexpr qsizetype Before = 8;
    constexpr qsizetype After = 24;
    auto cut = [&](const QByteArray &cells) {
        // `i` is never beyond the end of either tape, so the cut stays in range. With `i` at 20 in
        // a tape of 60 cells, cells 12 to 43 are shown with an ellipsis on both sides.
        const qsizetype from = std::max<qsizetype>(0, i - Before);
        const qsizetype to = std::min<qsizetype>(cells.size(), i + After);
        QString shown = platform::fromCodePage(cells.mid(from, to - from));
        if (shown.isEmpty() && cells.isEmpty())
            return texts().blank;
        if (from > 0)
            shown.prepend(QChar(0x2026));
        if (to < cells.size())
            shown.append(QChar(0x2026));
        return shown;
    };
    return texts().tape
        .arg(cut(got), cut(expected))
        .arg(gotStart + i);
}

// The checks run in a fixed order and the first that fails gives the reason. The verdict starts as
// Fail, so a return that does not set it is a failure.
CaseResult judge(const Case &c, Outcome outcome)
{
    CaseResult r;
    r.ran = true;
    r.outcome = std::move(outcome);
    const Outcome &o = r.outcome;
    // Only a proved loop passes here; reaching the step limit proves nothing. The run must
    // therefore have been made with `proveLoops` on.
    if (c.stop == StopCheck::Loop) {
        if (o.loop) {
            r.verdict = Verdict::Pass;
        } else if (o.stepLimit) {
            r.reason = texts().limitNoLoop.arg(c.steps);
        } else {
            r.reason = texts().stoppedNotLooped
                           .arg(QLatin1Char('"') + o.stops.join(QStringLiteral("\", \"")) + QLatin1Char('"'));
        }
        return r;
    }
    // Stands before the stop check, so a case that expects no particular stop still fails when the
    // run loops or reaches its limit.
    if (o.loop) {
        // A proof, not a guess: the run would go on for ever.
        r.reason = texts().neverStops
                       .arg(o.loop->start)
                       .arg(o.loop->length);
        return r;
    }
    if (o.stepLimit) {
        r.reason = texts().limit.arg(c.steps);
        return r;
    }
    bool stopOk = true;
    switch (c.stop) {
    // Loop cases have returned above; the label only completes the switch.
    case StopCheck::None:
    case StopCheck::Loop:
        break;
    case StopCheck::Normal:
        stopOk = o.stop == machine::haltedReason();
        break;
    case StopCheck::Error:
        stopOk = isErrorStop(o);
        break;
    case StopCheck::Exact:
        // A run may stop twice: a halting rule that moves off the tape
        // reports "bant aşımı!" and then "normal sonlanma.".
        stopOk = o.stops.contains(c.stopText);
        break;
    }
    if (!stopOk) {
        r.reason = texts().stopped
                       .arg(QLatin1Char('"') + o.stops.join(QStringLiteral("\", \"")) + QLatin1Char('"'), stopExpected(c));
        return r;
    }
    // Contents alone decide: where the tape starts is not compared, and `tapeStart` serves only to
    // number the differing cell.
    if (c.checkTape && o.tape != c.tape) {
        r.reason = tapeDifference(o.tape, o.tapeStart, c.tape);
        return r;
    }
    r.verdict = Verdict::Pass;
    return r;
}

// At the step limit the case is left untouched. A loop has no final tape, so the tape check is
// switched off.
bool expectAsReference(Case &c, const Outcome &o)
{
    if (o.loop) {
        c.stop = StopCheck::Loop;
        c.stopText.clear();
        c.checkTape = false;
        c.tape.clear();
        return true;
    }
    if (o.stepLimit)
        return false;
    if (o.stop == machine::haltedReason()) {
        c.stop = StopCheck::Normal;
        c.stopText.clear();
    } else {
        // An error stop is expected by its exact text, so a program that stops with another error
        // fails.
        c.stop = StopCheck::Exact;
        c.stopText = o.stop;
    }
    c.checkTape = true;
    c.tape = o.tape;
    return true;
}

QString repeatCommand(const Case &c, const CaseResult &result, const QString &path)
{
    QString command = repeatCommand(c, path);
    // The size of the literal counts its terminating zero: 11 - 1 = 10, the place right after the
    // command's name. The literal must stay the same as the one the other overload begins with.
    if (result.outcome.loop || c.stop == StopCheck::Loop)
        command.insert(qsizetype(sizeof "varnok-run") - 1, QStringLiteral(" --loops"));
    return command;
}

QString repeatCommand(const Case &c, const QString &path)
{
    QString command = QStringLiteral("varnok-run");
    if (c.position != 0)
        command += QStringLiteral(" --position ") + QString::number(c.position);
    if (!c.inscription.isEmpty())
        command += QStringLiteral(" --tape ") + shellQuoted(platform::fromCodePage(c.inscription));
    command += QStringLiteral(" --max-steps ") + QString::number(c.steps);
    // A path such as "-a.vnk" becomes "./-a.vnk", or it would be read as an option.
    command += QLatin1Char(' ') + shellQuoted(path.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + path : path);
    return command;
}

} // namespace grader
