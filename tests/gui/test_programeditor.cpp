// The program editor lays its text out without shaping and left to right,
// which makes a key press in a line as long as the capacity cheap; a program
// looks exactly as it does in a plain text editor, in the default font and
// in the fonts "Yazı tipi seç" offers. It holds its text as the program
// does: line breaks only between its lines, and only what the Turkish code
// page holds, however the text comes in.

#include <QtTest>

#include "document/programeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>

// When the editor gets the font its text is shown in.
enum class FontGiven { BeforeShown, Never, AfterShown, InheritedAfterShown };
Q_DECLARE_METATYPE(FontGiven)

// How text comes into the editor.
enum class Entry { Keys, InputMethod, Paste, Drop, ShiftReturn, ShiftEnter };
Q_DECLARE_METATYPE(Entry)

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

    // What comes in is held as the program holds it, at once, and is one
    // step to undo.
    void heldAsProgramText_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("held");
        const QString ls(QChar(QChar::LineSeparator));
        const QString ps(QChar(QChar::ParagraphSeparator));
        QTest::newRow("typed") << Entry::Keys << QString::fromUtf8("aəΩж😀ş") << QStringLiteral("a????ş");
        QTest::newRow("typed Turkish") << Entry::Keys << QString::fromUtf8("çğıİöşü€") << QString::fromUtf8("çğıİöşü€");
        QTest::newRow("input method") << Entry::InputMethod << QString::fromUtf8("əΩ😀") << QStringLiteral("???");
        QTest::newRow("input method, Turkish") << Entry::InputMethod << QString::fromUtf8("ğ") << QString::fromUtf8("ğ");
        QTest::newRow("pasted") << Entry::Paste << QString::fromUtf8("aəb😀") << QStringLiteral("a?b?");
        QTest::newRow("pasted separators") << Entry::Paste << "a" + ls + "b" + ps + "c\r\nd\re"
                                           << QStringLiteral("a\nb\nc\nd\ne");
        QTest::newRow("dropped") << Entry::Drop << QString::fromUtf8("xж") + ls << QStringLiteral("x?\n");
        QTest::newRow("Shift+Return") << Entry::ShiftReturn << QString() << QStringLiteral("\n");
        QTest::newRow("Shift+keypad Enter") << Entry::ShiftEnter << QString() << QStringLiteral("\n");
    }
    void heldAsProgramText()
    {
        QFETCH(Entry, entry);
        QFETCH(QString, input);
        QFETCH(QString, held);
        document::ProgramEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setFocus();
        const QString before = QStringLiteral("001,\n002,");
        editor.setPlainText(before);
        QTextCursor at = editor.textCursor();
        at.setPosition(4);
        editor.setTextCursor(at);
        switch (entry) {
        case Entry::Keys:
            for (qsizetype i = 0; i < input.size(); ++i) {
                const qsizetype n = input[i].isHighSurrogate() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, input.mid(i, n), Qt::NoModifier);
                i += n - 1;
            }
            break;
        case Entry::InputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QApplication::sendEvent(&editor, &commit);
            break;
        }
        case Entry::Paste:
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::Drop: {
            QMimeData data;
            data.setText(input);
            const QPoint point = editor.cursorRect().center();
            QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(editor.viewport(), &enter);
            QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(editor.viewport(), &move);
            QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(editor.viewport(), &drop);
            break;
        }
        case Entry::ShiftReturn: QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier); break;
        case Entry::ShiftEnter:
            QTest::keyClick(&editor, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
            break;
        }
        const QString expected = QString(before).insert(4, held);
        // The raw text: no separator of the editor's own hides in a line.
        QCOMPARE(editor.document()->toRawText().replace(QChar(QChar::ParagraphSeparator), u'\n'), expected);
        QCOMPARE(editor.document()->blockCount(), int(expected.count(u'\n')) + 1);
        QCOMPARE(editor.textCursor().position(), 4 + held.size());
        if (entry != Entry::Keys) {
            editor.undo();
            QCOMPARE(editor.toPlainText(), before);
        }
        QGuiApplication::clipboard()->clear();
    }
};

QTEST_MAIN(TestProgramEditor)
#include "test_programeditor.moc"
