// varnok-graph: a program's state graph as DOT, SVG or PNG, or the history
// of a run as PNG or SVG. `varnok-graph --help` explains the options. Exit
// status 0 when the output was written, 2 for a usage error, an unreadable
// file, a graph Graphviz could not draw or output that could not be written.

#include "options.h"
#include "text.h"

#include "diagram/dot.h"
#include "diagram/history.h"
#include "diagram/historypicture.h"
#include "diagram/render.h"
#include "diagram/ruleuse.h"
#include "diagram/stategraph.h"
#include "diagram/translation.h"

#include "machine/linesource.h"
#include "machine/programfile.h"

#include "platform/errors.h"
#include "platform/filename.h"
#include "platform/filewriter.h"

#include "cli/casetable.h"
#include "cli/files.h"
#include "cli/output.h"
#include "cli/translation.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

using graph::Text;

// Writes `bytes` into the file `path` through the file writer: a file is
// replaced whole or left as it was, a device or a FIFO is written as it is.
int writeFile(const QString &path, const QByteArray &bytes)
{
    platform::WriteFailure failure = platform::WriteFailure::None;
    int error = 0;
    if (platform::writeFile(path, bytes, {}, &failure, &error))
        return 0;
    if (failure == platform::WriteFailure::CannotCreate)
        cli::printError(Text::tr("cannot write %1: %2").arg(path, cli::reason(error)));
    else
        cli::printError(QStringLiteral("%1 (%2: %3)").arg(machine::writeErrorMessage(), path, cli::reason(error)));
    return 2;
}

// Into the output file, or onto standard output through the checked output.
int writeOutput(const QString &output, const QByteArray &bytes, bool binary)
{
    if (output != QLatin1String("-"))
        return writeFile(output, bytes);
    if (binary && ::isatty(STDOUT_FILENO)) {
        cli::printError(Text::tr("will not write a PNG or PDF picture to a terminal: give --output FILE"));
        return 2;
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return cli::finish(0);
}

// With --cases or --count-run: how often each rule is taken, in `use`, and
// the caption that says by what. False once a problem is reported.
bool countRuleUse(const graph::Options &o, const machine::LineSource &program, diagram::RuleUse *use,
                  diagram::DotOptions &dotOptions)
{
    if (!o.cases.isEmpty()) {
        try {
            const cli::CaseTable table = cli::parseCaseTable(cli::readFile(o.cases, cli::CaseTableCapacity), o.cases);
            if (!table.errors.isEmpty()) {
                for (const QString &e : table.errors)
                    cli::printError(e);
                return false;
            }
            diagram::CasesTally tally;
            for (const cli::Case &c : table.cases) {
                machine::RunSettings settings;
                settings.position = c.position;
                settings.inscription = c.inscription;
                settings.ends = o.run.lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop;
                settings.stepLimit = c.steps;
                settings.proveLoops = true;
                tally.add(diagram::countRules(program, settings, *use));
            }
            dotOptions.caption = diagram::casesCaption(tally, QFileInfo(o.cases).fileName());
        } catch (const platform::Error &e) {
            cli::printError(platform::withFullStop(e.message()));
            return false;
        }
        dotOptions.use = use;
    } else if (o.countRun) {
        machine::RunSettings settings = o.run.settings();
        // A run that comes back to where it was ends there: its counts are
        // those of the way into its loop and one round of it at least.
        settings.proveLoops = true;
        try {
            dotOptions.caption = diagram::runCaption(diagram::countRules(program, settings, *use));
        } catch (const platform::Error &e) {
            cli::printError(platform::withFullStop(e.message()));
            return false;
        }
        dotOptions.use = use;
    }
    return true;
}

int stateGraph(const graph::Options &o, const machine::LineSource &program)
{
    const diagram::StateGraph states = diagram::buildStateGraph(program);
    diagram::DotOptions dotOptions;
    dotOptions.fullLabels = o.fullLabels;
    dotOptions.topToBottom = o.topToBottom;
    diagram::RuleUse use;
    if (!countRuleUse(o, program, &use, dotOptions))
        return 2;
    const QByteArray dot = diagram::dotText(states, dotOptions);
    if (o.format == graph::Options::Dot)
        return writeOutput(o.output, dot, false);
    if (states.states.size() > graph::MaxPictureStates || states.edges.size() > graph::MaxPictureEdges) {
        cli::printError(Text::tr("the state graph has %1 states and %2 edges, too many for a picture (at most %3 states "
                           "and %4 edges): use --format dot for its DOT text")
                            .arg(states.states.size())
                            .arg(states.edges.size())
                            .arg(graph::MaxPictureStates)
                            .arg(graph::MaxPictureEdges));
        return 2;
    }
    QString error;
    const diagram::ImageFormat format = o.format == graph::Options::Png ? diagram::ImageFormat::Png
        : o.format == graph::Options::Pdf                              ? diagram::ImageFormat::Pdf
                                                                       : diagram::ImageFormat::Svg;
    const QByteArray picture = diagram::renderDot(dot, format, &error, o.dpi);
    if (picture.isEmpty()) {
        // Graphviz's own words are for its developers; the user is told
        // what failed and what still works.
        cli::printError(error == diagram::tooLargeMessage() ? Text::tr("the picture of the state graph would be too large "
                                                                 "to draw: use --format svg or --format dot")
                                                            : Text::tr("Graphviz could not draw the state graph: use "
                                                                 "--format dot for its DOT text"));
        return 2;
    }
    return writeOutput(o.output, picture, format != diagram::ImageFormat::Svg);
}

int history(const graph::Options &o, const machine::LineSource &program)
{
    diagram::HistoryLimits limits;
    limits.maxRows = o.rows;
    machine::RunSettings settings = o.run.settings();
    // A run that comes back to where it was is drawn up to its first round
    // and ends there, instead of filling the step limit with its repeats.
    settings.proveLoops = true;
    diagram::History h;
    try {
        h = diagram::recordHistory(program, settings, limits);
    } catch (const platform::Error &e) {
        cli::printError(platform::withFullStop(e.message()));
        return 2;
    }
    const diagram::HistoryLayout layout = diagram::historyLayout(h, o.cell);
    if (const QString tooLarge = diagram::pictureTooLarge(h, layout, o.format == graph::Options::Svg);
        !tooLarge.isEmpty()) {
        cli::printError(tooLarge);
        return 2;
    }
    if (o.format == graph::Options::Svg)
        return writeOutput(o.output, diagram::historySvg(h, layout), false);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!diagram::drawHistory(h, layout).save(&buffer, "PNG")) {
        cli::printError(Text::tr("the picture could not be made into a PNG"));
        return 2;
    }
    return writeOutput(o.output, png, true);
}

} // namespace

