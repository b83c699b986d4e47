// varnok-grade: runs every student's program on every case of a teacher's
// case table, as varnok-run runs it, in parallel, and reports the verdicts
// as a table on the terminal and, on request, as CSV, JSON and JUnit XML.
// `varnok-grade --help` explains the options, the table and the exit status:
// 0 when every case of every program passed, 1 when some failed, 2 for a
// usage or case-table error or output that could not be written.

#include "gradeclass.h"
#include "options.h"

#include "cli/translation.h"
#include "platform/filewriter.h"

#include <QCoreApplication>
#include <csignal>

int main(int argc, char **argv)
{
    // A reader that has gone (a pipe into head) is a write error, not a
    // signal that ends the grading halfway.
    std::signal(SIGPIPE, SIG_IGN);
    // Interrupted, the grading leaves the previous reports as they were and
    // no temporary file of the new ones.
    platform::removeTemporaryFilesOnSignals();
    QCoreApplication app(argc, argv);
    cli::loadTranslation(QStringLiteral("varnok-grade"));
    const grade::Options o = grade::parseArguments(app.arguments());
    switch (o.action) {
    case grade::Options::Help:
        return grade::printHelp();
    case grade::Options::Version:
        return grade::printVersion();
    case grade::Options::UsageError:
        return grade::printUsageError(o.problem);
    case grade::Options::Grade:
        break;
    }
    return grade::gradeClass(o);
}
