// Both editions as a blind student hears them: the real screen reader
// (Orca, speaking through speech-dispatcher and espeak-ng) on a private
// Xvfb, with private session and accessibility buses, a private home and
// Orca settings folder, and what Orca sends to speech read from its debug
// log. Keys are pressed as the student presses them (xdotool), Orca's own
// keys included: the caret's line in the program editor, the fields' names
// and whole values on Tab, a word query at the end of Hız (ms), the stop
// report of a run started by F9 from the message box, F8 twice, each
// control's role and state by flat review's object key, a click on Yürü
// through flat review, the program's and the message box's lines each a
// line of flat review, and the tape cells read through flat review.
// Leaving a field by Tab or shift+Tab is never heard as its text being
// unselected. Where a bus cannot start, the test skips with the reason.

#include <QtTest>

#include "support/sessionbus.h"
#include "support/xvfb.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A program that writes 1 three times, moving right, and stops.
const QString kThreeOnes = QStringLiteral("001,0,1,>,002\n002,0,1,>,003\n003,0,1,>,dur");

// How long Orca may take to say something on a loaded machine.
constexpr int kHearMs = 60000;

// What Orca has sent to speech, read from its debug log as it is written.
// Orca writes the log through a buffer that a file fills in blocks of
// kilobytes, so that its last words could wait in it for good; written to
// a terminal, the log comes line by line. So the log is a pseudo-terminal
// of the test's own, in raw mode, read from its other end.
class SpeechLog {
public:
    SpeechLog()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_path = QString::fromLocal8Bit(ptsname(m_master));
        // Held open here too, so that the terminal stays while Orca opens
        // and closes its end.
        m_slave = open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios raw{};
        if (m_slave >= 0 && tcgetattr(m_slave, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(m_slave, TCSANOW, &raw);
        }
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        // Read whenever Orca writes, so that it never waits on a full
        // terminal while the test waits for it.
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { read(); });
    }
    ~SpeechLog()
    {
        m_notifier.reset();
        if (m_slave >= 0)
            close(m_slave);
        if (m_master >= 0)
            close(m_master);
    }
    SpeechLog(const SpeechLog &) = delete;
    SpeechLog &operator=(const SpeechLog &) = delete;

    // Keeps a copy of the whole log in `path`, for a look after a failure.
    void copyTo(const QString &path)
    {
        m_copy.setFileName(path);
        m_copy.open(QIODevice::WriteOnly);
    }

    // Where Orca writes its log; empty when no terminal could be made.
    QString path() const { return m_path; }

    // The utterances so far.
    const QStringList &heard()
    {
        read();
        return m_heard;
    }

    // The number heard so far: a mark to wait from.
    qsizetype mark() { return heard().size(); }

    // Waits until an utterance heard after `from` satisfies `match`;
    // returns its index, or -1 when none came in `ms`.
    qsizetype waitFor(qsizetype from, const std::function<bool(const QString &)> &match, int ms = kHearMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            read();
            for (qsizetype i = from; i < m_heard.size(); ++i)
                if (match(m_heard[i]))
                    return i;
            if (clock.elapsed() > ms)
                return -1;
            QTest::qWait(50);
        }
    }

    qsizetype waitForText(qsizetype from, const QString &part, int ms = kHearMs)
    {
        return waitFor(from, [&](const QString &said) { return said.contains(part); }, ms);
    }

    // Waits until Orca has written nothing for a while (or `ms` have
    // passed): a student presses the next key when the reader is done with
    // the last one, and a reader pressed while it is still busy with one
    // can lose its way.
    void settle(int quietMs = 250, int ms = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer quiet;
        quiet.start();
        while (clock.elapsed() < ms && quiet.elapsed() < quietMs) {
            QTest::qWait(50);
            if (read() > 0)
                quiet.restart();
        }
    }

    QStringList since(qsizetype from)
    {
        read();
        return m_heard.mid(from);
    }

