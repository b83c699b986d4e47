// Keys as a user presses them, on a real X server with the Turkish keyboard
// layout: a private Xvfb set to "tr" with setxkbmap, the keys sent with
// xdotool. Alt with a key types nothing into the fields and editors of
// either edition while the menu's accelerators still open their menus, AltGr
// still types what it types (AltGr+Q is "@"), Enter presses the focused push
// button, Shift+Return breaks a line as Return does, and a character outside
// the code page (AltGr+T, the lira sign, which the Turkish keyboard has and
// the code page has not) is "?" at once. Without an Xvfb, setxkbmap or xdotool, the
// tests are skipped with the reason.

#include <QtTest>

#include "mainwindow/liteunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "support/panelprobe.h"
#include "support/scripteddialogs.h"
#include "support/xvfb.h"
#include "ui_liteunit.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

using namespace mainwindow;

enum class Program { Varnok, Lite };
Q_DECLARE_METATYPE(Program)

namespace {

// Runs xdotool with `arguments`; empty when it ran, otherwise why not.
QString xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("xdotool %1 failed: %2")
            .arg(arguments.join(u' '), QString::fromLocal8Bit(p.readAllStandardError()));
    return QString();
}

QString textOf(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    return static_cast<QPlainTextEdit *>(field)->document()->toRawText();
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

    TMainForm *mainForm = nullptr;
    lite::TMainForm *liteForm = nullptr;
    ScriptedDialogs *dialogs = nullptr;

    QWidget *window(Program edition)
    {
        return edition == Program::Varnok ? static_cast<QWidget *>(mainForm) : liteForm;
    }

    // Shows the window with the keyboard focus in `name`.
    QWidget *focus(Program edition, const QString &name)
    {
        QWidget *top = window(edition);
        top->show();
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            return nullptr;
        auto *field = top->findChild<QWidget *>(name);
        if (!field)
            return nullptr;
        field->setFocus();
        return QApplication::focusWidget() == field ? field : nullptr;
    }

    // Presses the keys, then a plain "0" that marks the end: when the "0"
    // has come, every key before it has been handled.
    static bool press(QWidget *field, const QStringList &keys)
    {
        const QString before = textOf(field);
        const QString failed = xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                   QStringLiteral("5")}
                                       + keys + QStringList{QStringLiteral("0")});
        if (!failed.isEmpty()) {
            qWarning("%s", qPrintable(failed));
            return false;
        }
        return QTest::qWaitFor([&] { return textOf(field).endsWith(u'0') && textOf(field) != before; }, 5000);
    }

