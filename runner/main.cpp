// varnok-run: runs a machine program without a window, as Run at speed 0
// does, and prints the message-box lines and the final tape; or checks a
// program for rules no run can use. `varnok-run --help` explains the
// options, the output and the exit status:
// 0 after "normal sonlanma." (or a check that found no error), 1 after any
// other stop (or a check that found an error), 2 for a usage error, an
// unreadable file, a bad start position or output that could not be
// written, 3 when a rule's next state is not a number. 4 is not used (it
// once meant that the trace and the machine disagreed; the trace is now the
// machine's own). 5 when --loops proved that the run never stops.

#include "options.h"
#include "report.h"

#include "machine/machine.h"
#include "machine/programcheck.h"
#include "machine/programfile.h"
#include "machine/runcontrol.h"

#include "platform/errors.h"
#include "platform/filename.h"

#include "cli/files.h"
#include "cli/headless.h"
#include "cli/output.h"
#include "cli/translation.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Checks each file in turn; the worst outcome decides the exit status (an
// unreadable file 2, an error 1; notes leave it 0).
int check(const runner::Options &o)
{
    int status = 0;
    for (const QString &file : o.files) {
        QByteArray bytes;
        try {
            bytes = cli::readProgram(file);
        } catch (const platform::Error &e) {
            cli::flushOutput();
            cli::printError(e.message());
            status = 2;
            continue;
        }
        for (const machine::Finding &f : machine::checkProgram(machine::TextLines(bytes))) {
            runner::printFinding(file, f);
            if (machine::severityOf(f.problem) == machine::Severity::Error)
                status = std::max(status, 1);
        }
    }
    return cli::finish(status);
}

// Run at speed 0. The message box's lines are printed as they come; with the
// trace they wait, so that they follow it.
int run(const runner::Options &o, const machine::LineSource &program)
{
    cli::RunSettings settings = o.run.settings();
    runner::TracePrinter trace;
    QStringList held;
    if (o.trace) {
        settings.observer = &trace;
        settings.message = [&held](const QString &line) { held << line; };
    } else {
        settings.message = [](const QString &line) { cli::writeLine(stdout, line); };
    }
    settings.proveLoops = o.loops;
    // The position was checked with the options, so the reset succeeds.
    const cli::RunResult r = cli::runHeadless(program, settings);
    for (const QString &line : std::as_const(held))
        cli::writeLine(stdout, line);
    if (!r.error.isEmpty()) {
        cli::flushOutput();
        cli::writeLine(stderr, r.error);
        runner::printSummary(r);
        return cli::finish(3);
    }
    runner::printSummary(r);
    if (r.loop) {
        cli::writeLine(stdout, QStringLiteral("Döngü başlangıcı: ") + QString::number(r.loop->start));
        cli::writeLine(stdout, QStringLiteral("Döngü uzunluğu: ") + QString::number(r.loop->length));
        return cli::finish(5);
    }
    return cli::finish(r.stops.endsWith(machine::haltedReason()) ? 0 : 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    cli::loadTranslation(QStringLiteral("varnok-run"));
    // The arguments as bytes: a program whose name is not valid UTF-8 is
    // found by the name it was given (QCoreApplication::arguments() would
    // turn each such byte into U+FFFD).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << platform::decodeFileName(argv[i]);
    const runner::Options o = runner::parseArguments(arguments);
    switch (o.action) {
    case runner::Options::Help:
        return runner::printHelp();
    case runner::Options::Version:
        return runner::printVersion();
    case runner::Options::UsageError:
        return runner::printUsageError(o.problem);
    case runner::Options::Run:
    case runner::Options::Check:
        break;
    }

    if (o.action == runner::Options::Check)
        return check(o);
    QByteArray bytes;
    try {
        bytes = cli::readProgram(o.files.first());
    } catch (const platform::Error &e) {
        cli::printError(e.message());
        return 2;
    }
    return run(o, machine::TextLines(bytes));
}
