// varnok-run: runs a machine program without a window, as Run at speed 0
// does, and prints the message-box lines and the final tape; or checks a
// program for rules no run can use. `varnok-run --help` explains the
// options, the output and the exit status:
// 0 after "normal sonlanma." (or a check that found nothing), 1 after any
// other stop (or a check that found something), 2 for a usage error, an
// unreadable file, a bad start position or output that could not be
// written, 3 when a rule's next state is not a number, 4 when the trace and
// the machine disagree.

#include "options.h"
#include "report.h"
#include "trace.h"

#include "machine/machine.h"
#include "machine/programcheck.h"
#include "machine/programfile.h"
#include "machine/runcontrol.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace {

int check(const runner::Options &o, const machine::LineSource &program)
{
    const QList<machine::Finding> found = machine::checkProgram(program);
    for (const machine::Finding &f : found)
        runner::printFinding(o.file, f);
    return runner::finishOutput(found.isEmpty() ? 0 : 1);
}

int run(const runner::Options &o, const machine::LineSource &program)
{
    const machine::TapeEnds ends = o.lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop;
    runner::Reporter host(o.position, o.inscription, o.trace);
    machine::Machine m(host, program, ends);
    machine::RunToEnd run(m);
    run.setStepLimit(o.maxSteps);

    // Run at speed 0: the first Step resets, the following ones step.
    try {
        run.begin();
    } catch (const platform::Error &e) {
        host.flushMessages();
        std::fflush(stdout);
        runner::printError(platform::withFullStop(e.message()));
        return runner::finishOutput(2);
    }
    try {
        if (o.trace) {
            runner::traceRun(m, run, program, ends, o.maxSteps, host.stops(),
                             [](const runner::Transition &t) { runner::printLine(stdout, runner::transitionLine(t)); });
        } else {
            run.runFor(-1);
        }
    } catch (const platform::EConvertError &e) {
        host.flushMessages();
        std::fflush(stdout);
        runner::printLine(stderr, platform::withFullStop(e.message()));
        runner::printSummary(m);
        return runner::finishOutput(3);
    } catch (const runner::TraceMismatch &e) {
        std::fflush(stdout);
        runner::printError(QStringLiteral("the trace and the machine disagree at step %1: %2")
                               .arg(e.step)
                               .arg(QString::fromLatin1(e.what())));
        return 4;
    }
    host.flushMessages();
    runner::printSummary(m);
    return runner::finishOutput(host.stops().endsWith(machine::haltedReason()) ? 0 : 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const runner::Options o = runner::parseArguments(app.arguments());
    switch (o.action) {
    case runner::Options::Help:
        std::fputs(runner::helpText().toUtf8().constData(), stdout);
        return 0;
    case runner::Options::Version:
        runner::printLine(stdout, runner::versionText());
        return 0;
    case runner::Options::UsageError:
        runner::printUsageError(o.problem);
        return 2;
    case runner::Options::Run:
    case runner::Options::Check:
        break;
    }

    QByteArray bytes;
    try {
        bytes = o.file == QLatin1String("-") ? machine::readProgramStream(STDIN_FILENO, o.file)
                                             : machine::readProgramFile(o.file);
    } catch (const platform::Error &e) {
        runner::printError(e.message());
        return 2;
    }
    const machine::TextLines program(bytes);
    return o.action == runner::Options::Check ? check(o, program) : run(o, program);
}