int main(int argc, char **argv)
{
    // The history draws text into an image, which needs the font system of
    // a GUI application; it never opens a window, so it needs no display.
    // Qt's own warnings (a missing XDG_RUNTIME_DIR) are no business of the
    // user; the program reports its own errors.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Interrupted, the program leaves no temporary file of its output.
    platform::removeTemporaryFilesOnSignals();
    std::unique_ptr<QCoreApplication> app;
    if (graph::wantsHistory(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("varnok-graph"));
    cli::loadTranslation(QStringLiteral("varnok-graph"));
    diagram::loadTranslation();

    // The arguments as bytes, so that a file whose name is not valid UTF-8
    // is read and written under that very name.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << platform::decodeFileName(argv[i]);
    const graph::Options o = graph::parseArguments(arguments);
    switch (o.action) {
    case graph::Options::Help:
        return graph::printHelp();
    case graph::Options::Version:
        return graph::printVersion();
    case graph::Options::UsageError:
        return graph::printUsageError(o.problem);
    case graph::Options::Graph:
    case graph::Options::History:
        break;
    }
    // The output must not destroy the program it is drawn from.
    if (o.output != QLatin1String("-") && o.file != QLatin1String("-") && platform::sameFile(o.output, o.file)) {
        cli::printError(Text::tr("the output %1 is the program file %2").arg(o.output, o.file));
        return 2;
    }
    QByteArray bytes;
    try {
        bytes = cli::readProgram(o.file);
    } catch (const platform::Error &e) {
        cli::printError(e.message());
        return 2;
    }
    const machine::TextLines program(bytes);
    return o.action == graph::Options::History ? history(o, program) : stateGraph(o, program);
}