private slots:
    void initTestCase()
    {
        if (!xvfb::noDisplay().isEmpty())
            QSKIP(qPrintable(xvfb::noDisplay()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        for (const char *tool : {"setxkbmap", "xdotool"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(tool)));
        if (QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("tr")}) != 0)
            QSKIP("setxkbmap could not set the Turkish layout");
        QProcess query;
        query.start(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
        QVERIFY(query.waitForFinished(10000));
        QVERIFY(QString::fromLocal8Bit(query.readAllStandardOutput()).contains(QRegularExpression("layout:\\s+tr\\b")));
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
        // Qt reads the new layout from the server's notice.
        QTest::qWait(200);
    }

    void init()
    {
        dialogs = new ScriptedDialogs;
        mainForm = new TMainForm;
        liteForm = new lite::TMainForm;
    }

    void cleanup()
    {
        delete mainForm;
        delete liteForm;
        delete dialogs;
    }

    // The keys type as the Turkish keyboard does: "ş" has a key of its
    // own, AltGr+E is the euro sign.
    void turkishLayout()
    {
        QWidget *field = focus(Program::Lite, QStringLiteral("ProgNameEdit"));
        QVERIFY(field);
        static_cast<QLineEdit *>(field)->clear();
        QVERIFY(press(field, {QStringLiteral("scedilla"), QStringLiteral("ISO_Level3_Shift+e")}));
        QCOMPARE(textOf(field), QString::fromUtf8("ş€0"));
    }

    void altTypesNothing_data()
    {
        QTest::addColumn<Program>("edition");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("typed");
        const QStringList liteKeys{"alt+d", "alt+z", "alt+y", "alt+g", "alt+p", "alt+x"};
        const QStringList fullKeys{"alt+q", "alt+w", "alt+1"};
        for (const char *field : {"ProgNameEdit", "CodesMemo", "FirstTapeEdit"})
            QTest::addRow("VarnokLite, %s", field) << Program::Lite << field << liteKeys << "";
        for (const char *field : {"ProgNameEdit", "CodeMemo", "FirstTapeEdit"})
            QTest::addRow("Varnok, %s", field) << Program::Varnok << field << fullKeys << "";
        // AltGr is no Alt: AltGr+Q is "@" on the Turkish keyboard.
        QTest::newRow("VarnokLite, AltGr+Q") << Program::Lite << "FirstTapeEdit" << QStringList{"ISO_Level3_Shift+q"}
                                             << "@";
        QTest::newRow("Varnok, AltGr+Q") << Program::Varnok << "CodeMemo" << QStringList{"ISO_Level3_Shift+q"}
                                         << "@";
    }
    void altTypesNothing()
    {
        QFETCH(Program, edition);
        QFETCH(QString, field);
        QFETCH(QStringList, keys);
        QFETCH(QString, typed);
        QWidget *target = focus(edition, field);
        QVERIFY(target);
        panelprobe::setTextOf(target, QStringLiteral("12"));
        QVERIFY(press(target, keys));
        QCOMPARE(textOf(target), QStringLiteral("12") + typed + QStringLiteral("0"));
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(dialogs->log.isEmpty());
    }

    // Alt+D from the start inscription opens the Dosya menu; nothing typed.
    void acceleratorOpensMenu()
    {
        auto *edit = qobject_cast<QLineEdit *>(focus(Program::Varnok, QStringLiteral("FirstTapeEdit")));
        QVERIFY(edit);
        edit->setText(QStringLiteral("12"));
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("alt+d")}), QString());
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget(), mainForm->ui().FileMenu);
        QCOMPARE(xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("Escape")}), QString());
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    // Return and the keypad's Enter empty the message box from its button.
    void enterPressesButton_data()
    {
        QTest::addColumn<Program>("edition");
        QTest::addColumn<QString>("key");
        for (Program e : {Program::Varnok, Program::Lite}) {
            const char *name = e == Program::Varnok ? "Varnok" : "VarnokLite";
            QTest::addRow("%s, Return", name) << e << "Return";
            QTest::addRow("%s, keypad Enter", name) << e << "KP_Enter";
        }
    }
    void enterPressesButton()
    {
        QFETCH(Program, edition);
        QFETCH(QString, key);
        QWidget *button = focus(edition, QStringLiteral("ClearMsgBtn"));
        QVERIFY(button);
        auto *memo = window(edition)->findChild<QPlainTextEdit *>(QStringLiteral("MsgMemo"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Varnok hazır."));
        QCOMPARE(xdotool({QStringLiteral("key"), key}), QString());
        QTRY_COMPARE(memo->toPlainText(), QString());
    }

    // Shift+Return breaks the line as Return does, and the lira sign
    // (AltGr+T), which the code page lacks, is "?".
    void editorKeys_data()
    {
        QTest::addColumn<Program>("edition");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Varnok, Shift+Return") << Program::Varnok << "CodeMemo" << QStringList{"shift+Return"}
                                              << QString(QChar(QChar::ParagraphSeparator));
        QTest::newRow("VarnokLite, Shift+Return") << Program::Lite << "CodesMemo" << QStringList{"shift+Return"}
                                                  << QString(QChar(QChar::ParagraphSeparator));
        const QStringList lira{"ISO_Level3_Shift+t"};
        QTest::newRow("Varnok, lira sign in the editor") << Program::Varnok << "CodeMemo" << lira << "?";
        QTest::newRow("Varnok, lira sign in İlk bant") << Program::Varnok << "FirstTapeEdit" << lira << "?";
        QTest::newRow("VarnokLite, lira sign in the editor") << Program::Lite << "CodesMemo" << lira << "?";
        QTest::newRow("VarnokLite, lira sign in the name") << Program::Lite << "ProgNameEdit" << lira << "?";
    }
    void editorKeys()
    {
        QFETCH(Program, edition);
        QFETCH(QString, field);
        QFETCH(QStringList, keys);
        QFETCH(QString, typed);
        QWidget *target = focus(edition, field);
        QVERIFY(target);
        panelprobe::setTextOf(target, QStringLiteral("001,"));
        QVERIFY(press(target, keys));
        QCOMPARE(textOf(target), QStringLiteral("001,") + typed + QStringLiteral("0"));
    }
};

int main(int argc, char **argv)
{
    return xvfb::xvfbMain<TestKeyboard>(argc, argv);
}

#include "test_keyboard.moc"