private:
    // Takes in what Orca has written since; returns how many bytes.
    qint64 read()
    {
        qint64 got = 0;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_partial.append(buffer, n);
            if (m_copy.isOpen())
                m_copy.write(buffer, n);
            got += n;
        }
        static const QRegularExpression said(QStringLiteral("SPEECH OUTPUT: '(.*)'\\s*(\\[?\\{.*\\}\\]?)?\\s*$"));
        qsizetype newline;
        while ((newline = m_partial.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_partial.left(newline)).remove(u'\r');
            m_partial.remove(0, newline + 1);
            const QRegularExpressionMatch match = said.match(line);
            if (match.hasMatch())
                m_heard << match.captured(1).trimmed();
        }
        return got;
    }

    QFile m_copy;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QByteArray m_partial;
    QStringList m_heard;
};

// Presses keys on the private X server as a user does, to the window that
// has the keyboard, each when the reader is done with the one before.
bool press(SpeechLog &log, const QStringList &keys)
{
    for (const QString &key : keys) {
        log.settle();
        if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}) != 0)
            return false;
    }
    return true;
}

bool type(SpeechLog &log, const QString &text)
{
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && !press(log, {QStringLiteral("Return")}))
            return false;
        log.settle();
        if (QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), lines[i]})
            != 0)
            return false;
    }
    return true;
}

QString describe(const QStringList &heard)
{
    return QStringLiteral("heard: ") + heard.join(QStringLiteral(" | ")).right(4000);
}

} // namespace

