// varnok-run: runs a machine program without a window, as Run at speed 0
// does, and prints the message-box lines and the final tape.
//
//   varnok-run [--position N] [--tape TEXT] [--lite] [--max-steps N] FILE
//
// Exit status: 0 after "normal sonlanma.", 1 after any other stop, 2 for a
// usage error, an unreadable file or a bad start position, 3 when a rule's
// next state is not a number.

#include "machine/machine.h"
#include "machine/programfile.h"
#include "machine/runcontrol.h"

#include "platform/codepage.h"
#include "platform/conversions.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

void printLine(FILE *out, const QString &line)
{
    const QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), out);
    std::fputc('\n', out);
}

// The run's exit status, unless its output fell short (a full disk, a closed
// pipe): then the write error, and the status of a failed run.
int finish(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printLine(stderr, QStringLiteral("varnok-run: ") + machine::writeErrorMessage());
        return 2;
    }
    return status;
}

int usage(const QString &problem)
{
    if (!problem.isEmpty())
        printLine(stderr, QStringLiteral("varnok-run: ") + problem);
    printLine(stderr, QStringLiteral("usage: varnok-run [--position N] [--tape TEXT] [--lite] [--max-steps N] FILE"));
    return 2;
}

// The message box is standard output; there is no view to refresh.
class RunnerHost : public machine::MachineHost {
public:
    QString position = QStringLiteral("0");
    QByteArray inscription;
    QString lastStop;

    QString startPositionText() const override { return position; }
    QByteArray startInscription() const override { return inscription; }
    void appendMessage(const QString &line) override { printLine(stdout, line); }
    void runStarted() override {}
    void machineStopped(const QString &reason) override { lastStop = reason; }
    void tapeChanged() override {}
};

void printSummary(const machine::Machine &m)
{
    printLine(stdout, machine::statusLine(m.headPos(), m.curState()));
    printLine(stdout, QStringLiteral("Adım: %1").arg(m.transitions()));
    int left = m.headPos();
    int right = m.headPos();
    for (int i = 0; i < machine::TapeSize; ++i) {
        if (m.tape()[size_t(i)] != machine::Blank) {
            left = std::min(left, i);
            right = std::max(right, i);
        }
    }
    const QString cells = platform::fromCodePage(m.tape().data() + left, right - left + 1);
    printLine(stdout, QStringLiteral("Bant (%1-%2): %3").arg(left).arg(right).arg(cells));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();

    RunnerHost host;
    machine::TapeEnds ends = machine::TapeEnds::Stop;
    std::optional<quint64> maxSteps;
    QString file;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--position")) {
            if (!value(host.position))
                return usage(QStringLiteral("--position needs a value"));
        } else if (a == QLatin1String("--tape")) {
            if (!value(v))
                return usage(QStringLiteral("--tape needs a value"));
            host.inscription = platform::toCodePage(v);
        } else if (a == QLatin1String("--lite")) {
            ends = machine::TapeEnds::Hold;
        } else if (a == QLatin1String("--max-steps")) {
            bool ok = false;
            const quint64 n = value(v) ? v.toULongLong(&ok) : 0;
            if (!ok)
                return usage(QStringLiteral("--max-steps needs a whole number"));
            maxSteps = n;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage(QString());
            return 0;
        } else if (a.startsWith(QLatin1String("--")) || !file.isEmpty()) {
            return usage(QStringLiteral("unexpected argument '%1'").arg(a));
        } else {
            file = a;
        }
    }
    if (file.isEmpty())
        return usage(QStringLiteral("no program file given"));

    QByteArray bytes;
    try {
        bytes = file == QLatin1String("-") ? machine::readProgramStream(STDIN_FILENO, QStringLiteral("-"))
                                           : machine::readProgramFile(file);
    } catch (const platform::Error &e) {
        printLine(stderr, QStringLiteral("varnok-run: ") + e.message());
        return 2;
    }

    machine::TextLines program(bytes);
    machine::Machine m(host, program, ends);
    machine::RunToEnd run(m);
    run.setStepLimit(maxSteps);

    // Run at speed 0: the first Step resets, the following ones step.
    try {
        run.begin();
    } catch (const platform::Error &e) {
        std::fflush(stdout);
        printLine(stderr, QStringLiteral("varnok-run: ") + platform::withFullStop(e.message()));
        return finish(2);
    }
    try {
        run.runFor(-1);
    } catch (const platform::EConvertError &e) {
        std::fflush(stdout);
        printLine(stderr, platform::withFullStop(e.message()));
        printSummary(m);
        return finish(3);
    }
    printSummary(m);
    return finish(host.lastStop == machine::haltedReason() ? 0 : 1);
}
