// Where the line printer puts text on the page: plain lines with tabs,
// wrapping, cutting and alignment, page breaks, table lines in columns,
// tokens, header and footer, and border lines. On the fake printer of
// fakedevice.h: 300 pixels per inch, 30 pixels per character at 10 points,
// line height 50.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <cmath>

#include "support/fakedevice.h"
#include "printing/lineprnt.h"

using namespace printing;

namespace {

// "x,y:text" for every text drawn, in order.
QStringList drawn(const FakeDevice &dev)
{
    // Positions are joined in the order of drawing, so a comparison also fixes the order: a footer
    // drawn before the body must come before it in the expected list.
    QStringList result;
    for (const FakeOp &op : dev.texts())
        result << QStringLiteral("%1,%2:%3").arg(op.at.x()).arg(op.at.y()).arg(op.text);
    return result;
}

// A body 10 characters wide with its top-left corner at (300, 150).
void narrowBody(TLinePrinter &lp)
{
    // The sheet is 8.5 inches wide, so 1.25 and 6.25 leave 1 inch, 300 pixels or 10 characters.
    // Drawing coordinates start at the printable area, not at the paper edge: 1.25 inches less the
    // unprintable 0.25 is x = 300, and 1 inch less the unprintable 0.5 is y = 150.
    lp.setMarginLeft(1.25f);
    lp.setMarginRight(6.25f);
    lp.setMarginTop(1);
}

} // namespace

// Qt Test calls each slot whose name has a _data partner once for every row of that partner. init
// and cleanup run around every row, so a row starts with a new fake device and its recording
// empty. Most tests set up a TLinePrinter, print between beginDoc and endDoc, and compare what the
// device recorded.
class TestPageLayout : public QObject {
    Q_OBJECT
private:
    // Set anew by init for each row and of no use after cleanup, which removes the fake printer.
    FakeDevice *dev = nullptr;

private slots:
    void init() { dev = installFakePrinter(); }
    void cleanup()
    {
        removeFakePrinter();
        // Some tests make Turkish the default locale. The default is global to the process, so
        // without this it would carry over into the tests that follow.
        QLocale::setDefault(QLocale::c());
    }

