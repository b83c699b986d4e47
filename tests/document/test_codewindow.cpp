// The editors' lines and the code window: what a line is, byte-exact files
// through an editor, the copy into the code window when it opens and back
// when it closes, and the line count in its status bar.

#include <QTest>

#include "codewindow/codewinunit.h"
#include "document/document.h"
#include "machine/programfile.h"
#include "platform/codepage.h"
#include "platform/errors.h"

#include <QApplication>
#include <QFile>
#include <QStatusBar>
#include <QStyleFactory>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace codewindow;

namespace {

// A main editor with the main window's change handler as far as the code
// window sees it: each run that is not an emptying is counted.
struct Fixture {
    QPlainTextEdit mainMemo;
    TCodeWindow window;
    int mainChanges = 0;
    Fixture()
    {
        window.MainCodeMemo = &mainMemo;
        QObject::connect(&mainMemo, &QPlainTextEdit::textChanged, [this] {
            if (!document::isBeingEmptied(&mainMemo))
                ++mainChanges;
        });
    }
    // What the main window does to open the code window.
    void open()
    {
        mainMemo.hide();
        document::copyLines(&mainMemo, window.CodeMemo);
        window.show();
    }
    QString lineCount() const { return window.Panels[0]->text(); }
};

} // namespace

class TestCodeWindow : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one line") << QStringLiteral("001,") << QStringList{"001,"};
        QTest::newRow("final break not counted") << QStringLiteral("001,\n") << QStringList{"001,"};
        QTest::newRow("empty line before the end") << QStringLiteral("a\n\n") << QStringList{"a", ""};
        QTest::newRow("only a break") << QStringLiteral("\n") << QStringList{""};
        QTest::newRow("empty line inside") << QStringLiteral("a\n\nb") << QStringList{"a", "", "b"};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QPlainTextEdit editor;
        editor.setPlainText(text);
        QCOMPARE(document::lines(&editor), lines);
        QCOMPARE(document::lineCount(&editor), lines.size());
        QCOMPARE(machine::unifyLineBreaks(editor.document()->toRawText()), text);
    }

    // A file written with CR LF loads into an editor and saves back byte for
    // byte, whatever characters of the code page it holds.
    void editorRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("final break") << QByteArray("001,0,1,>,002\r\n002,1,1,<,DUR\r\n");
        QTest::newRow("no final break") << QByteArray("001,0,1,>,002\r\n002,1,1,<,DUR");
        QTest::newRow("turkish letters") << platform::toCodePage(QString::fromUtf8("001,ş,Ğ,>,002 ıİçÇöÖüÜ\r\n"));
        QTest::newRow("no-break space and tab") << QByteArray("001,\xA0,\t,>,DUR\r\n");
        QTest::newRow("empty lines") << QByteArray("\r\n\r\na\r\n\r\n");
        QTest::newRow("empty") << QByteArray();
    }
    void editorRoundTrip()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.vnk"));
        const QString out = dir.filePath(QStringLiteral("out.vnk"));
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        QPlainTextEdit editor;
        ProgramDocument(&editor).Load(in);
        ProgramDocument(&editor).Save(out);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), file);
    }

    // A load that fails leaves the editor's text as it was.
    void failedLoadKeepsText()
    {
        QTemporaryDir dir;
        const QString big = dir.filePath(QStringLiteral("big.vnk"));
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(machine::ProgramCapacity + 1, 'a'));
        }
        QPlainTextEdit editor;
        editor.setPlainText(QStringLiteral("001,eski"));
        for (const QString &path : {big, dir.filePath(QStringLiteral("yok.vnk"))}) {
            QVERIFY_THROWS_EXCEPTION(platform::EInOutError, ProgramDocument(&editor).Load(path));
            QCOMPARE(editor.toPlainText(), QStringLiteral("001,eski"));
        }
    }

    void initialState()
    {
        TCodeWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Kod penceresi"));
        QCOMPARE(window.Panels[0]->text(), QStringLiteral("0 satır"));
        QCOMPARE(window.Panels[1]->text(), QStringLiteral("Değişiklik yapıldı"));
        QCOMPARE(window.CodeMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
    }

    // Each status panel is one sunken panel: along a line through its
    // middle, from just outside it to its inside, exactly one pixel is the
    // dark edge; a frame of the bar around the panel's own would be a second.
    void statusPanels_data()
    {
        QTest::addColumn<int>("panel");
        QTest::newRow("line count") << 0;
        QTest::newRow("change mark") << 1;
    }
    void statusPanels()
    {
        QFETCH(int, panel);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        TCodeWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage bar = window.StatusBar->grab().toImage();
        const QRect r = window.Panels[size_t(panel)]->geometry();
        const QRgb dark = window.StatusBar->palette().color(QPalette::Dark).rgb();
        int leftEdges = 0;
        for (int x = std::max(0, r.left() - 4); x <= r.left() + 4; ++x)
            leftEdges += bar.pixel(x, r.center().y()) == dark;
        int topEdges = 0;
        for (int y = std::max(0, r.top() - 3); y <= r.top() + 3; ++y)
            topEdges += bar.pixel(r.center().x(), y) == dark;
        QCOMPARE(leftEdges, 1);
        QCOMPARE(topEdges, 1);
    }

    // Opening copies the main editor's lines, each with its line break, and
    // shows their count; it changes nothing in the main editor.
    void copyIn_data()
    {
        QTest::addColumn<QString>("mainText");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("count");
        QTest::newRow("new program") << QStringLiteral("001,") << QStringLiteral("001,\n") << QStringLiteral("1 satır");
        QTest::newRow("final break") << QStringLiteral("a\nb\n") << QStringLiteral("a\nb\n") << QStringLiteral("2 satır");
        QTest::newRow("empty last lines") << QStringLiteral("a\n\n\n") << QStringLiteral("a\n\n\n") << QStringLiteral("3 satır");
        QTest::newRow("twelve lines") << QStringLiteral("x\n").repeated(12).chopped(1) << QStringLiteral("x\n").repeated(12)
                                      << QStringLiteral("12 satır");
    }
    void copyIn()
    {
        QFETCH(QString, mainText);
        QFETCH(QString, copy);
        QFETCH(QString, count);
        Fixture f;
        f.mainMemo.setPlainText(mainText);
        f.mainChanges = 0;
        f.open();
        QCOMPARE(f.window.CodeMemo->toPlainText(), copy);
        QCOMPARE(f.lineCount(), count);
        QCOMPARE(f.mainMemo.toPlainText(), mainText);
        QCOMPARE(f.mainChanges, 0);
        QVERIFY(f.mainMemo.isHidden());
    }

    // Closing shows the main editor and gives it the code window's lines;
    // that is a change of the main editor even when nothing was edited.
    void copyBack()
    {
        Fixture f;
        f.mainMemo.setPlainText(QStringLiteral("001,0,1,>,002"));
        f.open();
        f.mainChanges = 0;
        f.window.close();
        QVERIFY(!f.window.isVisible());
        QVERIFY(!f.mainMemo.isHidden());
        QCOMPARE(f.mainMemo.toPlainText(), QStringLiteral("001,0,1,>,002\n"));
        QVERIFY(f.mainChanges > 0);

        // Edits made in the code window reach the main editor on closing.
        f.open();
        QCOMPARE(f.mainMemo.toPlainText(), QStringLiteral("001,0,1,>,002\n"));
        f.window.CodeMemo->moveCursor(QTextCursor::End);
        f.window.CodeMemo->insertPlainText(QStringLiteral("002,1,1,<,DUR"));
        QCOMPARE(f.lineCount(), QStringLiteral("2 satır"));
        QCOMPARE(f.mainMemo.toPlainText(), QStringLiteral("001,0,1,>,002\n"));
        f.window.close();
        QCOMPARE(f.mainMemo.toPlainText(), QStringLiteral("001,0,1,>,002\n002,1,1,<,DUR\n"));
    }

    // An empty editor on either side: opening leaves the line count as it
    // was, closing empties the main editor without running its handler.
    void emptyEditor()
    {
        Fixture f;
        f.mainMemo.setPlainText(QStringLiteral("a\nb\nc"));
        f.open();
        QCOMPARE(f.lineCount(), QStringLiteral("3 satır"));
        f.window.CodeMemo->clear();
        const QString countAfterEdit = f.lineCount();
        QCOMPARE(countAfterEdit, QStringLiteral("0 satır"));
        f.mainChanges = 0;
        f.window.close();
        QCOMPARE(f.mainMemo.toPlainText(), QString());
        QCOMPARE(f.mainChanges, 0);

        f.window.CodeMemo->setPlainText(QStringLiteral("x\ny"));
        QCOMPARE(f.lineCount(), QStringLiteral("2 satır"));
        f.open();
        QCOMPARE(f.window.CodeMemo->toPlainText(), QString());
        QCOMPARE(f.lineCount(), QStringLiteral("2 satır"));
    }

    // A line far wider than the window stays one line through the window.
    void longLine()
    {
        Fixture f;
        const QString line = QStringLiteral("001,0,1,>,002 ") + QString(400, u'x');
        f.mainMemo.setPlainText(line);
        f.window.resize(200, 200);
        f.open();
        QCOMPARE(f.lineCount(), QStringLiteral("1 satır"));
        f.window.close();
        QCOMPARE(document::lines(&f.mainMemo), QStringList{line});
    }
};

QTEST_MAIN(TestCodeWindow)
#include "test_codewindow.moc"
