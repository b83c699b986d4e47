// varnok-graph: a program's state graph as DOT, SVG or PNG, or the history
// of a run as PNG or SVG. `varnok-graph --help` explains the options. Exit
// status 0 when the output was written, 2 for a usage error, an unreadable
// file, a bad start position, a graph Graphviz could not draw or output that
// could not be written.

#include "options.h"

#include "graph/dot.h"
#include "graph/history.h"
#include "graph/historypicture.h"
#include "graph/render.h"
#include "graph/stategraph.h"

#include "machine/linesource.h"
#include "machine/programfile.h"

#include "platform/errors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

void printError(const QString &message)
{
    const QByteArray text = (QStringLiteral("varnok-graph: ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

// Writes `bytes` whole into the output, or reports why it could not.
int writeOutput(const QString &output, const QByteArray &bytes, bool binary)
{
    if (output == QLatin1String("-")) {
        if (binary && isatty(STDOUT_FILENO)) {
            printError(QStringLiteral("will not write a PNG picture to a terminal: give --output FILE"));
            return 2;
        }
        const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        if (written != size_t(bytes.size()) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
            printError(QStringLiteral("Stream yazma hatası. (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
            return 2;
        }
        return 0;
    }
    QFile f(output);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        printError(QStringLiteral("cannot write '%1': %2").arg(output, f.errorString()));
        return 2;
    }
    if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        printError(QStringLiteral("Stream yazma hatası. (%1: %2)").arg(output, f.errorString()));
        f.close();
        f.remove();
        return 2;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        printError(QStringLiteral("Stream yazma hatası. (%1: %2)").arg(output, f.errorString()));
        f.remove();
        return 2;
    }
    return 0;
}

int stateGraph(const graphcli::Options &o, const machine::LineSource &program)
{
    const QByteArray dot = graph::dotText(graph::buildStateGraph(program));
    if (o.format == graphcli::Options::Dot)
        return writeOutput(o.output, dot, false);
    QString error;
    const bool png = o.format == graphcli::Options::Png;
    const QByteArray picture = graph::renderDot(dot, png ? graph::ImageFormat::Png : graph::ImageFormat::Svg, &error);
    if (picture.isEmpty()) {
        printError(QStringLiteral("Graphviz could not draw the graph: %1").arg(error));
        return 2;
    }
    return writeOutput(o.output, picture, png);
}

int history(const graphcli::Options &o, const machine::LineSource &program)
{
    graph::HistoryLimits limits;
    limits.maxRows = o.rows;
    limits.maxSteps = o.maxSteps;
    graph::History h;
    try {
        h = graph::recordHistory(program, o.position, o.inscription,
                                 o.lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop, limits);
    } catch (const platform::Error &e) {
        printError(platform::withFullStop(e.message()));
        return 2;
    }
    const graph::HistoryLayout layout = graph::historyLayout(h, o.cell);
    if (o.format == graphcli::Options::Svg)
        return writeOutput(o.output, graph::historySvg(h, layout), false);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!graph::drawHistory(h, layout).save(&buffer, "PNG")) {
        printError(QStringLiteral("the picture could not be made into a PNG"));
        return 2;
    }
    return writeOutput(o.output, png, true);
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const graphcli::Options o = graphcli::parseArguments(arguments);

    // The history draws text into an image, which needs the font system of
    // a GUI application; it never opens a window, so it needs no display.
    // Qt's own warnings (such as a missing XDG_RUNTIME_DIR) are no business
    // of the picture's user; the program reports its own errors.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    std::unique_ptr<QCoreApplication> app;
    if (o.action == graphcli::Options::History) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    switch (o.action) {
    case graphcli::Options::Help:
        std::fputs(graphcli::helpText().toUtf8().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    case graphcli::Options::Version:
        std::fputs((graphcli::versionText() + QLatin1Char('\n')).toUtf8().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    case graphcli::Options::UsageError: {
        printError(o.problem);
        for (const QString &line : graphcli::usageLines())
            std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 2;
    }
    case graphcli::Options::Graph:
    case graphcli::Options::History:
        break;
    }

    QByteArray bytes;
    try {
        bytes = o.file == QLatin1String("-") ? machine::readProgramStream(STDIN_FILENO, o.file)
                                             : machine::readProgramFile(o.file);
    } catch (const platform::Error &e) {
        printError(e.message());
        return 2;
    }
    const machine::TextLines program(bytes);
    return o.action == graphcli::Options::History ? history(o, program) : stateGraph(o, program);
}
