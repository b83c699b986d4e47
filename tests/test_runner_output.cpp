// varnok-run notices at once that its output is lost: a trace of a program
// that never halts, into a pipe whose reader has gone while SIGPIPE is
// ignored (as under systemd and many supervisors), or into a full device, ends
// at the first failed write with "Stream yazma hatası." and exit status 2,
// said once, instead of running for ever.

#include <QtTest>

#include "support/devicenode.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

enum class Output { ReaderGone, DevFull };
Q_DECLARE_METATYPE(Output)

class TestRunnerOutput : public QObject {
    Q_OBJECT

private slots:
    void lostOutputEndsTheRun_data()
    {
        QTest::addColumn<Output>("output");
        QTest::newRow("pipe without a reader, SIGPIPE ignored") << Output::ReaderGone;
        QTest::newRow("a full device") << Output::DevFull;
    }
    void lostOutputEndsTheRun()
    {
        QFETCH(Output, output);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("loop.vnk"));
        QFile program(path);
        QVERIFY(program.open(QIODevice::WriteOnly));
        // Back and forth between two cells for ever.
        program.write("001,0,0,>,002\r\n002,0,0,<,001\r\n");
        program.close();

        int out = -1;
        if (output == Output::ReaderGone) {
            int fds[2];
            QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
            ::close(fds[0]);
            out = fds[1];
        } else {
            // A full device of the test's own, never the system's.
            const QString full = dir.filePath(QStringLiteral("full"));
            const QString why = devicenode::make(full, devicenode::Device::Full);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            out = ::open(QFile::encodeName(full).constData(), O_WRONLY | O_CLOEXEC);
            QVERIFY(out >= 0);
        }
        int err[2];
        QCOMPARE(::pipe2(err, O_CLOEXEC), 0);
        const QByteArray file = QFile::encodeName(path);
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // An ignored SIGPIPE stays ignored across exec.
            ::signal(SIGPIPE, SIG_IGN);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::execl(VARNOK_RUN_PATH, "varnok-run", "--trace", file.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(out);
        ::close(err[1]);

        // A run that stops at the first failure ends in a moment; one that
        // goes on is ended here.
        int status = 0;
        QElapsedTimer waited;
        waited.start();
        pid_t done = 0;
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && waited.elapsed() < 10000)
            QThread::msleep(5);
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        QByteArray stderrText;
        char buffer[4096];
        for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
            stderrText.append(buffer, n);
        ::close(err[0]);
        QVERIFY2(done == pid, "the run went on writing into lost output");
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 2);
        QCOMPARE(QString::fromUtf8(stderrText), QStringLiteral("varnok-run: Stream yazma hatası.\n"));
    }
};

QTEST_GUILESS_MAIN(TestRunnerOutput)
#include "test_runner_output.moc"
