// Both editions as a screen reader sees them: the real program on a private
// Xvfb, with a private D-Bus session bus on which the accessibility bus and
// its registry start (at-spi2-core), read by an AT-SPI client
// (atspi_probe.py, python3-pyatspi) the way Orca reads it. The names, roles,
// states and actions of the controls; Yürü and Çalıştır pressed through the
// accessible action with the message box and the status line read back;
// the announcements of a timed run; the boxes. Where no Xvfb, no bus or no
// client starts, every test is skipped with the reason.

#include <QtTest>

#include "support/sessionbus.h"
#include "support/xvfb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One command to the AT-SPI client and its answer.
class Probe {
public:
    QProcess process;

    QJsonObject ask(const QJsonObject &request, int waitMs = 30000)
    {
        process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        QElapsedTimer clock;
        clock.start();
        while (!process.canReadLine() && clock.elapsed() < waitMs && process.state() == QProcess::Running)
            process.waitForReadyRead(100);
        if (!process.canReadLine())
            return {{"ok", false}, {"error", "the AT-SPI client did not answer"}};
        return QJsonDocument::fromJson(process.readLine()).object();
    }
};

QJsonObject object(std::initializer_list<QPair<QString, QJsonValue>> fields)
{
    QJsonObject o;
    for (const auto &field : fields)
        o.insert(field.first, field.second);
    return o;
}

// The cmd field first, then the rest.
QJsonObject command(const char *cmd, std::initializer_list<QPair<QString, QJsonValue>> fields = {})
{
    QJsonObject o = object(fields);
    o.insert("cmd", QLatin1String(cmd));
    return o;
}

QString describe(const QJsonObject &answer)
{
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)).left(3000);
}

#define ASK_OK(session, request)                                                                                 \
    do {                                                                                                         \
        const QJsonObject answer_ = (session).probe.ask(request);                                                \
        QVERIFY2(answer_.value("ok").toBool(), qPrintable(describe(request) + " -> " + describe(answer_)));     \
    } while (false)

