#include "output.h"

#include "platform/caretnotation.h"
#include "platform/filename.h"
#include "platform/filewriter.h"

#include "machine/programfile.h"

#include <QCoreApplication>
#include <cstdlib>
#include <unistd.h>

namespace cli {

namespace {

bool isTerminal(FILE *out)
{
    // Asked once and kept, because writeLine() needs the answer for each line.
    static const bool outTerminal = ::isatty(STDOUT_FILENO) == 1;
    static const bool errTerminal = ::isatty(STDERR_FILENO) == 1;
    const int fd = ::fileno(out);
    return fd == STDOUT_FILENO ? outTerminal : fd == STDERR_FILENO ? errTerminal : ::isatty(fd) == 1;
}

[[noreturn]] void outputFailed()
{
    // Nothing more goes to standard output: what it still holds would only
    // fail again when the program exits.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    printError(machine::writeErrorMessage());
    std::fflush(stderr);
    // Output files not yet complete are left as they were before.
    platform::removeTemporaryFiles();
    std::_Exit(WriteFailed);
}

void check(FILE *out)
{
    // A failure of standard error is passed over: outputFailed() writes there itself and would be
    // called again from within.
    if (out == stdout && std::ferror(stdout))
        outputFailed();
}

} // namespace

QString visible(const QString &line)
{
    return platform::caretNotation(platform::displayFileName(line));
}

void writeLine(FILE *out, const QString &line)
{
    // A file name's bytes that are not UTF-8 are shown as \xFC everywhere.
    const QByteArray utf8 = (isTerminal(out) ? visible(line) : platform::displayFileName(line)).toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), out);
    std::fputc('\n', out);
    check(out);
}

void writeText(FILE *out, const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text that ends in a break leaves an empty last part, which would print as a blank line.
    // Empty text prints nothing.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : std::as_const(lines))
        writeLine(out, line);
}

void flushOutput()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        outputFailed();
}

void printError(const QString &message)
{
    writeLine(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + message);
}

int finish(int status)
{
    flushOutput();
    return status;
}

} // namespace cli
