// The program editor lays its text out without shaping and left to right,
// which makes a key press in a line as long as the capacity cheap; a program
// looks exactly as it does in a plain text editor, in the default font and
// in the fonts "Yazı tipi seç" offers.

#include <QtTest>

#include "document/programeditor.h"

#include <QApplication>
#include <QPlainTextEdit>

// When the editor gets the font its text is shown in.
enum class FontGiven { BeforeShown, Never, AfterShown, InheritedAfterShown };
Q_DECLARE_METATYPE(FontGiven)

class TestProgramEditor : public QObject {
    Q_OBJECT

private slots:
    // Whenever and however the editor comes by its font, its document lays
    // the text out in that font without shaping, left to right.
    void documentFollowsFont_data()
    {
        QTest::addColumn<FontGiven>("given");
        QTest::newRow("set before it is shown") << FontGiven::BeforeShown;
        QTest::newRow("never set: the window's") << FontGiven::Never;
        QTest::newRow("set while shown") << FontGiven::AfterShown;
        QTest::newRow("the window's, changed while shown") << FontGiven::InheritedAfterShown;
    }
    void documentFollowsFont()
    {
        QFETCH(FontGiven, given);
        QFont font(QStringLiteral("Courier New"));
        font.setPixelSize(19);
        font.setBold(true);
        QWidget window;
        QFont windowFont(QStringLiteral("Arial Narrow"));
        windowFont.setPixelSize(11);
        window.setFont(windowFont);
        auto *editor = new document::ProgramEditor(&window);
        editor->setPlainText(QStringLiteral("001,0,1,>,002"));
        if (given == FontGiven::BeforeShown)
            editor->setFont(font);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (given == FontGiven::AfterShown)
            editor->setFont(font);
        if (given == FontGiven::InheritedAfterShown)
            window.setFont(font);
        const QFont expected = given == FontGiven::Never ? windowFont : font;
        const QFont layout = editor->document()->defaultFont();
        QVERIFY(layout.styleStrategy() & QFont::PreferNoShaping);
        QCOMPARE(layout.family(), expected.family());
        QCOMPARE(layout.pixelSize(), expected.pixelSize());
        QCOMPARE(layout.bold(), expected.bold());
        QCOMPARE(editor->document()->defaultTextOption().textDirection(), Qt::LeftToRight);
    }

    void looksTheSame_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        QFont standard(QStringLiteral("Courier New"));
        standard.setPixelSize(19);
        standard.setBold(true);
        QFont dejavu(QStringLiteral("DejaVu Sans Mono"));
        dejavu.setPointSize(11);
        QFont liberation(QStringLiteral("Liberation Mono"));
        liberation.setPointSize(13);
        const QString program = QString::fromUtf8("001,0,ş,>,002 ilk durum\n002,İ,ı,<,DUR\tçıkış; ğüöÇĞÖÜ\n"
                                                  "003,fi,fl,-,003 ffi -> <= != == ...\n");
        for (const auto &[name, font] : {std::pair{"default font", standard}, std::pair{"DejaVu Sans Mono", dejavu},
                                         std::pair{"Liberation Mono", liberation}})
            QTest::newRow(name) << font << program;
    }
    void looksTheSame()
    {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        document::ProgramEditor editor;
        QPlainTextEdit plain;
        for (QPlainTextEdit *e : {static_cast<QPlainTextEdit *>(&editor), &plain}) {
            e->setLineWrapMode(QPlainTextEdit::NoWrap);
            e->setFont(font);
            e->setPlainText(text);
            e->resize(600, 200);
            e->show();
            QVERIFY(QTest::qWaitForWindowExposed(e));
        }
        const QImage mine = editor.viewport()->grab().toImage();
        QCOMPARE(mine, plain.viewport()->grab().toImage());
        // Something was drawn at all.
        QImage blank(mine.size(), mine.format());
        blank.fill(mine.pixel(mine.width() - 1, mine.height() - 1));
        QVERIFY(mine != blank);
    }
};

QTEST_MAIN(TestProgramEditor)
#include "test_programeditor.moc"