class TestOrca : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    SessionBus m_bus;
    QString m_noBus;
    QProcessEnvironment m_env;

    // One edition and the screen reader reading it.
    struct Session {
        QProcess orca;
        QProcess program;
        std::unique_ptr<SpeechLog> log;
        ~Session()
        {
            for (QProcess *process : {&program, &orca}) {
                if (process->state() == QProcess::NotRunning)
                    continue;
                process->terminate();
                if (!process->waitForFinished(10000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
    };

    // Starts Orca, waits until it speaks, then starts the program and waits
    // until Orca speaks its first field. False when the test has been
    // skipped or has failed.
    bool start(Session &session, const QString &edition)
    {
        if (!xvfb::noDisplay().isEmpty()) {
            QTest::qSkip(qPrintable(xvfb::noDisplay()), __FILE__, __LINE__);
            return false;
        }
        if (!m_noBus.isEmpty()) {
            QTest::qSkip(qPrintable(m_noBus), __FILE__, __LINE__);
            return false;
        }
        const QString folder = m_dir.filePath(edition);
        QDir(folder).mkpath(QStringLiteral("orca"));
        session.log = std::make_unique<SpeechLog>();
        const QString logPath = session.log->path();
        session.log->copyTo(folder + QStringLiteral("/orca-debug.log"));
        if (logPath.isEmpty()) {
            QTest::qFail("no pseudo-terminal for Orca's log", __FILE__, __LINE__);
            return false;
        }
        // The speech server Orca starts keeps its socket in the runtime
        // folder: one of its own for each session, and it leaves soon after
        // Orca (its Timeout).
        QDir(folder).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(folder + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment orcaEnv = m_env;
        orcaEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
        session.orca.setProcessEnvironment(orcaEnv);
        session.orca.setProcessChannelMode(QProcess::MergedChannels);
        session.orca.setStandardOutputFile(folder + QStringLiteral("/orca-output.txt"));
        // Orca refuses to start while another process named orca runs for
        // the user, and other test runs (or the user's own reader) may have
        // one: in a process namespace of its own it sees none of them, and
        // it goes when the test ends it.
        const QString orca = QStandardPaths::findExecutable(QStringLiteral("orca"));
        if (orca.isEmpty()) {
            QTest::qFail("orca is not installed (scripts/setup installs it)", __FILE__, __LINE__);
            return false;
        }
        const QStringList orcaArguments{orca, QStringLiteral("--user-prefs"), folder + QStringLiteral("/orca"),
                                        QStringLiteral("--debug-file"), logPath};
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--fork"), QStringLiteral("--pid"),
                                                          QStringLiteral("--mount-proc"), QStringLiteral("true")})
            == 0)
            session.orca.start(QStringLiteral("unshare"), QStringList{QStringLiteral("--fork"), QStringLiteral("--pid"),
                                                                      QStringLiteral("--mount-proc"),
                                                                      QStringLiteral("--kill-child")}
                                                              + orcaArguments);
        else
            session.orca.start(orcaArguments.first(), orcaArguments.mid(1));
        if (!session.orca.waitForStarted(20000)) {
            QTest::qFail("orca does not start", __FILE__, __LINE__);
            return false;
        }
        if (session.log->waitForText(0, QStringLiteral("Screen reader on")) < 0) {
            QFile output(folder + QStringLiteral("/orca-output.txt"));
            output.open(QIODevice::ReadOnly);
            const QByteArray said = output.readAll();
            if (said.contains("accessibility bus")) {
                QTest::qSkip(qPrintable(QStringLiteral("the accessibility bus does not start: ")
                                        + QString::fromLocal8Bit(said.left(500))),
                             __FILE__, __LINE__);
                return false;
            }
            QTest::qFail(qPrintable(QStringLiteral("Orca does not speak: ") + QString::fromLocal8Bit(said.left(2000))),
                         __FILE__, __LINE__);
            return false;
        }
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        session.program.setProcessEnvironment(env);
        session.program.setProcessChannelMode(QProcess::ForwardedChannels);
        const qsizetype before = session.log->mark();
        session.program.start(edition == QLatin1String("Varnok") ? QStringLiteral(VARNOK_PATH)
                                                                 : QStringLiteral(VARNOK_LITE_PATH),
                              {});
        if (!session.program.waitForStarted(20000)) {
            QTest::qFail("the program does not start", __FILE__, __LINE__);
            return false;
        }
        // The window appears.
        if (session.log->waitForText(before, QStringLiteral("Varnok frame")) < 0) {
            QTest::qFail(qPrintable(describe(session.log->since(before))), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString why = xvfb::start();
        if (!why.isEmpty()) {
            xvfb::detail::g_noDisplay = why;
            return;
        }
        // The buses, the reader, its speech server and the program keep
        // their sockets, settings and caches here, apart from everything
        // else on the machine. Speech goes to ALSA's null device: Orca's
        // log is what is heard.
        for (const char *dir : {"runtime", "home", "config/speech-dispatcher", "cache", "data"})
            QDir(m_dir.path()).mkpath(QLatin1String(dir));
        QFile::setPermissions(m_dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile speechd(m_dir.filePath("config/speech-dispatcher/speechd.conf"));
        QVERIFY(speechd.open(QIODevice::WriteOnly));
        speechd.write("AudioOutputMethod \"alsa\"\n"
                      "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                      "DefaultModule espeak-ng\n"
                      "Timeout 2\n");
        speechd.close();
        QFile alsa(m_dir.filePath("home/.asoundrc"));
        QVERIFY(alsa.open(QIODevice::WriteOnly));
        alsa.write("pcm.!default { type null }\n");
        alsa.close();
        qputenv("XDG_RUNTIME_DIR", m_dir.filePath("runtime").toLocal8Bit());
        qputenv("HOME", m_dir.filePath("home").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
        // Orca's own words in one language, whatever the machine's locale.
        qputenv("LANG", "C.UTF-8");
        qunsetenv("LANGUAGE");
        qunsetenv("AT_SPI_BUS_ADDRESS");
        m_noBus = m_bus.start();
        if (m_noBus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toLocal8Bit());
        m_env = QProcessEnvironment::systemEnvironment();
    }

    // After a failure the folder stays, with Orca's whole log and output
    // for each edition, and its path is printed.
    void cleanup()
    {
        if (QTest::currentTestFailed() || qEnvironmentVariableIsSet("VARNOK_KEEP_ORCA_LOG")) {
            m_dir.setAutoRemove(false);
            qInfo("Orca's logs are kept in %s", qPrintable(m_dir.path()));
        }
    }

    void cleanupTestCase()
    {
        m_bus.stop();
        xvfb::stop();
    }

    void student_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::newRow("Varnok") << "Varnok";
        QTest::newRow("VarnokLite") << "VarnokLite";
    }

    // The README's first task, heard.
    void student()
    {
        QFETCH(QString, edition);
        Session session;
        if (!start(session, edition))
            return;
        SpeechLog &log = *session.log;
        // Waits for an utterance after `from`, or fails with what was heard.
#define HEAR(from, part)                                                                                           \
    QVERIFY2(log.waitForText(from, part) >= 0, qPrintable(QStringLiteral("no \"") + (part) + "\"; "                \
                                                          + describe(log.since(from))))
        // Leaving a field whose text was selected drops the selection; the
        // reader says nothing of it, only the control the focus goes to.
        const QString unselected = QStringLiteral("Text unselected.");
#define LEFT_QUIETLY(from)                                                                                         \
    QVERIFY2(!log.since(from).contains(unselected), qPrintable(describe(log.since(from))))
        // A value is heard whole where Orca presents the field that Tab
        // entered, its text all selected: "100 selected.", never "10
        // selected."; and once: not first on its own and "selected", before
        // the field is presented with it.
        auto whole = [&](qsizetype from, const QString &value) {
            const QRegularExpression said(QStringLiteral("^%1 selected\\.$").arg(QRegularExpression::escape(value)));
            if (log.waitFor(from, [&](const QString &utterance) { return said.match(utterance).hasMatch(); }) < 0)
                return false;
            const QStringList heard = log.since(from);
            return !heard.contains(value) && !heard.contains(QStringLiteral("selected"));
        };

        // The program typed into Program kodu.
        qsizetype from = log.mark();
        QVERIFY(press(log, {QStringLiteral("Tab")}));
        HEAR(from, QStringLiteral("Program kodu"));
        QVERIFY(press(log, {QStringLiteral("ctrl+a")}));
        QVERIFY(type(log, kThreeOnes));
        // The caret's line is read as the caret moves up and down the
        // program.
        for (const auto &[key, line] : {std::pair{"Up", "002,0,1,>,003"}, std::pair{"Up", "001,0,1,>,002"},
                                        std::pair{"Down", "002,0,1,>,003"}}) {
            from = log.mark();
            QVERIFY(press(log, {QLatin1String(key)}));
            QVERIFY2(log.waitFor(from, [&](const QString &said) { return said == QLatin1String(line); }) >= 0,
                     qPrintable(QStringLiteral("%1: no \"%2\"; ").arg(key, line) + describe(log.since(from))));
        }

        // Hız (ms) by name and whole value; then the word at the end of its
        // text asked for, as Orca asks when the caret gets there by words,
        // which must leave the program answering.
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("Tab")}));
        HEAR(from, QStringLiteral("Hız (ms)"));
        QVERIFY2(whole(from, QStringLiteral("100")), qPrintable(describe(log.since(from))));
        QVERIFY(press(log, {QStringLiteral("End"), QStringLiteral("ctrl+Left"), QStringLiteral("ctrl+Right")}));
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("F5")}));
        HEAR(from, QStringLiteral("Konum 0, durum 1. Hücre 0 ile 10 arası"));

        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("Tab")}));
        HEAR(from, QStringLiteral("İlk konum"));
        QVERIFY2(whole(from, QStringLiteral("0")), qPrintable(describe(log.since(from))));
        // An empty field is heard by its name too; the selected "0" left
        // behind is not heard as unselected.
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("Tab")}));
        HEAR(from, QStringLiteral("İlk bant text."));
        LEFT_QUIETLY(from);
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("Tab")}));
        HEAR(from, QStringLiteral("Mesaj kutusu"));

        // F9 from the message box: the run's stop report is spoken.
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("F9")}));
        HEAR(from, QStringLiteral("Program sonlandı: normal sonlanma. Konum 3, durum 3."));

        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("Tab"), QStringLiteral("Tab")}));
        HEAR(from, QStringLiteral("Program adı"));
        QVERIFY2(whole(from, QStringLiteral("isimsiz.vnk")), qPrintable(describe(log.since(from))));
        LEFT_QUIETLY(from);

        // F8 twice: a new run, and one step; each spoken.
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("F8")}));
        HEAR(from, QStringLiteral("Program çalıştırıldı. Konum 0, durum 1."));
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("F8")}));
        HEAR(from, QStringLiteral("Durum 1, okunan 0, yazılan 1, sağa, sonraki durum 2. Konum 1."));

        // What flat review's object key (Orca+KP_5) says of a control, the
        // line of the screen it is on found by how the line starts, and the
        // control reached by moving on by items from the one before on that
        // line (or from the line's start). Flat review reads a line by the
        // names and texts of the controls on it; the role and state of one
        // are what its object key says. Here the run is paused: Kır cannot
        // be used, Durdur can. The reduced edition's file and power buttons
        // do nothing, and are heard so.
        struct Look {
            QString line;
            int right;
            QString said;
            bool done = false;
        };
        const bool reduced = edition == QLatin1String("VarnokLite");
        const QString inert = reduced ? QStringLiteral(" grayed.") : QStringLiteral(".");
        QList<Look> looks{
            {QStringLiteral("isimsiz.vnk"), 0, QStringLiteral("Program adı text.")},
            {QStringLiteral("isimsiz.vnk"), 1, QStringLiteral("Yükle push button") + inert},
            {QStringLiteral("isimsiz.vnk"), 3, QStringLiteral("Güç push button") + inert},
            {QStringLiteral("002,0,1,>,003 "), 1, QStringLiteral("Yürü push button.")},
            {QStringLiteral("Kır"), 0, QStringLiteral("Kır push button grayed.")},
            {QStringLiteral("Durdur"), 0, QStringLiteral("Durdur push button.")},
            {QStringLiteral("100 "), 0, QStringLiteral("Hız (ms) text.")},
            {QStringLiteral("100 "), 1, QStringLiteral("Hız (ms) ayarı 100 spin button.")},
            {QStringLiteral("Hücre 0: "), 0, QStringLiteral("Hücre 0: 1 label.")},
        };
        QStringList misheard;
        // Each look not yet done on the line just heard, in order.
        auto look = [&](const QString &line) {
            for (Look &one : looks) {
                if (one.done || !line.startsWith(one.line))
                    continue;
                one.done = true;
                for (int item = 0; item < one.right; ++item)
                    if (!press(log, {QStringLiteral("KP_Right")}))
                        return;
                const qsizetype at = log.mark();
                if (!press(log, {QStringLiteral("Insert+KP_Begin")}))
                    return;
                if (log.waitFor(at, [&](const QString &said) { return said == one.said; }, 10000) < 0)
                    misheard << one.said + QStringLiteral(" -- ") + describe(log.since(at));
            }
        };
        // Flat review from the focus down to the line that `is` the one
        // sought, each control of the looks told on the way; the lines
        // heard, in order, in `lines`.
        QStringList lines;
        auto reviewDownTo = [&](const std::function<bool(const QString &)> &is) -> qsizetype {
            lines.clear();
            from = log.mark();
            if (!press(log, {QStringLiteral("KP_Up")}))
                return -1;
            for (int line = 0; line < 30; ++line) {
                const qsizetype heard = log.waitFor(from, [](const QString &) { return true; }, 20000);
                if (heard < 0)
                    return -1;
                lines << log.heard().at(heard);
                const qsizetype found = log.waitFor(from, is, 0);
                look(log.heard().at(heard));
                if (found >= 0)
                    return found;
                from = log.mark();
                if (!press(log, {QStringLiteral("KP_Page_Up")}))
                    return -1;
            }
            return -1;
        };
        // Flat review down to the line of Yürü, which it shares with the
        // program's second line beside it, and Orca's click on it: one step,
        // whatever ways Orca clicks. Yürü's look on that line leaves the
        // review on the button.
        const qsizetype yuru =
            reviewDownTo([](const QString &said) { return said.startsWith(QStringLiteral("002,0,1,>,003 ")); });
        QVERIFY2(yuru >= 0, qPrintable(describe(log.heard().mid(from - 20))));
        // The caption beside the button does not say its name again.
        QCOMPARE(log.heard().at(yuru).count(QStringLiteral("Yürü")), 1);
        QVERIFY2(misheard.isEmpty(), qPrintable(misheard.join(QStringLiteral("\n"))));
        QVERIFY2(looks[3].done, "Yürü not looked at");
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("KP_Divide")}));
        HEAR(from, QStringLiteral("Durum 2, okunan 0, yazılan 1, sağa, sonraki durum 3. Konum 2."));
        // Time for a second click to arrive, then the machine read aloud.
        QTest::qWait(1500);
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("F5")}));
        HEAR(from, QStringLiteral("Son rapor"));
        QVERIFY2(log.waitForText(from, QStringLiteral("Konum 2, durum 3. Hücre 0 ile 12 arası: 1, 1, kafa altında 0"), 0) >= 0,
                 qPrintable(describe(log.since(from))));

        // Every cell in view, by flat review line by line: leave flat
        // review, and come back to it for the screen as it is now.
        QVERIFY(press(log, {QStringLiteral("KP_Subtract")}));
        const qsizetype cells =
            reviewDownTo([](const QString &said) { return said.startsWith(QStringLiteral("Hücre ")); });
        QVERIFY2(cells >= 0, qPrintable(describe(log.heard().mid(from))));
        const QString row = log.heard().at(cells);
        // Each line of the program is a line of the screen of its own, in
        // the program's order, and so is each line of the message box: the
        // lines of the two boxes are never run together.
        const QString rules = kThreeOnes;
        const QStringList rule = rules.split(u'\n');
        const QString screen = QStringLiteral("screen: ") + lines.join(QStringLiteral(" | "));
        qsizetype ruleLine = -1;
        for (const QString &one : rule) {
            const auto at = std::find_if(lines.begin(), lines.end(),
                                         [&](const QString &line) { return line.startsWith(one + u' ') || line == one; });
            QVERIFY2(at != lines.end(), qPrintable(one + QStringLiteral(" not a line of its own; ") + screen));
            QVERIFY2(at - lines.begin() > ruleLine, qPrintable(one + QStringLiteral(" out of order; ") + screen));
            ruleLine = at - lines.begin();
            QCOMPARE(lines.filter(one).size(), 1);
        }
        for (const QString &line : lines)
            QVERIFY2(!(line.contains(QStringLiteral("Program sonlandı:")) && line.contains(QStringLiteral("normal sonlanma."))),
                     qPrintable(screen));
        for (int cell = 0; cell <= 12; ++cell) {
            const QString text = cell == 2 ? QStringLiteral("Hücre 2: 0, kafa burada")
                                           : QStringLiteral("Hücre %1: %2").arg(cell).arg(cell < 2 ? 1 : 0);
            QVERIFY2(row.contains(text), qPrintable(text + QStringLiteral(" not in: ") + row));
        }
        QVERIFY2(misheard.isEmpty(), qPrintable(misheard.join(QStringLiteral("\n"))));
        for (const Look &one : looks)
            QVERIFY2(one.done, qPrintable(QStringLiteral("no line starting \"") + one.line + QStringLiteral("\" for: ") + one.said));

        // Back in the message box, the newest report line is read, not the
        // oldest.
        from = log.mark();
        QVERIFY(press(log, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")}));
        HEAR(from, QStringLiteral("Mesaj kutusu"));
        LEFT_QUIETLY(from);
        QVERIFY2(log.waitFor(from, [](const QString &said) { return said == QStringLiteral("Program çalıştırıldı."); }) >= 0,
                 qPrintable(describe(log.since(from))));
        QVERIFY2(!log.since(from).contains(QStringLiteral("Varnok hazır.")), qPrintable(describe(log.since(from))));
        // The save dialog's type box is heard by its caption.
        if (edition == QLatin1String("Varnok")) {
            from = log.mark();
            QVERIFY(press(log, {QStringLiteral("ctrl+F4")}));
            HEAR(from, QStringLiteral("Programı kaydet"));
            bool heard = false;
            for (int tab = 0; tab < 20 && !heard; ++tab) {
                from = log.mark();
                QVERIFY(press(log, {QStringLiteral("Tab")}));
                heard = log.waitForText(from, QStringLiteral("Dosyaların türü"), 3000) >= 0;
            }
            QVERIFY2(heard, qPrintable(describe(log.since(from))));
            QVERIFY(press(log, {QStringLiteral("Escape")}));
        }
        QCOMPARE(session.program.state(), QProcess::Running);
#undef LEFT_QUIETLY
#undef HEAR
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestOrca test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_orca.moc"
