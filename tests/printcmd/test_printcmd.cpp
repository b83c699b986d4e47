// The print command on a recording printer: what the listing holds, in which
// fonts and at which positions, how its errors are reported, and that a
// failed listing leaves no document open. The fake printer has 300 pixels
// per inch, a font of s points is 3s pixels wide per character, "M" is 5s
// high, and on an open document the line height is 4s + s/2.

#include <QtTest>

#include "support/scripteddialogs.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "support/printcmddevice.h"
#include "printing/lineprnt.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

using namespace mainwindow;

namespace {

// 0.875 inch from the top of the paper, of which 0.5 cannot be printed on:
// 112.5 pixels, rounded to the even neighbour.
constexpr int kTop = 112;
// The component's own font, Courier New 10: "M" is 50 pixels high.
constexpr int kStartHeight = 50;
// The editor's font, 19 pixels at 96 per inch, is 14 points on the printer:
// 56 + 7 pixels a line, 42 pixels a character, 57 characters to the body.
constexpr int kEditorHeight = 63;

// Whether a printer was there when the window was made.
enum class StartUp { withPrinter, withoutPrinter };

// Dated in the user's short date format (the system's locale), which the
// test runs set apart from the program's Turkish.

QString datedLine()
{
    return QStringLiteral("Varnok kodu   Basım tarihi:")
        + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace

class TestPrintCmd : public QObject {
    Q_OBJECT

    TMainForm *form = nullptr;
    ScriptedDialogs *dialogs = nullptr;
    PrintCmdDevice *device = nullptr;

    Ui::TMainForm &ui() { return form->ui(); }
    void print() { ui().PrintItem->trigger(); }

private slots:
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    // The window is made on the fake, so its margins are clamped against it.
    void init()
    {
        device = installPrintCmdDevice();
        dialogs = new ScriptedDialogs;
        form = new TMainForm;
    }

    void cleanup()
    {
        delete form;
        form = nullptr;
        delete dialogs;
        dialogs = nullptr;
        platform::Printer::instance().setDevice(nullptr);
        device = nullptr;
    }

    // The program name in bold 12-point Arial, the lines in the editor's
    // font and colour, the dated line bold Arial again in the editor's
    // colour. The name advances by the line height in force before the
    // editor's font is assigned: the component's own on the first listing,
    // the editor's on every later one.
    void fontsAndAdvances()
    {
        QPalette palette = ui().CodeMemo->palette();
        palette.setColor(QPalette::Text, Qt::darkBlue);
        ui().CodeMemo->setPalette(palette);
        ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR\n002,"));
        ui().ProgNameEdit->setText(QStringLiteral("deneme.vnk"));

        for (int listing = 1; listing <= 2; ++listing) {
            print();
            QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
            QCOMPARE(device->texts(), QStringList({"deneme.vnk", "001,0,1,>,DUR", "002,", datedLine()}));
            const int nameAdvance = listing == 1 ? kStartHeight : kEditorHeight;
            const QList<int> ys = {kTop, kTop + nameAdvance, kTop + nameAdvance + kEditorHeight,
                                   kTop + nameAdvance + 2 * kEditorHeight};
            for (int i = 0; i < 4; ++i) {
                const DrawnText &d = device->drawn[i];
                QCOMPARE(d.at, QPoint(0, ys[i]));
                const bool heading = i == 0 || i == 3;
                QCOMPARE(d.font.font.family(), heading ? QStringLiteral("Arial") : QStringLiteral("Courier New"));
                QCOMPARE(d.font.size(), heading ? 12 : 14);
                QVERIFY(d.font.font.bold());
                // Only the first name line keeps the layout's window-text
                // colour; everything after has the editor's.
                QCOMPARE(d.font.color, listing == 1 && i == 0 ? QColor(Qt::black) : QColor(Qt::darkBlue));
            }
            QCOMPARE(form->LinePrinter().lineHeight(), kEditorHeight);
            QVERIFY(!form->LinePrinter().printing());
            QCOMPARE(device->pages, 1);
        }
        QCOMPARE(platform::Printer::instance().title(), QString());
    }

    // On the first listing the name advances by the height of the
    // component's own font on the printer, also when no printer was there
    // at start-up and one was chosen since: a height the component could not
    // measure then is measured when the listing begins.
    void firstNameAdvance_data()
    {
        QTest::addColumn<StartUp>("startUp");
        QTest::newRow("printer there at start-up") << StartUp::withPrinter;
        QTest::newRow("printer chosen after start-up") << StartUp::withoutPrinter;
    }
    void firstNameAdvance()
    {
        QFETCH(StartUp, startUp);
        delete form;
        device->usable = startUp == StartUp::withPrinter;
        form = new TMainForm;
        // The setup makes the listing's printer against the printer there is
        // before it; the fake has no dialog to show.
        ui().PrinterSetupItem->trigger();
        device->usable = true;
        ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        print();
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        QCOMPARE(device->drawn.size(), 3);
        QCOMPARE(device->drawn[0].at.y(), kTop);
        QCOMPARE(device->drawn[1].at.y(), kTop + kStartHeight);
        QCOMPARE(device->drawn[2].at.y(), kTop + kStartHeight + kEditorHeight);
    }

    // The editor's text as printed rows between the name and the dated line.
    void programLines_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("rows");
        const QString a50(50, u'a'), b20(20, u'b'), x70(70, u'x');
        QTest::newRow("empty editor") << QString() << QStringList();
        QTest::newRow("final line break") << "001,\n002,\n" << QStringList({"001,", "002,"});
        QTest::newRow("empty line kept") << "001,\n\n002," << QStringList({"001,", "002,"});
        QTest::newRow("tab to the next stop") << "ab\tc" << QStringList({"ab      c"});
        QTest::newRow("tab at a stop") << "abcdefgh\tX" << QStringList({"abcdefgh        X"});
        QTest::newRow("wrapped at a blank") << a50 + ' ' + b20 << QStringList({a50 + ' ', b20});
        QTest::newRow("broken inside a word") << x70 << QStringList({QString(57, u'x'), QString(13, u'x')});
        // A control character prints in caret notation, never as a box; a
        // tab still goes to the next stop.
        QTest::newRow("control characters") << QStringLiteral("001,\x1b,\x01,>,\x7f\tx")
                                             << QStringList({QStringLiteral("001,^[,^A,>,^?  x")});
    }
    void programLines()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, rows);
        ui().CodeMemo->setPlainText(program);
        print();
        QVERIFY(dialogs->messages.isEmpty());
        // An empty line draws nothing but takes its row.
        const int emptyRows = program.contains(QStringLiteral("\n\n")) ? 1 : 0;
        QCOMPARE(device->texts(), QStringList() << "isimsiz.vnk" << rows << datedLine());
        QCOMPARE(device->drawn.last().at.y(), kTop + kStartHeight + (rows.size() + emptyRows) * kEditorHeight);
        QCOMPARE(device->pages, 1);
    }

    // A dated line that is the last to fit on its page is followed by an
    // empty page; one line more moves it onto the next page. The body is
    // 3000 - 2 * 112 = 2776 pixels high.
    void datedLineAtPageEnd_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("datedPage");
        // 50 + 43 * 63 = 2759 is the top of the dated line's successor.
        QTest::newRow("last on the page") << 42 << 1;
        QTest::newRow("one line more") << 43 << 2;
    }
    void datedLineAtPageEnd()
    {
        QFETCH(int, lines);
        QFETCH(int, datedPage);
        QStringList program;
        for (int i = 1; i <= lines; ++i)
            program << QStringLiteral("%1,").arg(i, 3, 10, QLatin1Char('0'));
        ui().CodeMemo->setPlainText(program.join(u'\n'));
        print();
        QCOMPARE(device->drawn.last().text, datedLine());
        QCOMPARE(device->drawn.last().page, datedPage);
        QCOMPARE(device->pages, 2);
    }

    // A listing that fails is reported and leaves no document open: once
    // the printer works again, so does the next listing.
    void failedListing_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("aborted");
        // The component's messages end in a full stop of their own.
        QTest::newRow("no printer") << 0 << "Unable to begin printing." << false;
        QTest::newRow("page break refused") << 1 << "Unable to print a new page." << true;
    }
    void failedListing()
    {
        QFETCH(int, fault);
        QFETCH(QString, report);
        QFETCH(bool, aborted);
        QStringList program;
        for (int i = 1; i <= 100; ++i)
            program << QStringLiteral("%1,").arg(i, 3, 10, QLatin1Char('0'));
        ui().CodeMemo->setPlainText(program.join(u'\n'));
        if (fault == 0)
            device->usable = false;
        else
            device->refuseNewPage = true;

        print();
        QCOMPARE(dialogs->texts(), QStringList({report}));
        QCOMPARE(dialogs->messages[0].caption, QStringLiteral("Varnok"));
        QCOMPARE(dialogs->messages[0].type, platform::MsgType::Error);
        QVERIFY(!form->LinePrinter().printing());
        QVERIFY(!device->open);
        QCOMPARE(device->aborted, aborted);

        device->usable = true;
        device->refuseNewPage = false;
        dialogs->messages.clear();
        print();
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        QCOMPARE(device->pages, 3);
        QCOMPARE(device->drawn.last().text, datedLine());
        QVERIFY(!device->aborted);
    }
};

QTEST_MAIN(TestPrintCmd)
#include "test_printcmd.moc"
