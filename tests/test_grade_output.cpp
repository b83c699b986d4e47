// Where varnok-grade's reports go, as a teacher meets it: an output that is
// one of the inputs (or another output) is refused before anything is
// written; a grading interrupted (SIGINT, SIGTERM, SIGKILL, a reader of
// standard output that goes away, a full disk) leaves the previous reports
// byte for byte; a FIFO, a device node made here and a link to the program's
// own standard output are written and kept; --json - streams the JSON.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "support/devicenode.h"
#include "support/fullfilesystem.h"
#include "support/holdrename.h"
#include "support/rawfile.h"

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

enum class Stop { Term, Interrupt, Kill, KillAtRename, LostOutput, FullDisk, TermNamed };
Q_DECLARE_METATYPE(Stop)

namespace {

using rawfile::readRaw;
using rawfile::writeRaw;

QByteArray enc(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QProcessEnvironment english()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

struct Result {
    QByteArray out;
    QString err;
    int status = -1;
};

Result grade(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(english());
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(VARNOK_GRADE_PATH), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError()),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

const QByteArray kCases = "eins\t0\t1\tnormal\t11\t1000\n"
                          "zwei\t0\t11\tnormal\t111\t1000\n";
const QByteArray kRight = "001,1,1,>,001\r\n001,0,1,<,DUR\r\n";
const QByteArray kWrong = "001,1,1,>,001\r\n001,0,2,<,DUR\r\n";

// A folder with the case table, a reference and two programs, and the
// links and second names the refusals try.
bool makeClass(const QString &dir)
{
    return QDir(dir).mkpath(QStringLiteral("s")) && writeRaw(dir + QStringLiteral("/d.tsv"), kCases)
        && writeRaw(dir + QStringLiteral("/ref.vnk"), kRight) && writeRaw(dir + QStringLiteral("/s/ali.vnk"), kRight)
        && writeRaw(dir + QStringLiteral("/s/veli.vnk"), kWrong)
        && ::symlink("d.tsv", enc(dir + QStringLiteral("/link.tsv")).constData()) == 0
        && ::link(enc(dir + QStringLiteral("/s/veli.vnk")).constData(), enc(dir + QStringLiteral("/veli2.vnk")).constData()) == 0;
}

// A counter over 22 binary digits on every case: some four million steps
// a case, so that a grading of 60 cases on one thread takes a few seconds.
const QByteArray kCounter = "001,L,L,>,001\r\n001,0,0,>,001\r\n001,1,1,>,001\r\n001,R,R,<,002\r\n"
                            "002,1,0,<,002\r\n002,0,1,>,001\r\n002,L,L,>,DUR\r\n";

QByteArray slowCases()
{
    QByteArray table;
    for (int i = 0; i < 60; ++i)
        table += "c" + QByteArray::number(i) + "\t0\tL" + QByteArray(22, '0') + "R\tnormal\tx\t2000000000\n";
    return table;
}

} // namespace

class TestGradeOutput : public QObject {
    Q_OBJECT

private slots:
    // An output that is an input or another output, by any name, is
    // refused before anything is written: one line naming both, exit
    // status 2, every file as it was.
    void sameFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("CSV onto the case table") << QStringList{"--csv", "d.tsv", "d.tsv", "s"}
                                                 << "the output --csv d.tsv is the case table d.tsv";
        QTest::newRow("JSON onto a student's file") << QStringList{"--json", "s/ali.vnk", "d.tsv", "s"}
                                                    << "the output --json s/ali.vnk is the program file s/ali.vnk";
        QTest::newRow("JUnit onto a program through a hard link")
            << QStringList{"--junit", "veli2.vnk", "d.tsv", "s"}
            << "the output --junit veli2.vnk is the program file s/veli.vnk";
        QTest::newRow("CSV onto the case table through a symbolic link")
            << QStringList{"--csv", "link.tsv", "d.tsv", "s"} << "the output --csv link.tsv is the case table d.tsv";
        QTest::newRow("JSON onto the reference") << QStringList{"--json", "./ref.vnk", "--reference", "ref.vnk", "d.tsv", "s"}
                                                 << "the output --json ./ref.vnk is the reference program ref.vnk";
        QTest::newRow("two reports into one new file") << QStringList{"--csv", "X", "--json", "X", "d.tsv", "s"}
                                                       << "the output --json X is also the output --csv X";
        QTest::newRow("two reports on standard output") << QStringList{"--csv", "-", "--junit", "-", "d.tsv", "s"}
                                                        << "the output --junit - is also the output --csv -";
    }
    void sameFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(makeClass(dir.path()));
        const QStringList before = entries(dir.path());
        const Result r = grade(dir.path(), args);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QStringLiteral("varnok-grade: ") + message + QLatin1Char('\n'));
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(readRaw(dir.filePath(QStringLiteral("d.tsv"))), kCases);
        QCOMPARE(readRaw(dir.filePath(QStringLiteral("ref.vnk"))), kRight);
        QCOMPARE(readRaw(dir.filePath(QStringLiteral("s/ali.vnk"))), kRight);
        QCOMPARE(readRaw(dir.filePath(QStringLiteral("s/veli.vnk"))), kWrong);
    }

    // The students' pages are written beside the grading, several at once:
    // with room for all of them, each is there whole; on a disk that fills,
    // the grading ends with the page it could not write, the pages written
    // before stay whole, and no temporary file is left in the folder.
    void feedbackPages_data()
    {
        QTest::addColumn<int>("room"); // KiB left on the disk; -1: no limit
        QTest::addColumn<bool>("fails");
        QTest::newRow("room for every page") << -1 << false;
        QTest::newRow("room for some pages") << 24 << true;
        QTest::newRow("a full disk") << 0 << true;
    }
    void feedbackPages()
    {
        QFETCH(int, room);
        QFETCH(bool, fails);
        QTemporaryDir dir;
        FullFileSystem disk;
        const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), 2048);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("s")));
        QVERIFY(writeRaw(dir.filePath(QStringLiteral("d.tsv")), kCases));
        constexpr int Programs = 40;
        for (int i = 0; i < Programs; ++i)
            QVERIFY(writeRaw(dir.filePath(QStringLiteral("s/p%1.vnk").arg(i, 2, 10, QLatin1Char('0'))), i % 2 ? kRight : kCounter));
        if (room >= 0)
            QVERIFY(disk.fill(room * 1024));
        const QString pages = dir.filePath(QStringLiteral("disk/geri"));
        const Result r = grade(dir.path(), {QStringLiteral("--feedback"), pages, QStringLiteral("d.tsv"), QStringLiteral("s")});
        int whole = 0;
        for (const QString &name : entries(pages)) {
            QVERIFY2(name.endsWith(QLatin1String(".html")) && !name.startsWith(u'.'), qPrintable(name));
            QVERIFY2(readRaw(pages + u'/' + name).endsWith("</html>\n"), qPrintable(name));
            ++whole;
        }
        if (fails) {
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.contains(pages + u'/') && r.err.contains(QLatin1String(".html")), qPrintable(r.err));
            QVERIFY(whole < Programs);
            if (room > 0)
                QVERIFY(whole > 0);
        } else {
            QVERIFY2(r.status == 0 || r.status == 1, qPrintable(r.err));
            QCOMPARE(whole, Programs);
        }
    }

    // However a grading ends before it is complete, the reports of the last
    // one stay byte for byte, and no temporary file is left behind (a
    // SIGKILL can leave only a whole hidden one, in the moment of the
    // rename).
    void interrupted_data()
    {
        QTest::addColumn<Stop>("stop");
        QTest::newRow("SIGTERM") << Stop::Term;
        QTest::newRow("SIGINT (Ctrl+C)") << Stop::Interrupt;
        QTest::newRow("SIGKILL at a random moment") << Stop::Kill;
        QTest::newRow("SIGKILL at the rename") << Stop::KillAtRename;
        QTest::newRow("standard output's reader gone") << Stop::LostOutput;
        QTest::newRow("a full disk") << Stop::FullDisk;
        // Where the file system has no unnamed temporary files, the named
        // ones are private while they are filled and go with a SIGTERM.
        QTest::newRow("SIGTERM, no unnamed temporary files") << Stop::TermNamed;
    }
    void interrupted()
    {
        QFETCH(Stop, stop);
        QTemporaryDir dir;
        FullFileSystem disk;
        QString folder = dir.path();
        if (stop == Stop::FullDisk) {
            const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), 256);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            folder = dir.filePath(QStringLiteral("disk"));
        }
        QVERIFY(QDir(folder).mkpath(QStringLiteral("s")));
        QVERIFY(writeRaw(folder + QStringLiteral("/d.tsv"), slowCases()));
        for (int i = 0; i < 3; ++i)
            QVERIFY(writeRaw(folder + QStringLiteral("/s/p%1.vnk").arg(i), kCounter));
        const QMap<QString, QByteArray> old = {
            {QStringLiteral("notlar.csv"), "Program;Points\ns/p0.vnk;100\n"},
            {QStringLiteral("notlar.json"), "{\"programs\": []}\n"},
            {QStringLiteral("notlar.xml"), "<testsuites/>\n"},
        };
        for (auto it = old.begin(); it != old.end(); ++it)
            QVERIFY(writeRaw(folder + u'/' + it.key(), it.value()));
        if (stop == Stop::FullDisk)
            QVERIFY(disk.fill(0));

        QProcess p;
        QProcessEnvironment env = english();
        // The grader's own temporary folder, to see that nothing stays in
        // it either.
        const QString scratch = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(scratch));
        env.insert(QStringLiteral("TMPDIR"), scratch);
        if (stop == Stop::KillAtRename) {
            holdrename::preload(env, QStringLiteral(VARNOK_HOLD_RENAME));
        }
        if (stop == Stop::TermNamed) {
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VARNOK_HOLD_RENAME));
            env.insert(QStringLiteral("VARNOK_NO_UNNAMED_FILES"), QStringLiteral("1"));
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        }
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        // The table's lines go to a file at the rename, where the held
        // rename says "r" on standard output.
        const QStringList args = {QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--csv"),
                                  QStringLiteral("notlar.csv"), QStringLiteral("--json"), QStringLiteral("notlar.json"),
                                  QStringLiteral("--junit"), QStringLiteral("notlar.xml"), QStringLiteral("d.tsv"),
                                  QStringLiteral("s")};
        if (stop == Stop::KillAtRename) {
            // Only a few cases, so that the rename comes soon.
            QVERIFY(writeRaw(folder + QStringLiteral("/d.tsv"), slowCases().left(slowCases().indexOf('\n') + 1)));
        }
        // A standard output whose reader is gone: a pipe with its reading
        // end closed before the grader starts.
        int lost[2] = {-1, -1};
        if (stop == Stop::LostOutput) {
            QCOMPARE(::pipe(lost), 0);
            ::close(lost[0]);
            const int end = lost[1];
            p.setChildProcessModifier([end] { ::dup2(end, STDOUT_FILENO); });
        }
        p.start(QStringLiteral(VARNOK_GRADE_PATH), args);
        QVERIFY(p.waitForStarted(10000));
        if (lost[1] >= 0)
            ::close(lost[1]);
        switch (stop) {
        case Stop::TermNamed: {
            QTest::qWait(500);
            QVERIFY2(p.state() == QProcess::Running, "the grading ended before it could be interrupted");
            // Each report's named temporary file, readable by its owner only.
            int seen = 0;
            for (const QString &name : entries(folder)) {
                if (!name.contains(QStringLiteral(".varnok-")))
                    continue;
                struct stat st {};
                QCOMPARE(::stat(enc(folder + u'/' + name).constData(), &st), 0);
                QCOMPARE(st.st_mode & 07777, mode_t(0600));
                ++seen;
            }
            QCOMPARE(seen, 3);
            QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
            break;
        }
        case Stop::Term:
        case Stop::Interrupt:
        case Stop::Kill:
            QTest::qWait(300 + int(QRandomGenerator::global()->bounded(700)));
            QVERIFY2(p.state() == QProcess::Running, "the grading ended before it could be interrupted");
            QCOMPARE(::kill(pid_t(p.processId()), stop == Stop::Term ? SIGTERM : stop == Stop::Interrupt ? SIGINT : SIGKILL), 0);
            break;
        case Stop::KillAtRename: {
            QByteArray said;
            while (!said.endsWith('r') && p.waitForReadyRead(30000))
                said += p.readAllStandardOutput();
            QVERIFY2(said.endsWith('r'), said.constData());
            QCOMPARE(::kill(pid_t(p.processId()), SIGKILL), 0);
            break;
        }
        case Stop::LostOutput:
        case Stop::FullDisk:
            break;
        }
        QVERIFY(p.waitForFinished(60000));
        if (stop == Stop::LostOutput || stop == Stop::FullDisk) {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 2);
            QVERIFY2(p.readAllStandardError().contains("Stream yazma hatası."), "no word of the failed write");
        } else {
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        }
        for (auto it = old.begin(); it != old.end(); ++it)
            QCOMPARE(readRaw(folder + u'/' + it.key()), it.value());
        QCOMPARE(entries(scratch), QStringList());
        QStringList left = entries(folder);
        for (const QString &name : {QStringLiteral("d.tsv"), QStringLiteral("s"), QStringLiteral("filler"), QStringLiteral("tmp")})
            left.removeOne(name);
        for (auto it = old.begin(); it != old.end(); ++it)
            left.removeOne(it.key());
        if (stop != Stop::Kill && stop != Stop::KillAtRename) {
            QCOMPARE(left, QStringList());
            return;
        }
        for (const QString &name : std::as_const(left))
            QVERIFY2(name.startsWith(QStringLiteral(".notlar.")) && name.contains(QStringLiteral(".varnok-")),
                     qPrintable(name));
    }

    // A report into a FIFO (with a reader), a device node, or the program's
    // own standard output (through a link to /proc/self/fd/1, or "-") is
    // written as it comes, and the node or link stays.
    void places_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("kind");
        for (const char *option : {"--csv", "--json", "--junit"}) {
            for (const char *kind : {"fifo", "null device", "stdout link", "-"})
                QTest::addRow("%s into a %s", option, kind) << option << kind;
        }
    }
    void places()
    {
        QFETCH(QString, option);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(makeClass(dir.path()));
        const QString out = kind == QLatin1String("-") ? kind : dir.filePath(QStringLiteral("cikti"));
        QByteArray received;
        std::thread reader;
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(enc(out).constData(), 0600), 0);
            reader = std::thread([&] {
                const int fd = ::open(enc(out).constData(), O_RDONLY);
                char buffer[4096];
                for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                    received.append(buffer, n);
                ::close(fd);
            });
        } else if (kind == QLatin1String("null device")) {
            if (const QString why = devicenode::make(out, devicenode::Device::Null); !why.isEmpty())
                QSKIP(qPrintable(why));
        } else if (kind == QLatin1String("stdout link")) {
            QCOMPARE(::symlink("/proc/self/fd/1", enc(out).constData()), 0);
        }
        struct stat before {};
        if (out != QLatin1String("-"))
            QCOMPARE(::lstat(enc(out).constData(), &before), 0);
        const Result r = grade(dir.path(), {option, out, QStringLiteral("d.tsv"), QStringLiteral("s")});
        if (reader.joinable())
            reader.join();
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 1);
        if (out != QLatin1String("-")) {
            struct stat after {};
            QCOMPARE(::lstat(enc(out).constData(), &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode, before.st_mode);
        }
        const QByteArray report = kind == QLatin1String("fifo") ? received : r.out;
        if (kind == QLatin1String("null device"))
            return;
        // Standard output, by any name, carries the report in the table's
        // place.
        QVERIFY2(!report.contains("programs passed every case"), report.constData());
        if (option == QLatin1String("--json")) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(report, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            QCOMPARE(doc.object().value(QStringLiteral("programs")).toArray().size(), 2);
        } else if (option == QLatin1String("--junit")) {
            QVERIFY2(report.startsWith("<?xml"), report.constData());
            QVERIFY(report.contains("</testsuites>"));
        } else {
            QVERIFY2(report.contains("s/ali.vnk") && report.contains("s/veli.vnk"), report.constData());
        }
    }

    // Student files as unzip leaves them from a zip made on Turkish Windows
    // (names in windows-1254, not UTF-8) and a name with escape sequences,
    // the report read through a pipe: every file gets its row, its bytes
    // shown as \xFC in the table, CSV and JUnit and given back whole by the
    // JSON string; no control character reaches the pipe; the repeat
    // command, pasted into bash, names the very file; such a name given on
    // the command line is found.
    void fileNames()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("s")));
        QVERIFY(writeRaw(dir.filePath(QStringLiteral("d.tsv")), kCases));
        const QByteArray folder = enc(dir.path()) + "/s/";
        const QByteArray passing = "G\xfcl_\xdcnal.vnk";
        const QByteArray failing = "k\xf6t\xfc.vnk";
        const QByteArray hostile = "\x1b]0;PWNED\x07\x1b[2J x.vnk";
        // Removed by their bytes at the end: QTemporaryDir cannot remove
        // names that are not UTF-8.
        struct Remover {
            QByteArray folder;
            ~Remover()
            {
                for (const QByteArray &name : {QByteArray("G\xfcl_\xdcnal.vnk"), QByteArray("k\xf6t\xfc.vnk"),
                                               QByteArray("\x1b]0;PWNED\x07\x1b[2J x.vnk")})
                    ::unlink((folder + name).constData());
            }
        } remover{folder};
        for (const QByteArray &name : {passing, failing, hostile}) {
            const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            const QByteArray &text = name == passing ? kRight : kWrong;
            QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
            ::close(fd);
        }
        const Result r = grade(dir.path(), {QStringLiteral("--csv"), QStringLiteral("r.csv"), QStringLiteral("--json"),
                                            QStringLiteral("r.json"), QStringLiteral("--junit"), QStringLiteral("r.xml"),
                                            QStringLiteral("d.tsv"), QStringLiteral("s")});
        QCOMPARE(r.status, 1);
        QVERIFY2(!r.out.contains('\x1b') && !r.out.contains('\x07'), r.out.constData());
        QVERIFY2(r.out.contains("\ns/G\\xFCl_\\xDCnal.vnk "), r.out.constData());
        QVERIFY2(r.out.contains("\ns/k\\xF6t\\xFC.vnk "), r.out.constData());
        QVERIFY2(r.out.contains("\ns/^[]0;PWNED^G^[[2J x.vnk "), r.out.constData());
        QVERIFY2(r.out.contains("0 of 3 programs passed") || r.out.contains("1 of 3 programs passed"), r.out.constData());

        const QByteArray csv = readRaw(dir.filePath(QStringLiteral("r.csv")));
        QVERIFY2(csv.contains("\ns/G\\xFCl_\\xDCnal.vnk;"), csv.constData());
        const QByteArray junit = readRaw(dir.filePath(QStringLiteral("r.xml")));
        QVERIFY2(junit.contains("name=\"s/k\\xF6t\\xFC.vnk\""), junit.constData());
        // The JSON string holds each byte that is not UTF-8 as U+DC80 + the
        // byte, as Python's surrogateescape reads it.
        const QJsonArray programs = QJsonDocument::fromJson(readRaw(dir.filePath(QStringLiteral("r.json"))))
                                        .object()
                                        .value(QStringLiteral("programs"))
                                        .toArray();
        QList<QByteArray> files;
        for (const QJsonValue &p : programs) {
            QByteArray bytes;
            for (const QChar c : p.toObject().value(QStringLiteral("file")).toString()) {
                if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
                    bytes += char(c.unicode() - 0xDC00);
                else
                    bytes += QString(c).toUtf8();
            }
            files << bytes;
        }
        std::sort(files.begin(), files.end());
        QList<QByteArray> expected{"s/" + passing, "s/" + failing, "s/" + hostile};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(files, expected);

        // The repeat command of each failure, pasted into bash, reads that
        // file.
        int commands = 0;
        for (const QByteArray &line : r.out.split('\n')) {
            const qsizetype dash = line.indexOf("\xe2\x80\x94 varnok-run ");
            if (dash < 0)
                continue;
            const QByteArray command = line.mid(dash + 4);
            QProcess bash;
            bash.setWorkingDirectory(dir.path());
            bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("varnok-run() { cat -- \"${@: -1}\"; }; ")
                                                                          + QString::fromUtf8(command)});
            QVERIFY(bash.waitForFinished(10000));
            QCOMPARE(bash.exitCode(), 0);
            QCOMPARE(bash.readAllStandardOutput(), kWrong);
            ++commands;
        }
        // Two failing programs, two cases each.
        QCOMPARE(commands, 4);

        // Named on the command line, as bytes, the file is found.
        QProcess named;
        named.setProcessEnvironment(english());
        named.setWorkingDirectory(dir.path());
        named.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("\"$0\" d.tsv $'s/k\\xf6t\\xfc.vnk'"),
                                             QStringLiteral(VARNOK_GRADE_PATH)});
        QVERIFY(named.waitForFinished(30000));
        const QByteArray out = named.readAllStandardOutput();
        QCOMPARE(named.exitCode(), 1);
        QVERIFY2(out.contains("\ns/k\\xF6t\\xFC.vnk "), out.constData());
    }

    // However many jobs are asked for, the grader runs at most twice as
    // many grading threads as it has cores, counted in /proc while it
    // grades.
    void workerCeiling()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("s")));
        QVERIFY(writeRaw(dir.filePath(QStringLiteral("d.tsv")), slowCases()));
        for (int i = 0; i < 40; ++i)
            QVERIFY(writeRaw(dir.filePath(QStringLiteral("s/p%1.vnk").arg(i)), kCounter));
        cpu_set_t set;
        QCOMPARE(sched_getaffinity(0, sizeof set, &set), 0);
        const int cores = CPU_COUNT(&set);
        QProcess p;
        p.setProcessEnvironment(english());
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(VARNOK_GRADE_PATH), {QStringLiteral("-j"), QStringLiteral("1024"), QStringLiteral("d.tsv"),
                                                    QStringLiteral("s")});
        QVERIFY(p.waitForStarted(10000));
        int most = 0;
        for (int i = 0; i < 20 && p.state() == QProcess::Running; ++i) {
            QTest::qWait(50);
            most = std::max<int>(most, int(QDir(QStringLiteral("/proc/%1/task").arg(p.processId())).entryList(
                                                  QDir::Dirs | QDir::NoDotAndDotDot).size()));
        }
        p.kill();
        p.waitForFinished();
        // The main thread and Qt's own beside the workers.
        QVERIFY2(most > 1, "the grader was never seen grading");
        QVERIFY2(most <= 2 * cores + 4, qPrintable(QStringLiteral("%1 threads for %2 cores").arg(most).arg(cores)));
    }
};

QTEST_GUILESS_MAIN(TestGradeOutput)
#include "test_grade_output.moc"