// A program that writes 1 twice, moving right, and stops; one that goes
// right and left for ever.
const QString kShortProgram = QStringLiteral("001;0;1;>;002\n002;0;1;>;dur");
const QString kEndlessProgram = QStringLiteral("001;0;0;>;002\n002;0;0;<;001");

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    SessionBus m_bus;
    QString m_noBus;
    // Why the AT-SPI client does not start, once found.
    QString m_noClient;
    QProcessEnvironment m_env;
    // The whole accessible tree of each edition as it starts.
    QHash<QString, QJsonArray> m_trees;

    // The program of one edition, and the client reading it.
    struct Session {
        Probe probe;
        QProcess program;
        ~Session()
        {
            program.kill();
            program.waitForFinished(5000);
            probe.process.closeWriteChannel();
            if (!probe.process.waitForFinished(5000)) {
                probe.process.kill();
                probe.process.waitForFinished(5000);
            }
        }
    };

    // Starts the client (which listens to the events from then on) and
    // then the program, and waits until the client sees its window. False
    // when the test has been skipped or has failed.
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
        if (!m_noClient.isEmpty()) {
            QTest::qSkip(qPrintable(m_noClient), __FILE__, __LINE__);
            return false;
        }
        session.probe.process.setProcessEnvironment(m_env);
        session.probe.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        session.probe.process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ATSPI_PROBE_PATH)});
        if (!session.probe.process.waitForStarted(10000)) {
            m_noClient = QStringLiteral("/usr/bin/python3 does not start (scripts/setup installs it with python3-pyatspi)");
            QTest::qSkip(qPrintable(m_noClient), __FILE__, __LINE__);
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (!session.probe.process.canReadLine() && session.probe.process.state() == QProcess::Running
               && clock.elapsed() < 20000)
            session.probe.process.waitForReadyRead(100);
        const QJsonObject ready = QJsonDocument::fromJson(session.probe.process.readLine()).object();
        if (!ready.value("ready").toBool()) {
            m_noClient = QStringLiteral("the AT-SPI client does not start: no python3-pyatspi, or no accessibility "
                                        "bus on the private session bus (at-spi2-core; scripts/setup installs both): ")
                + ready.value("error").toString();
            QTest::qSkip(qPrintable(m_noClient), __FILE__, __LINE__);
            return false;
        }

        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        session.program.setProcessEnvironment(env);
        session.program.setProcessChannelMode(QProcess::ForwardedChannels);
        session.program.start(edition == QLatin1String("Varnok") ? QStringLiteral(VARNOK_PATH)
                                                                 : QStringLiteral(VARNOK_LITE_PATH),
                              {});
        if (!session.program.waitForStarted(10000)) {
            QTest::qFail("the program does not start", __FILE__, __LINE__);
            return false;
        }
        // Each edition by its own name; both windows have the caption Varnok.
        const QJsonObject answer = session.probe.ask(command("app", {{"name", edition}, {"timeout", 30000}}));
        if (!answer.value("ok").toBool()) {
            QTest::qFail(qPrintable(describe(answer)), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    static QJsonObject find(const QJsonArray &tree, const QString &window, const QString &role, const QString &name)
    {
        for (const QJsonValue &node : tree) {
            const QJsonObject o = node.toObject();
            if (o.value("window").toString() == window && o.value("role").toString() == role
                && o.value("name").toString() == name)
                return o;
        }
        return {};
    }

    // What the tree has in `window`, or which windows it has.
    static QString names(const QJsonArray &tree, const QString &window)
    {
        QStringList all;
        QStringList windows;
        for (const QJsonValue &node : tree) {
            const QJsonObject o = node.toObject();
            if (o.value("window").toString() == window)
                all << o.value("role").toString() + u':' + o.value("name").toString();
            if (!windows.contains(o.value("window").toString()))
                windows << o.value("window").toString();
        }
        return all.isEmpty() ? QStringLiteral("no such window; the windows: ") + windows.join(QStringLiteral(", "))
                             : all.join(QStringLiteral(", "));
    }

    // Every node in `window` whose state has "showing" and whose role is
    // one a user works with has a name.
    static QStringList unnamed(const QJsonArray &tree, const QString &window)
    {
        static const QStringList roles = {"push button", "text", "spin button", "label", "status bar", "image",
                                          "menu item", "dialog", "alert", "frame"};
        QStringList found;
        for (const QJsonValue &node : tree) {
            const QJsonObject o = node.toObject();
            const QString role = o.value("role").toString();
            if (o.value("window").toString() == window && roles.contains(role)
                && o.value("states").toArray().contains(QJsonValue("showing")) && o.value("name").toString().isEmpty())
                found << role;
        }
        return found;
    }

    static int nameChanges(const QJsonArray &events, const QString &role)
    {
        int count = 0;
        for (const QJsonValue &event : events) {
            const QJsonObject o = event.toObject();
            if (o.value("type").toString() == QLatin1String("object:property-change:accessible-name")
                && o.value("role").toString() == role)
                ++count;
        }
        return count;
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
        // The bus, the accessibility bus and the program keep their sockets,
        // settings and caches here, apart from every other test's.
        for (const char *dir : {"runtime", "home", "config", "cache"})
            QDir(m_dir.path()).mkpath(QLatin1String(dir));
        QFile::setPermissions(m_dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_dir.filePath("runtime").toLocal8Bit());
        qputenv("HOME", m_dir.filePath("home").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toLocal8Bit());
        qunsetenv("AT_SPI_BUS_ADDRESS");
        m_noBus = m_bus.start();
        if (m_noBus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toLocal8Bit());
        m_env = QProcessEnvironment::systemEnvironment();
    }

    void cleanupTestCase()
    {
        m_bus.stop();
        xvfb::stop();
    }

    // Every control of both windows: its role, its name, its description,
    // the states it has and has not, its actions. The picture buttons are
    // buttons with a press action that never take the focus; a disabled one
    // offers no action.
    void controls_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("notStates");
        QTest::addColumn<QStringList>("actions");

        const QStringList enabledButton = {"enabled", "sensitive", "showing"};
        const QStringList disabledButton = {"showing"};
        const QStringList edit = {"editable", "focusable", "enabled", "showing"};
        const QStringList press = {"Press"};
        for (const char *edition : {"Varnok", "VarnokLite"}) {
            auto row = [&](const char *role, const QString &name, const QString &description, const QStringList &states,
                           const QStringList &notStates, const QStringList &actions) {
                QTest::addRow("%s %s %s", edition, role, qPrintable(name))
                    << QString::fromLatin1(edition) << QString::fromLatin1(role) << name << description << states
                    << notStates << actions;
            };
            // The reduced edition's file and power buttons do nothing; their
            // descriptions say so, and to the reader they are not enabled and
            // offer no action. The run buttons tell their keys in the
            // tooltip, read as the description.
            const bool reduced = edition == QLatin1String("VarnokLite");
            const QHash<QString, QString> inert{
                {QStringLiteral("Yükle"), QStringLiteral("Küçük sürümde dosya işlemleri yoktur: program yalnızca yazılarak girilir, yüklenemez.")},
                {QStringLiteral("Kaydet"), QStringLiteral("Küçük sürümde dosya işlemleri yoktur: program kaydedilemez.")},
                {QStringLiteral("Yeni"), QStringLiteral("Küçük sürümde dosya işlemleri yoktur: yeni program için Program kodu kutusunu boşaltın.")},
                {QStringLiteral("Güç"), QStringLiteral("Küçük sürümde makine kapatılamaz: çıkmak için pencereyi kapatın.")},
            };
            for (const char *button : {"Yükle", "Kaydet", "Yeni", "Güç", "Bandı sola kaydır", "Bandı sağa kaydır"}) {
                const QString name = QString::fromUtf8(button);
                if (reduced && inert.contains(name))
                    row("push button", name, inert.value(name), disabledButton, {"focusable", "enabled", "sensitive"}, {});
                else
                    row("push button", name, QString(), enabledButton, {"focusable"}, press);
            }
            for (const char *button : {"Çalıştır (F9)", "Yürü (F8)"}) {
                const QString tip = QString::fromUtf8(button);
                row("push button", tip.section(u' ', 0, 0), tip, enabledButton, {"focusable"}, press);
            }
            for (const char *button : {"Kır (F7)", "Durdur (F6)"}) {
                const QString tip = QString::fromUtf8(button);
                row("push button", tip.section(u' ', 0, 0), tip, disabledButton, {"focusable", "enabled", "sensitive"}, {});
            }
            row("push button", QStringLiteral("Mesaj kutusunu boşalt"), {}, {"focusable", "enabled", "showing"}, {},
                {"Press", "SetFocus"});
            for (const char *field : {"Program adı", "Program kodu", "Hız (ms)", "İlk konum", "İlk bant"})
                row("text", QString::fromUtf8(field), {}, edit, {}, {"SetFocus"});
            row("text", QStringLiteral("Mesaj kutusu"), {}, {"focusable", "enabled", "showing"}, {"editable"}, {"SetFocus"});
            row("spin button", QStringLiteral("Hız (ms) ayarı"), {}, {"enabled", "showing"}, {"focusable"},
                {"Increase", "Decrease"});
            row("spin button", QStringLiteral("İlk konum ayarı"), {}, {"enabled", "showing"}, {"focusable"},
                {"Increase", "Decrease"});
            row("status bar", QStringLiteral("Konum: 0   Durum: 1"), QStringLiteral("Durum satırı"), {"showing"}, {}, {});
            // The head starts on cell 0: the cells left of it are off the
            // tape and not shown.
            // A press on a cell opens the Git box; the reduced edition has
            // none, and its cells no press.
            const QStringList cellActions = edition == QLatin1String("Varnok") ? press : QStringList();
            row("label", QStringLiteral("Hücre 0: 0, kafa burada"), {}, {"showing"}, {}, cellActions);
            row("label", QStringLiteral("Hücre 10: 0"), {}, {"showing"}, {}, cellActions);
        }
        QTest::addRow("Varnok menu item Kod penceresi")
            << "Varnok" << "menu item" << "Kod penceresi" << QString() << QStringList{"enabled"} << QStringList()
            << QStringList{"Press"};
        // The picture under the editor, not drawn until the editor hides.
        QTest::addRow("Varnok label Varnok resmi")
            << "Varnok" << "label" << "Varnok resmi" << QString() << QStringList() << QStringList() << QStringList();
    }

    void controls()
    {
        QFETCH(QString, edition);
        QFETCH(QString, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QStringList, states);
        QFETCH(QStringList, notStates);
        QFETCH(QStringList, actions);

        if (!m_trees.contains(edition)) {
            Session session;
            if (!start(session, edition))
                return;
            const QJsonObject answer = session.probe.ask(command("tree"));
            QVERIFY2(answer.value("ok").toBool(), qPrintable(describe(answer)));
            m_trees.insert(edition, answer.value("nodes").toArray());
            QCOMPARE(unnamed(m_trees[edition], "Varnok"), QStringList());
        }
        const QJsonArray &tree = m_trees[edition];
        const QJsonObject node = find(tree, "Varnok", role, name);
        QVERIFY2(!node.isEmpty(), qPrintable("not in the tree; it has: " + names(tree, "Varnok")));
        QCOMPARE(node.value("description").toString(), description);
        const QJsonArray has = node.value("states").toArray();
        for (const QString &state : states)
            QVERIFY2(has.contains(QJsonValue(state)), qPrintable(state + " missing: " + describe(node)));
        for (const QString &state : notStates)
            QVERIFY2(!has.contains(QJsonValue(state)), qPrintable(state + " present: " + describe(node)));
        QStringList got;
        for (const QJsonValue &action : node.value("actions").toArray())
            got << action.toString();
        QCOMPARE(got, actions);
    }

    // Yürü and Çalıştır pressed as a screen reader presses them: the reports
    // arrive in the message box as inserted text, the status line and the
    // cells tell the new place, and the message box and the status line read
    // back what the run did. Kır, disabled, does nothing when pressed; no
    // press takes the keyboard focus.
    void stepAndRun_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::newRow("Varnok") << "Varnok";
        QTest::newRow("VarnokLite") << "VarnokLite";
    }

    void stepAndRun()
    {
        QFETCH(QString, edition);
        Session session;
        if (!start(session, edition))
            return;
        ASK_OK(session, command("edit", {{"role", "text"}, {"name", "Program kodu"}, {"text", kShortProgram}}));

        // The first step starts the program; the second makes one move.
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Yürü"}, {"action", "Press"}}));
        ASK_OK(session, command("event", {{"type", "object:text-changed:insert"}, {"role", "text"},
                                          {"contains", "Program çalıştırıldı."}}));
        session.probe.ask(command("events"));
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Yürü"}, {"action", "Press"}}));
        ASK_OK(session, command("event", {{"type", "object:property-change:accessible-name"}, {"role", "status bar"},
                                          {"contains", "Konum: 1   Durum: 2"}}));
        QJsonObject answer = session.probe.ask(command("find", {{"role", "label"}, {"prefix", "Hücre"}}));
        QJsonArray cells = answer.value("names").toArray();
        QVERIFY2(cells.contains(QJsonValue("Hücre 0: 1")), qPrintable(describe(answer)));
        QVERIFY2(cells.contains(QJsonValue("Hücre 1: 0, kafa burada")), qPrintable(describe(answer)));
        // One step, one announcement of the status line.
        answer = session.probe.ask(command("events"));
        QCOMPARE(nameChanges(answer.value("events").toArray(), "status bar"), 1);

        // A disabled button's press is refused and changes nothing.
        answer = session.probe.ask(command("do", {{"role", "push button"}, {"name", "Kır"}, {"action", "Press"}}));
        QVERIFY2(!answer.value("ok").toBool(), qPrintable(describe(answer)));

        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Çalıştır"}, {"action", "Press"}}));
        ASK_OK(session, command("event", {{"type", "object:text-changed:insert"}, {"role", "text"},
                                          {"contains", "Program sonlandı:"}}));
        ASK_OK(session, command("event", {{"type", "object:text-changed:insert"}, {"role", "text"},
                                          {"contains", "normal sonlanma."}}));
        answer = session.probe.ask(command("text", {{"role", "text"}, {"name", "Mesaj kutusu"}}));
        QString messages = answer.value("text").toString();
        messages.replace(QChar(0x2029), u'\n');
        QVERIFY2(messages.endsWith(QStringLiteral("Program çalıştırıldı.\nProgram sonlandı:\n   normal sonlanma.")),
                 qPrintable(messages));
        answer = session.probe.ask(command("find", {{"role", "status bar"}, {"prefix", ""}}));
        QCOMPARE(answer.value("names").toArray(), QJsonArray{"Konum: 2   Durum: 2"});
        answer = session.probe.ask(command("find", {{"role", "label"}, {"prefix", "Hücre"}}));
        cells = answer.value("names").toArray();
        QVERIFY2(cells.contains(QJsonValue("Hücre 1: 1")), qPrintable(describe(answer)));
        QVERIFY2(cells.contains(QJsonValue("Hücre 2: 0, kafa burada")), qPrintable(describe(answer)));
        // The presses left the keyboard focus where the window put it.
        const QJsonArray tree = session.probe.ask(command("tree")).value("nodes").toArray();
        const QJsonObject field = find(tree, "Varnok", "text", "Program adı");
        QVERIFY2(field.value("states").toArray().contains(QJsonValue("focused")), qPrintable(describe(field)));
        QCOMPARE(session.program.state(), QProcess::Running);

        // The full edition ends through Güç and Evet, as a user ends it, and
        // exits cleanly (under AddressSanitizer, with no leak).
        if (edition != QLatin1String("Varnok"))
            return;
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Güç"}, {"action", "Press"}}));
        ASK_OK(session, command("await", {{"window", "Onay"}}));
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Evet"}, {"action", "Press"}}));
        QVERIFY(session.program.waitForFinished(20000));
        QCOMPARE(session.program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(session.program.exitCode(), 0);
    }

    // A timed run one step a millisecond for a second and a half: the status
    // line tells at most once a second while it runs, and at once when it
    // is broken off. Before it, the speed set through its up-down.
    void timedRunDoesNotFlood()
    {
        Session session;
        if (!start(session, "Varnok"))
            return;
        ASK_OK(session, command("edit", {{"role", "text"}, {"name", "Program kodu"}, {"text", kEndlessProgram}}));
        // The speed's up-down steps by its increment through its action and
        // tells its new value.
        ASK_OK(session, command("do", {{"role", "spin button"}, {"name", "Hız (ms) ayarı"}, {"action", "Increase"}}));
        ASK_OK(session, command("event", {{"type", "object:property-change:accessible-value"}, {"role", "spin button"}}));
        QJsonObject answer = session.probe.ask(command("text", {{"role", "text"}, {"name", "Hız (ms)"}}));
        QCOMPARE(answer.value("text").toString(), QStringLiteral("200"));
        ASK_OK(session, command("edit", {{"role", "text"}, {"name", "Hız (ms)"}, {"text", "1"}}));
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Çalıştır"}, {"action", "Press"}}));
        ASK_OK(session, command("event", {{"type", "object:state-changed:sensitive"}, {"role", "push button"},
                                          {"contains", "Kır"}}));
        session.probe.ask(command("events"));
        answer = session.probe.ask(command("events", {{"ms", 1500}}));
        const int during = nameChanges(answer.value("events").toArray(), "status bar");
        // At most once a second over the second and a half the client
        // listens, with room for names sent before it listened that a busy
        // bus delivers late; a name a step would be dozens (68 were counted
        // without the limit) even for a client as slow as this one.
        QVERIFY2(during <= 5, qPrintable(QString::number(during)));
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Kır"}, {"action", "Press"}}));
        ASK_OK(session, command("event", {{"type", "object:state-changed:sensitive"}, {"role", "push button"},
                                          {"contains", "Yürü"}}));
        answer = session.probe.ask(command("events"));
        const QJsonArray events = answer.value("events").toArray();
        // Kır tells the status line at once: one name, and perhaps names of
        // the run that a busy bus delivers late, never a flood.
        QVERIFY2(nameChanges(events, "status bar") <= 3, qPrintable(describe(answer)));
        QCOMPARE(session.program.state(), QProcess::Running);
    }

    // The boxes and the code window: the Git box through a cell's press, the
    // two message boxes behind Güç, the code window, the about box; each by
    // its title, and everything in it named.
    void boxes()
    {
        Session session;
        if (!start(session, "Varnok"))
            return;
        ASK_OK(session, command("do", {{"role", "label"}, {"name", "Hücre 0: 0, kafa burada"}, {"action", "Press"}}));
        ASK_OK(session, command("await", {{"window", "Git"}}));
        QJsonArray tree = session.probe.ask(command("tree")).value("nodes").toArray();
        QVERIFY2(!find(tree, "Git", "dialog", "Git").isEmpty(), qPrintable(names(tree, "Git")));
        QVERIFY2(!find(tree, "Git", "text", "Gitmek istediğiniz konumu giriniz:").isEmpty(), qPrintable(names(tree, "Git")));
        QVERIFY2(!find(tree, "Git", "push button", "Tamam").isEmpty(), qPrintable(names(tree, "Git")));
        QCOMPARE(unnamed(tree, "Git"), QStringList());
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "İptal"}, {"action", "Press"}}));

        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Güç"}, {"action", "Press"}}));
        ASK_OK(session, command("await", {{"window", "Onay"}}));
        tree = session.probe.ask(command("tree")).value("nodes").toArray();
        QVERIFY2(!find(tree, "Onay", "alert", "Onay").isEmpty(), qPrintable(names(tree, "Onay")));
        QVERIFY2(!find(tree, "Onay", "label", "Makineyi kaptmak istediğinizden emin misiniz?").isEmpty(),
                 qPrintable(names(tree, "Onay")));
        QCOMPARE(unnamed(tree, "Onay"), QStringList());
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Hayır"}, {"action", "Press"}}));
        ASK_OK(session, command("await", {{"window", "Uyarı"}}));
        tree = session.probe.ask(command("tree")).value("nodes").toArray();
        QVERIFY2(!find(tree, "Uyarı", "label", "Lütfen emin olmadığınız sürece basmayın.").isEmpty(),
                 qPrintable(names(tree, "Uyarı")));
        ASK_OK(session, command("do", {{"role", "push button"}, {"name", "Tamam"}, {"action", "Press"}}));

        ASK_OK(session, command("do", {{"role", "menu item"}, {"name", "Kod penceresi"}, {"action", "Press"}}));
        ASK_OK(session, command("await", {{"window", "Kod penceresi"}}));
        tree = session.probe.ask(command("tree")).value("nodes").toArray();
        QVERIFY2(!find(tree, "Kod penceresi", "frame", "Kod penceresi").isEmpty(), qPrintable(names(tree, "Kod penceresi")));
        QVERIFY2(!find(tree, "Kod penceresi", "text", "Program kodu").isEmpty(), qPrintable(names(tree, "Kod penceresi")));
        QVERIFY2(!find(tree, "Kod penceresi", "status bar", "Durum çubuğu").isEmpty(),
                 qPrintable(names(tree, "Kod penceresi")));
        QCOMPARE(unnamed(tree, "Kod penceresi"), QStringList());
        // With the code window open, the picture under the main editor shows.
        QVERIFY2(!find(tree, "Varnok", "image", "Varnok resmi").isEmpty(), qPrintable(names(tree, "Varnok")));

        // The about box is modal: its menu item answers when it closes.
        ASK_OK(session, command("do", {{"role", "menu item"}, {"name", "Varnok hakkında..."}, {"action", "Press"},
                                       {"modal", true}}));
        ASK_OK(session, command("await", {{"window", "Varnok hakkında"}}));
        tree = session.probe.ask(command("tree")).value("nodes").toArray();
        QVERIFY2(!find(tree, "Varnok hakkında", "dialog", "Varnok hakkında").isEmpty(),
                 qPrintable(names(tree, "Varnok hakkında")));
        const QJsonObject picture = find(tree, "Varnok hakkında", "image", "Varnok");
        QVERIFY2(!picture.isEmpty(), qPrintable(names(tree, "Varnok hakkında")));
        QVERIFY(!picture.value("description").toString().isEmpty());
        QCOMPARE(session.program.state(), QProcess::Running);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_accessibility.moc"
