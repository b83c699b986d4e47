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
#include "diagram/stategraph.h"
#include "diagram/translation.h"

#include "machine/linesource.h"
#include "machine/programfile.h"

#include "platform/errors.h"

#include "cli/files.h"
#include "cli/output.h"
#include "cli/translation.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

using graph::Text;

// Writes `bytes` whole into the file `path`, on the disk before it returns;
// on failure the file is removed and the reason reported.
int writeFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        cli::printError(Text::tr("cannot write %1: %2").arg(path, cli::reason(errno)));
        return 2;
    }
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        cli::printError(QStringLiteral("%1 (%2: %3)").arg(machine::writeErrorMessage(), path, cli::reason(error)));
        return 2;
    }
    return 0;
}

// Into the output file, or onto standard output through the checked output.
int writeOutput(const QString &output, const QByteArray &bytes, bool binary)
{
    if (output != QLatin1String("-"))
        return writeFile(output, bytes);
    if (binary && ::isatty(STDOUT_FILENO)) {
        cli::printError(Text::tr("will not write a PNG picture to a terminal: give --output FILE"));
        return 2;
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return cli::finish(0);
}

int stateGraph(const graph::Options &o, const machine::LineSource &program)
{
    const QByteArray dot = diagram::dotText(diagram::buildStateGraph(program));
    if (o.format == graph::Options::Dot)
        return writeOutput(o.output, dot, false);
    QString error;
    const bool png = o.format == graph::Options::Png;
    const QByteArray picture = diagram::renderDot(dot, png ? diagram::ImageFormat::Png : diagram::ImageFormat::Svg, &error);
    if (picture.isEmpty()) {
        cli::printError(Text::tr("Graphviz could not draw the graph: %1").arg(error));
        return 2;
    }
    return writeOutput(o.output, picture, png);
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

    const graph::Options o = graph::parseArguments(QCoreApplication::arguments());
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