    void expandTabs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tabSize");
        QTest::addColumn<QString>("expanded");
        // A tab fills up to the next multiple of the tab size: after 2 characters 6 blanks lead to
        // column 8. After 8 characters the text is already at a stop and moves on by 8 blanks, not
        // by none.
        QTest::newRow("to the next stop") << "ab\tc" << 8 << "ab      c";
        QTest::newRow("at a stop, a whole stop") << "abcdefgh\tc" << 8 << "abcdefgh        c";
        QTest::newRow("two tabs") << "\t\tx" << 4 << "        x";
        // A size of 0 has no stops to move to; it is taken as 1, so each tab becomes one blank.
        QTest::newRow("size 0 counts as 1") << "a\tb" << 0 << "a b";
        QTest::newRow("size 1") << "a\t\tb" << 1 << "a  b";
    }

    void expandTabs()
    {
        QFETCH(QString, text);
        QFETCH(int, tabSize);
        QFETCH(QString, expanded);
        // The namespace must be written out: inside the class the plain name finds the test slot
        // itself, which hides the function under test. The same holds for the other three helpers
        // called this way.
        QCOMPARE(printing::expandTabs(text, tabSize), expanded);
    }

    void cutAtLastBlank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cut");
        // The cut comes after the last blank, which stays at the end of the piece. Text without a
        // blank comes back whole, so the caller can break a long word where the width ends.
        QTest::newRow("space") << "ab cd ef" << "ab cd ";
        // The literal is in two parts because a hex escape takes every hex digit that follows:
        // "\x01cd" would be read as one character and not as \x01 with "cd" behind it.
        QTest::newRow("control character is a blank") << "ab\x01" "cd" << "ab\x01";
        QTest::newRow("no blank") << "abcdef" << "abcdef";
        QTest::newRow("ends in a blank") << "ab " << "ab ";
    }

    void cutAtLastBlank()
    {
        QFETCH(QString, text);
        QFETCH(QString, cut);
        QCOMPARE(printing::cutAtLastBlank(text), cut);
    }

    void splitColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // There is one item more than there are bars, and empty items are kept, so a cell keeps
        // its column number. Three bars in "|b||" give four items, and an empty text gives one
        // empty item.
        QTest::newRow("empty") << "" << QStringList{""};
        QTest::newRow("three") << "a|b|c" << QStringList{"a", "b", "c"};
        QTest::newRow("trailing bar") << "a|" << QStringList{"a", ""};
        QTest::newRow("empty inside") << "|b||" << QStringList{"", "b", "", ""};
    }

    void splitColumns()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(printing::splitColumns(text), items);
    }

    void replaceToken_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("every occurrence") << "7" << "{$PAGE}/{$PAGE}" << "7/7";
        QTest::newRow("exact case") << "7" << "{$page}" << "{$page}";
        // Replacing starts over after each hit, so a value that contains the token would bring it
        // back for ever. Such a value leaves the text as it was.
        QTest::newRow("value holds the token") << "x{$PAGE}" << "a {$PAGE}" << "a {$PAGE}";
        // Removing the inner {$PAGE} joins the rest into a new {$PAGE}, which is found because the
        // search begins again at the start, and the result is empty.
        QTest::newRow("searched again from the start") << "" << "{${$PAGE}PAGE}" << "";
    }

    void replaceToken()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(printing::replaceToken(QStringLiteral("{$PAGE}"), value, text), result);
    }

    void plainLines_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        const int left = taLeftJustify;
        QTest::newRow("fits exactly") << true << left << QStringList{"0123456789"} << QStringList{"300,150:0123456789"};
        QTest::newRow("wrapped after the last blank that fits")
            << true << left << QStringList{"aaa bbb ccc"} << QStringList{"300,150:aaa bbb ", "300,200:ccc"};
        // The word fills the line and the blank stands just behind it. That one blank is swallowed
        // by the break; a second one would begin the next line, as the row below shows.
        QTest::newRow("a blank at the break is dropped")
            << true << left << QStringList{"aaaaaaaaaa bbb"} << QStringList{"300,150:aaaaaaaaaa", "300,200:bbb"};
        QTest::newRow("further blanks stay")
            << true << left << QStringList{"aaaaaaaaaa  bbb"} << QStringList{"300,150:aaaaaaaaaa", "300,200: bbb"};
        QTest::newRow("a long word is broken")
            << true << left << QStringList{"abcdefghijklmnopqrstuvwxy"}
            << QStringList{"300,150:abcdefghij", "300,200:klmnopqrst", "300,250:uvwxy"};
        // Without wrapping the line is cut at the character, not at a blank, and the rest is lost;
        // the next text still goes on a new line.
        QTest::newRow("cut without wrapping")
            << false << left << QStringList{"aaa bbb ccc", "x"} << QStringList{"300,150:aaa bbb cc", "300,200:x"};
        // The trailing blank counts in the width: "aaa bbb " is 240 pixels, so it starts at 600 -
        // 240 = 360, and "ccc" at 600 - 90 = 510.
        QTest::newRow("right, trailing blank at the edge")
            << true << int(taRightJustify) << QStringList{"aaa bbb ccc"} << QStringList{"360,150:aaa bbb ", "510,200:ccc"};
        // Half of the free width goes to the left: 300 + (300 - 240) / 2 = 330, then 300 + (300 -
        // 90) / 2 = 405.
        QTest::newRow("centre")
            << true << int(taCenter) << QStringList{"aaa bbb ccc"} << QStringList{"330,150:aaa bbb ", "405,200:ccc"};
        QTest::newRow("tab expanded") << true << left << QStringList{"ab\tc"} << QStringList{"300,150:ab      c"};
        // The tab gives 8 blanks, 17 characters in all. Ten go on the first line, one blank is
        // dropped at the break, and 5 blanks with the "x" are left.
        QTest::newRow("tab expanded, then wrapped")
            << true << left << QStringList{"abcdefgh\tx"} << QStringList{"300,150:abcdefgh  ", "300,200:     x"};
        // Nothing is drawn for the empty text, yet "x" stands at 200 and not at 150.
        QTest::newRow("an empty line advances") << true << left << QStringList{"", "x"} << QStringList{"300,200:x"};
        // "W" is 400 pixels wide, more than the whole body.
        QTest::newRow("too wide a character alone") << true << left << QStringList{"W", "x"} << QStringList{"300,150:W", "300,200:x"};
        // Right alignment would put it at 600 - 400 = 200, left of the body; text wider than the
        // body starts at the left edge instead.
        QTest::newRow("too wide a character, right") << true << int(taRightJustify) << QStringList{"W"} << QStringList{"300,150:W"};
        // At least one character goes on each line even when it does not fit, otherwise wrapping
        // would make no progress.
        QTest::newRow("too wide a character, wrapped")
            << true << left << QStringList{"aWb"} << QStringList{"300,150:a", "300,200:W", "300,250:b"};
        QTest::newRow("too wide a character, cut") << false << left << QStringList{"Wab"} << QStringList{"300,150:W"};
    }

    void plainLines()
    {
        QFETCH(bool, wrap);
        QFETCH(int, alignment);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        dev->wideChars.insert(QLatin1Char('W'), 400);
        TLinePrinter lp;
        narrowBody(lp);
        // All expected positions rest on this width, so a wrong one is reported here first and not
        // as a puzzling difference in coordinates.
        QCOMPARE(lp.bodyWidth(), 300);
        lp.setWordWrap(wrap);
        lp.setAlignment(TAlignment(alignment));
        lp.beginDoc();
        for (const QString &t : texts)
            lp.writeLine(t);
        lp.endDoc();
        QCOMPARE(drawn(*dev), expected);
    }

    void fitTextMeasuresAboutLog2_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("100") << 100;
        QTest::newRow("1000") << 1000;
        QTest::newRow("100000") << 100000;
    }

    // A long line must not be measured once per character. The number of measurements may grow
    // with the logarithm of the length: at most 11 for 100 characters, 14 for 1000 and 21 for
    // 100000.
    void fitTextMeasuresAboutLog2()
    {
        QFETCH(int, length);
        TLinePrinter lp;
        lp.setWordWrap(false);
        lp.beginDoc();
        // Reset after beginDoc, so that measurements made while the document starts are not
        // counted against the line.
        dev->measures = 0;
        lp.writeLine(QString(length, QLatin1Char('a')));
        // The line, the cut and the fitting prefix once each, and the bisection.
        QVERIFY2(dev->measures <= int(std::ceil(std::log2(length))) + 4, qPrintable(QString::number(dev->measures)));
        lp.endDoc();
        // The default body is 2400 pixels wide, which holds 80 characters of 30 pixels.
        QCOMPARE(drawn(*dev), QStringList{QStringLiteral("0,0:") + QString(80, QLatin1Char('a'))});
    }

    void pageBreaks_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("perPage");
        // The body is 3000 pixels high; a line of s points is 5s high.
        QTest::newRow("10 heights, 9 lines") << 60 << 20 << 3 << 9;
        QTest::newRow("one short of full") << 10 << 58 << 1 << 58;
        // The break is taken right after the line that fills the page, without waiting for more
        // text: the 59th line leaves y at 2950, and a second page is begun though nothing is
        // written on it. With 58 lines y is 2900, and one page is enough.
        QTest::newRow("last line fills the page") << 10 << 59 << 2 << 59;
        QTest::newRow("several pages") << 10 << 120 << 3 << 59;
        // Lines are 35 pixels high. After 85 lines y is 2975 and another line would end at 3010,
        // so the 86th opens page 2.
        QTest::newRow("not a whole number of heights") << 7 << 86 << 2 << 85;
    }

    void pageBreaks()
    {
        QFETCH(int, points);
        QFETCH(int, written);
        QFETCH(int, pages);
        QFETCH(int, perPage);
        TLinePrinter lp;
        // font() is read into a local, changed and handed back through setFont, so that the
        // printer takes up the new line height, checked below.
        platform::PrinterFont f = lp.font();
        f.setSize(points);
        lp.setFont(f);
        const int height = 5 * points;
        QCOMPARE(lp.lineHeight(), height);
        lp.beginDoc();
        for (int i = 0; i < written; ++i)
            lp.writeLine(QStringLiteral("L%1").arg(i));
        lp.endDoc();
        QCOMPARE(dev->pages, pages);
        const QList<FakeOp> texts = dev->texts();
        QCOMPARE(texts.size(), written);
        for (int i = 0; i < written; ++i) {
            QCOMPARE(texts[i].page, 1 + i / perPage);
            QCOMPARE(texts[i].at.y(), (i % perPage) * height);
        }
    }

    void alignmentKeptAcrossBreak()
    {
        // A taller font leaves no room for the next line: the break is taken
        // before the line, which keeps its alignment on the new page.
        TLinePrinter lp;
        lp.setMarginBottom(0.5f + 8.5f); // a body of 450 pixels
        lp.setAlignment(taRightJustify);
        lp.beginDoc();
        lp.writeLine(QStringLiteral("a"));
        lp.writeLine(QStringLiteral("b"));
        platform::PrinterFont f = lp.font();
        f.setSize(80); // cell 320 plus leading 40
        lp.setFont(f);
        // Two lines of 50 pixels leave y at 100, so 350 of the 450 pixels remain, too few for the
        // taller line. With the small font there was still room, so no break was due after "b". On
        // the new page the right edge is kept: 2400 - 240 = 2160.
        lp.writeLine(QStringLiteral("c")); // 240 pixels wide
        lp.endDoc();
        QCOMPARE(drawn(*dev), (QStringList{"2370,0:a", "2370,50:b", "2160,0:c"}));
        QCOMPARE(dev->texts().last().page, 2);
    }

    void tableLines_data()
    {
        // The user's own locale where the row reads a decimal separator, empty
        // where it reads none; a row runs where the system has that locale.
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("format");
        QTest::addColumn<float>("defaultWidth");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Markers set the alignment: < left, > right, ^ centre. Each column is 300 pixels wide, so
        // they start at 300, 600 and 900; "b" ends at 900 and starts at 870, and "c" stands at 900
        // + (300 - 30) / 2 = 1035. A cell without a column is not printed.
        QTest::newRow("left, right, centre; extra cell dropped")
            << "" << "<1|>1|^1" << 0.0f << "a|b|c|d" << QStringList{"300,150:a", "870,150:b", "1035,150:c"};
        QTest::newRow("fewer cells than columns") << "" << "1|1" << 0.0f << "a" << QStringList{"300,150:a"};
        QTest::newRow("cut to the column") << "" << "1" << 0.0f << "abcdefghijkl" << QStringList{"300,150:abcdefghij"};
        QTest::newRow("markers alone take the default width")
            << "" << "<|>" << 1.0f << "a|b" << QStringList{"300,150:a", "870,150:b"};
        // A bar alone makes two columns, both without width or marker, so both take the default
        // width and are left aligned.
        QTest::newRow("empty specification") << "" << "|" << 1.0f << "a|b" << QStringList{"300,150:a", "600,150:b"};
        // "x" is no number, so the column is 0.5 inch or 150 pixels wide, but it is still right
        // aligned: 300 + 150 - 30 = 420.
        QTest::newRow("bad width takes the default, marker stays")
            << "" << ">x|1" << 0.5f << "a|b" << QStringList{"420,150:a", "450,150:b"};
        // A width of 1.5 inches is 450 pixels, so "a" starts at 300 + 450 - 30 = 720 and the next
        // column at 750.
        QTest::newRow("decimal point") << "en_US" << ">1.5|1" << 0.0f << "a|b" << QStringList{"720,150:a", "750,150:b"};
        QTest::newRow("decimal comma") << "tr_TR" << ">1,5|1" << 0.0f << "a|b" << QStringList{"720,150:a", "750,150:b"};
        // "1.5" is not a valid number here and falls back to the default of 0.5 inch, which puts
        // "b" at 450; read as 1.5 it would stand at 750.
        QTest::newRow("point where the comma is decimal")
            << "tr_TR" << "1.5|1" << 0.5f << "a|b" << QStringList{"300,150:a", "450,150:b"};
        // The column is 15 pixels wide, narrower than one character. The first character is
        // printed all the same, and centring moves it 7 pixels left of the column; the next column
        // still starts at 315.
        QTest::newRow("one character stays, centred past the column")
            << "en_US" << "^0.05|1" << 0.0f << "ab|c" << QStringList{"293,150:a", "315,150:c"};
        // Sums beyond the range of int are held at 2147483647. Wrapped around, they would become
        // negative and put the later columns left of the page.
        QTest::newRow("widths past the device's range stay at its edge")
            << "" << "55555555555555555555|>1|1" << 0.0f << "a|b|c"
            << QStringList{"300,150:a", "2147483647,150:b", "2147483647,150:c"};
    }

    void tableLines()
    {
        QFETCH(QString, system);
        QFETCH(QString, format);
        QFETCH(float, defaultWidth);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The system locale cannot be chosen from within the test, so a row for another locale is
        // skipped and not failed.
        if (!system.isEmpty() && QLocale::system().name() != system)
            QSKIP("the row reads the decimal separator of another locale than the system's");
        // Widths are read in the user's own number format, whatever the
        // program's own language.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        TLinePrinter lp;
        narrowBody(lp);
        lp.setDefaultColWidth(defaultWidth);
        lp.setTableFormat(format);
        lp.beginDoc();
        lp.writeTableLine(text);
        lp.endDoc();
        QCOMPARE(drawn(*dev), expected);
    }

    void writeLines_data()
    {
        QTest::addColumn<bool>("useTable");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("expected");
        // Both lines use the same columns: "a" and "c" end at 300 and so start at 270. A line with
        // fewer cells leaves the other columns empty.
        QTest::newRow("as table lines") << true << ">1|1" << QStringList{"270,0:a", "300,0:b", "270,50:c"};
        // Table printing needs a format as well as the request for it. Without one the bars are
        // ordinary text.
        QTest::newRow("no format: plain") << true << "" << QStringList{"0,0:a|b", "0,50:c"};
        QTest::newRow("plain asked for") << false << ">1|1" << QStringList{"0,0:a|b", "0,50:c"};
    }

    void writeLines()
    {
        QFETCH(bool, useTable);
        QFETCH(QString, format);
        QFETCH(QStringList, expected);
        TLinePrinter lp;
        lp.setTableFormat(format);
        lp.setLines({"a|b", "c"});
        lp.beginDoc();
        lp.writeLines(useTable);
        lp.endDoc();
        QCOMPARE(drawn(*dev), expected);
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("printed");
        // Pages count from 1 but lines from 0, so the first table line on the first page gives
        // 1/0.
        QTest::newRow("page and line") << "Job" << "{$PAGE}/{$LINE}" << "1/0";
        QTest::newRow("title twice") << "Job" << "{$TITLE}-{$TITLE}" << "Job-Job";
        // The user's short date format, whatever the program's own locale.
        QTest::newRow("date") << "Job" << "{$DATE}" << QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        QTest::newRow("exact case only") << "Job" << "{$Page}" << "{$Page}";
        // The title's own text is not searched for other tokens once it stands in the cell, so a
        // title is printed as it was given.
        QTest::newRow("a title with a page token is printed unchanged") << "{$PAGE}" << "{$TITLE}" << "{$PAGE}";
        // The title contains the token it should replace, so replaceToken leaves the cell
        // untouched and the token itself is printed, not the title.
        QTest::newRow("a title with its own token") << "a{$TITLE}" << "{$TITLE}" << "{$TITLE}";
    }

    void tokens()
    {
        QFETCH(QString, title);
        QFETCH(QString, cell);
        QFETCH(QString, printed);
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); // as the program sets it
        TLinePrinter lp;
        lp.setTitle(title);
        // One column of 8 inches, the whole default body, so that no cell here is cut.
        lp.setTableFormat(QStringLiteral("8"));
        lp.beginDoc();
        lp.writeTableLine(cell);
        lp.writeLine(cell); // plain lines keep their tokens
        lp.endDoc();
        QCOMPARE(drawn(*dev), (QStringList{"0,0:" + printed, "0,50:" + cell}));
    }

    // {$TIME} is the time in the user's long time format, without the time
    // zone that format names.
    void timeToken()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        TLinePrinter lp;
        lp.setTableFormat(QStringLiteral("8"));
        const QDateTime before = QDateTime::currentDateTime();
        lp.beginDoc();
        lp.writeTableLine(QStringLiteral("{$TIME}"));
        lp.endDoc();
        const QDateTime after = QDateTime::currentDateTime();
        QStringList expected;
        // The clock may move on while the line is printed, so the time before and the time after
        // are both accepted.
        for (const QDateTime &t : {before, after}) {
            QString full = QLocale::system().toString(t.time(), QLocale::LongFormat);
            expected << full.remove(t.timeZoneAbbreviation()).trimmed();
        }
        const QString printed = dev->texts().value(0).text;
        QVERIFY2(expected.contains(printed), qPrintable(printed + QStringLiteral(" / ") + expected.join(u'|')));
    }

    void lineTokenCountsPerPage()
    {
        TLinePrinter lp;
        lp.setTableFormat(QStringLiteral("1"));
        lp.setHeader(QStringLiteral("{$LINE}|{$PAGE}"));
        lp.setHeaderFormat(QStringLiteral("1|1"));
        lp.setMarginTop(1);
        lp.beginDoc();
        for (int i = 0; i < 60; ++i) // 56 lines to a page of 2850 pixels
            lp.writeTableLine(QStringLiteral("{$LINE}"));
        lp.endDoc();
        const QList<FakeOp> texts = dev->texts();
        QStringList page1, page2;
        for (const FakeOp &op : texts)
            (op.page == 1 ? page1 : page2) << op.text;
        QCOMPARE(page1.mid(0, 4), (QStringList{"0", "1", "0", "1"})); // header, then lines 0 and 1
        QCOMPARE(page1.last(), QStringLiteral("55"));
        // The header shows the counter as the page began, and the new page number.
        QCOMPARE(page2.mid(0, 4), (QStringList{"55", "2", "0", "1"}));
    }

    void headerAndFooter_data()
    {
        QTest::addColumn<float>("marginBottom");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("footerFormat");
        QTest::addColumn<QStringList>("expected");
        // Top margin 1 inch: 150 printable pixels above the body; body 2700
        // pixels high with a 1 inch bottom margin.
        QTest::newRow("header without format: first character only")
            << 1.0f << "Page" << "" << "" << QStringList{"0,50:P", "0,150:body"};
        // "1 Job" is 150 pixels wide, so it starts at (1800 - 150) / 2 = 825. The footer is listed
        // before the body because it is drawn when the page begins.
        QTest::newRow("footer centred across six inches")
            << 1.0f << "" << "{$PAGE} {$TITLE}" << "^6" << QStringList{"825,2900:1 Job", "0,150:body"};
        // The body ends at 2970, which leaves 30 printable pixels for a line of 50. Centred, it
        // starts 10 pixels above the end of the body, at 2960, and the body text still begins at
        // 150.
        QTest::newRow("footer in a margin lower than a line does not advance")
            << 0.6f << "" << "F" << "1" << QStringList{"0,2960:F", "0,150:body"};
    }

    void headerAndFooter()
    {
        QFETCH(float, marginBottom);
        QFETCH(QString, header);
        QFETCH(QString, footer);
        QFETCH(QString, footerFormat);
        QFETCH(QStringList, expected);
        TLinePrinter lp;
        lp.setTitle(QStringLiteral("Job"));
        lp.setMarginTop(1);
        lp.setMarginBottom(marginBottom);
        lp.setHeader(header);
        lp.setFooter(footer);
        lp.setFooterFormat(footerFormat);
        lp.setTableFormat(QStringLiteral("2"));
        lp.beginDoc();
        // The footer is printed in its own format through the table code, so the user's table
        // format has to be restored before beginDoc returns.
        QCOMPARE(lp.tableFormat(), QStringLiteral("2")); // put back after the footer
        lp.writeLine(QStringLiteral("body"));
        lp.endDoc();
        QCOMPARE(drawn(*dev), expected);
    }

    void borders_data()
    {
        QTest::addColumn<int>("borders");
        QTest::addColumn<float>("offset");
        QTest::addColumn<QStringList>("expected");
        // Body: left 300, top 150, 1800 wide, 2700 high.
        QTest::newRow("none") << 0 << 0.1f << QStringList{};
        // 0.1 inch is 30 pixels, and a positive offset moves every side outwards: 300 - 30 = 270,
        // 150 - 30 = 120, 2100 + 30 = 2130 and 2850 + 30 = 2880. A negative offset moves them into
        // the body.
        QTest::newRow("all four, outside")
            << int(pbTop | pbBottom | pbLeft | pbRight) << 0.1f
            << QStringList{"270,120-2130,120/2", "270,2880-2130,2880/2", "270,120-270,2880/2", "2130,120-2130,2880/2"};
        QTest::newRow("left, inside") << int(pbLeft) << -0.1f << QStringList{"330,180-330,2820/2"};
        QTest::newRow("bottom, on the body") << int(pbBottom) << 0.0f << QStringList{"300,2850-2100,2850/2"};
        // The offset itself is held at 2147483647 pixels before it is subtracted, so the left end
        // is 300 - 2147483647 = -2147483347; the right end would pass the limit and stays at it.
        QTest::newRow("an offset past the device's range stays at its edge")
            << int(pbTop) << 1e9f << QStringList{"-2147483347,-2147483497-2147483647,-2147483497/2"};
    }

    void borders()
    {
        QFETCH(int, borders);
        QFETCH(float, offset);
        QFETCH(QStringList, expected);
        TLinePrinter lp;
        lp.setMarginLeft(1.25f);
        lp.setMarginRight(1.25f);
        lp.setMarginTop(1);
        lp.setMarginBottom(1);
        lp.setPageBorders(TPageBorders(borders));
        lp.setBorderOffset(offset);
        lp.beginDoc();
        // The second page is there to show that borders are drawn on each page. The loop below
        // compares the lines of page 1 in detail, and the last check counts those of both.
        lp.newPage();
        lp.endDoc();
        QStringList lines;
        for (const FakeOp &op : dev->lines()) {
            if (op.page == 1)
                lines << QStringLiteral("%1,%2-%3,%4/%5").arg(op.at.x()).arg(op.at.y()).arg(op.to.x()).arg(op.to.y()).arg(op.pen);
        }
        QCOMPARE(lines, expected);
        QCOMPARE(dev->lines().size(), 2 * expected.size()); // on every page
    }

    void borderPenFollowsResolution()
    {
        dev->dpiX = 600;
        dev->dpiY = 900;
        TLinePrinter lp;
        lp.setPageBorders(pbTop | pbLeft);
        lp.beginDoc();
        lp.endDoc();
        const QList<FakeOp> lines = dev->lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].pen, 6);
        QCOMPARE(lines[1].pen, 4);
        QCOMPARE(lp.font().pixelsPerInch, 900);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, below the class, or the program would not link.
QTEST_MAIN(TestPageLayout)
#include "test_pagelayout.moc"
