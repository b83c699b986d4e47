// varnok-grade: runs every student's program on every case of a teacher's
// case table, as varnok-run runs it, in parallel, and reports the verdicts
// as a table on the terminal and, on request, as CSV, JSON and JUnit XML.
// `varnok-grade --help` explains the options, the table and the exit status:
// 0 when every case of every program passed, 1 when some failed, 2 for a
// usage or case-table error or output that could not be written.

#include "gradeclass.h"
#include "options.h"

#include "cli/translation.h"
#include "diagram/translation.h"
#include "platform/filename.h"
#include "platform/filewriter.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <csignal>
#include <malloc.h>
#include <memory>
#include <thread>

int main(int argc, char **argv)
{
    // The allocator held to fixed thresholds and to one memory arena a core:
    // left to themselves, the thresholds rise to the largest block freed so
    // far (the case table's bytes, megabytes) and each of up to eight arenas
    // a core keeps that much free memory as its own, which with 30 workers
    // was half of what a large grading took. Fixed, a block of 1 MiB or more
    // goes back to the system when it is freed, and so does free memory of
    // 512 KiB or more at the top of an arena; workers beyond the cores share
    // arenas. The pictures of --feedback free blocks of megabytes for every
    // page, which would then each be fetched from the system again: with
    // them the allocator keeps its own rule.
    if (!grader::drawsPictures(argc, argv)) {
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 512 * 1024);
        mallopt(M_ARENA_MAX, grader::availableCores() + 1);
    }
    // A reader that has gone (a pipe into head) is a write error, not a
    // signal that ends the grading halfway.
    std::signal(SIGPIPE, SIG_IGN);
    // Interrupted, the grading leaves the previous reports as they were and
    // no temporary file of the new ones.
    platform::removeTemporaryFilesOnSignals();
    // The feedback draws a run's history, which measures text with the
    // font system of a GUI application; it opens no window and needs no
    // display, and Qt's own warnings are none of the user's business.
    std::unique_ptr<QCoreApplication> app;
    if (grader::drawsPictures(argc, argv)) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("varnok-grade"));
    cli::loadTranslation(QStringLiteral("varnok-grade"));
    diagram::loadTranslation();
    // The arguments as bytes: a program file whose name is not valid UTF-8
    // is found by the name it was given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << platform::decodeFileName(argv[i]);
    const grader::Options o = grader::parseArguments(arguments);
    // The pages are Turkish whatever the locale, and so are the reasons in
    // them and the rest of the run with them.
    if (o.action == grader::Options::Grade && grader::turkishPages(o)) {
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        cli::loadTranslation(QStringLiteral("varnok-grade"), turkish);
        diagram::loadTranslation(turkish);
    }
    // The font system reads the machine's fonts the first time a text is
    // measured, tens of milliseconds under a lock at which every worker
    // drawing a page would wait: it is done here, beside the reading of the
    // case table and the program files.
    std::jthread fonts;
    if (o.action == grader::Options::Grade && grader::drawsPictures(argc, argv))
        fonts = std::jthread([] { QFontMetrics(QFont(QStringLiteral("DejaVu Sans"))).height(); });
    switch (o.action) {
    case grader::Options::Help:
        return grader::printHelp();
    case grader::Options::Version:
        return grader::printVersion();
    case grader::Options::UsageError:
        return grader::printUsageError(o.problem);
    case grader::Options::Grade:
        break;
    }
    return grader::gradeClass(o);
}
