// The line printer's geometry, conversions, properties, documents, events and
// progress window, on a recording fake printer.

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "support/fakedevice.h"
#include "printing/lineprnt.h"
#include "printing/prntprogdlg.h"

using namespace printing;

namespace {

// Checks a line printer object against a recording fake device, so that page geometry, margins,
// fonts, document control, events and the progress window can be compared with exact numbers. The
// helpers turn a thrown printer error into its message and collect the live progress windows. A
// fresh fake is installed before each test and removed after it; tests change its fields to act as
// another resolution, paper or a failing printer. Tables in the _data slots feed the slot of the
// same name, and the enums let one test body pick the setter, margin or failure for a row. The
// object under test must be created after the fake is installed, since construction already reads
// and sets printer state.
enum class Setter { Top, Bottom, Left, Right, Title, Orientation, Unit };
enum class Margin { Top, Bottom, Left, Right };
enum class DocumentFault { EndWithoutDocument, NewPageWithoutDocument, BeginWhileOpen, BeginRefused };

// Runs the action and returns the text of the ELinePrinter it throws. With no throw the result is
// an empty string, so comparing it with a non-empty message also proves that the error was raised.
// Other exception types pass through and fail the test.
QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ELinePrinter &e) {
        return e.message();
    }
    return QString();
}

// Qt's top-level list includes hidden widgets, so an empty result means that the windows are
// destroyed and not merely hidden. Visibility has to be checked separately.
QList<TPrntProgDlg *> progressWindows()
{
    QList<TPrntProgDlg *> result;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<TPrntProgDlg *>(w))
            result << d;
    return result;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data slots. A test
// with a _data slot runs once for each row.
class TestLinePrinter : public QObject {
    Q_OBJECT
private:
    // Points at the fake installed for the current test or row. init() replaces it, so settings
    // made by one row do not reach the next.
    FakeDevice *dev = nullptr;

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as around each plain test,
    // so rows are independent of one another.
    void init() { dev = installFakePrinter(); }
    void cleanup() { removeFakePrinter(); }

    void initialValues()
    {
        // Construction sets the shared orientation and title, whatever they were.
        dev->orient = poLandscape;
        // The title is set on the shared printer before the object exists. Setting it afterwards
        // would not show that construction clears it.
        platform::Printer::instance().setTitle(QStringLiteral("old"));
        TLinePrinter lp;
        QCOMPARE(lp.orientation(), poPortrait);
        QCOMPARE(lp.title(), QString());
        QCOMPARE(lp.font().font.family(), QStringLiteral("Courier New"));
        QCOMPARE(lp.font().size(), 10);
        QCOMPARE(lp.marginTop(), 0.5f);
        QCOMPARE(lp.marginBottom(), 0.5f);
        QCOMPARE(lp.marginLeft(), 0.25f);
        QCOMPARE(lp.marginRight(), 0.25f);
        // The default margins equal the unprintable strips, 0.25 inch at the sides and 0.5 inch at
        // top and bottom, so the body is the whole printable area: 8 by 10 inches at 300 dpi gives
        // 2400 by 3000 pixels.
        QCOMPARE(lp.bodyWidth(), 2400);
        QCOMPARE(lp.bodyHeight(), 3000);
        QCOMPARE(lp.tabSize(), 8);
        QVERIFY(lp.wordWrap());
        QCOMPARE(lp.lineHeight(), 50);
        QCOMPARE(lp.pageNumber(), 0);
    }

    void figures_data()
    {
        QTest::addColumn<bool>("usable");
        QTest::addColumn<TMeasureUnit>("unit");
        // The right and bottom minimums are what remains of the paper: without a printer in
        // millimetres, 210 - 198 - 6 leaves 6 and 297 - 284 - 6 leaves 7.
        QTest::addColumn<QList<float>>("expected"); // physical w, h, printable w, h, min l, t, r, b
        QTest::newRow("printer, inches") << true << muInches
                                         << QList<float>{8.5f, 11, 8, 10, 0.25f, 0.5f, 0.25f, 0.5f};
        QTest::newRow("printer, millimetres") << true << muMillimeters
                                              << QList<float>{215.9f, 279.4f, 203.2f, 254, 6.35f, 12.7f, 6.35f, 12.7f};
        QTest::newRow("no printer, inches") << false << muInches
                                            << QList<float>{8.5f, 11, 8, 10.5f, 0.25f, 0.25f, 0.25f, 0.25f};
        // These are separate metric figures and not the inch row converted: 8.5 inches would be
        // 215.9 mm, but the expected width is 210.
        QTest::newRow("no printer, millimetres") << false << muMillimeters
                                                 << QList<float>{210, 297, 198, 284, 6, 6, 6, 7};
    }

    void figures()
    {
        QFETCH(bool, usable);
        QFETCH(TMeasureUnit, unit);
        QFETCH(QList<float>, expected);
        // Set before construction, so the object starts out with or without a usable printer as
        // the row asks.
        dev->usable = usable;
        TLinePrinter lp;
        lp.setMeasureUnit(unit);
        const QList<float> actual{lp.physicalWidth(), lp.physicalHeight(), lp.printableAreaWidth(),
                                  lp.printableAreaHeight(), lp.minMarginLeft(), lp.minMarginTop(),
                                  lp.minMarginRight(), lp.minMarginBottom()};
        // The order of actual must match the order of expected, as the index is all that a failure
        // message gives. An absolute tolerance absorbs float error from the unit conversion.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(qAbs(actual[i] - expected[i]) < 1e-4f, qPrintable(QStringLiteral("figure %1: %2").arg(i).arg(actual[i])));
    }

    void noPrinter()
    {
        dev->usable = false;
        TLinePrinter lp; // silent
        // 8 inches of printable width at 300 pixels per inch, the same resolution that stands in
        // when the device reports none.
        QCOMPARE(lp.bodyWidth(), 2400);
        QCOMPARE(lp.lineHeight(), 10);
        QCOMPARE(lp.title(), QStringLiteral("<Unknown>"));
        QCOMPARE(lp.orientation(), poPortrait);
        // None of these setters may throw without a printer; an escaping exception would fail the
        // test. The line height also stays at 10 after the font assignment instead of being
        // measured.
        lp.setTitle(QStringLiteral("x"));
        lp.setOrientation(poLandscape);
        lp.setFont(lp.font());
        QCOMPARE(lp.lineHeight(), 10);
        QStringList events;
        // The handler runs before the printer is asked to start, so it is called even though
        // beginDoc() then fails.
        lp.setOnBeginDoc([&](TLinePrinter &) { events << "BeginDoc"; });
        QCOMPARE(messageOf([&] { lp.beginDoc(); }), QStringLiteral("Unable to begin printing."));
        QCOMPARE(events, QStringList{"BeginDoc"});
        QVERIFY(!lp.printing());
    }

    void unitsToPixels_data()
    {
        QTest::addColumn<TMeasureUnit>("unit");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one inch") << muInches << 300 << 1.0f << 300;
        // 0.875 * 300 is 262.5, which goes to the even 262, while 0.625 * 300 is 187.5 and goes to
        // the even 188. Rounding halves upward would break the first row, and truncating would
        // break the second.
        QTest::newRow("half to even, down") << muInches << 300 << 0.875f << 262;
        QTest::newRow("half to even, up") << muInches << 300 << 0.625f << 188;
        // The resolution of 2 makes an exact negative half: -1.25 * 2 is -2.5, which rounds to the
        // even -2.
        QTest::newRow("negative half") << muInches << 2 << -1.25f << -2;
        QTest::newRow("inch in millimetres") << muMillimeters << 300 << 25.4f << 300;
        // 300 / 25.4 is about 11.81, rounded to 12.
        QTest::newRow("millimetre") << muMillimeters << 300 << 1.0f << 12;
        QTest::newRow("other resolution") << muInches << 600 << 1.5f << 900;
    }

    void unitsToPixels()
    {
        QFETCH(TMeasureUnit, unit);
        QFETCH(int, dpi);
        QFETCH(float, value);
        QFETCH(int, pixels);
        TLinePrinter lp;
        lp.setMeasureUnit(unit);
        // The resolution changes after construction, so the conversions must read it from the
        // device on each call. With a value kept from construction, the 600 dpi row would give 450
        // instead of 900.
        dev->dpiX = dpi;
        dev->dpiY = dpi;
        QCOMPARE(lp.unitsToPixelsX(value), pixels);
        QCOMPARE(lp.unitsToPixelsY(value), pixels);
    }

    void pixelsToUnits_data()
    {
        QTest::addColumn<TMeasureUnit>("unit");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<float>("value");
        QTest::newRow("inches") << muInches << 300 << 150 << 0.5f;
        QTest::newRow("millimetres") << muMillimeters << 300 << 300 << 25.4f;
        QTest::newRow("other resolution") << muInches << 600 << 300 << 0.5f;
        // A reported resolution of 0 must not be divided by. 300 is used in its place, so 600
        // pixels come out as 2 inches.
        QTest::newRow("no resolution") << muInches << 0 << 600 << 2.0f;
    }

    void pixelsToUnits()
    {
        QFETCH(TMeasureUnit, unit);
        QFETCH(int, dpi);
        QFETCH(int, pixels);
        QFETCH(float, value);
        TLinePrinter lp;
        lp.setMeasureUnit(unit);
        dev->dpiX = dpi;
        dev->dpiY = dpi;
        QCOMPARE(lp.pixelsToUnitsX(pixels), value);
        QCOMPARE(lp.pixelsToUnitsY(pixels), value);
    }

    void marginClamping_data()
    {
        QTest::addColumn<Margin>("margin");
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("stored");
        QTest::newRow("top in range") << Margin::Top << 0.875f << 0.875f;
        QTest::newRow("top raised to the strip") << Margin::Top << 0.1f << 0.5f;
        // The upper limit is the paper size less the strip on the opposite side: 11 - 0.5 = 10.5
        // for top and bottom, and 8.5 - 0.25 = 8.25 for left and right.
        QTest::newRow("top lowered to the bottom strip") << Margin::Top << 20.0f << 10.5f;
        QTest::newRow("bottom raised") << Margin::Bottom << 0.0f << 0.5f;
        QTest::newRow("bottom lowered") << Margin::Bottom << 11.0f << 10.5f;
        QTest::newRow("left raised") << Margin::Left << -1.0f << 0.25f;
        QTest::newRow("left lowered") << Margin::Left << 9.0f << 8.25f;
        QTest::newRow("right raised") << Margin::Right << 0.0f << 0.25f;
        QTest::newRow("right lowered") << Margin::Right << 8.5f << 8.25f;
    }

    void marginClamping()
    {
        QFETCH(Margin, margin);
        QFETCH(float, value);
        QFETCH(float, stored);
        TLinePrinter lp;
        switch (margin) {
        case Margin::Top:
            lp.setMarginTop(value);
            QCOMPARE(lp.marginTop(), stored);
            break;
        case Margin::Bottom:
            lp.setMarginBottom(value);
            QCOMPARE(lp.marginBottom(), stored);
            break;
        case Margin::Left:
            lp.setMarginLeft(value);
            QCOMPARE(lp.marginLeft(), stored);
            break;
        case Margin::Right:
            lp.setMarginRight(value);
            QCOMPARE(lp.marginRight(), stored);
            break;
        }
    }

    void bodyFollowsMargins()
    {
        TLinePrinter lp;
        lp.setMarginTop(1);
        lp.setMarginBottom(0.875f);
        lp.setMarginLeft(1.25f);
        lp.setMarginRight(0.5f);
        // Margins are measured from the paper edge, but the pixel values count from the printable
        // area. Top is 1 * 300 - 150 = 150 and left is 1.25 * 300 - 75 = 300, with the strip taken
        // off each time.
        QCOMPARE(lp.topMarginPixels(), 150);
        QCOMPARE(lp.bottomMarginPixels(), 112); // 112.5, half to even
        QCOMPARE(lp.leftMarginPixels(), 300);
        QCOMPARE(lp.rightMarginPixels(), 75);
        // Width is 2400 - 300 - 75 = 2025 and height is 3000 - 150 - 112 = 2738. The strips are
        // already outside 2400 and 3000, so they must not be subtracted again.
        QCOMPARE(lp.bodyWidth(), 2400 - 300 - 75);
        QCOMPARE(lp.bodyHeight(), 3000 - 150 - 112);
    }

    void refusedWhilePrinting_data()
    {
        QTest::addColumn<Setter>("setter");
        QTest::addColumn<QString>("message");
        QTest::newRow("top") << Setter::Top << "Unable to change top margin while printing";
        QTest::newRow("bottom") << Setter::Bottom << "Unable to change bottom margin while printing";
        QTest::newRow("left") << Setter::Left << "Unable to change left margin while printing";
        QTest::newRow("right") << Setter::Right << "Unable to change right margin while printing";
        QTest::newRow("title") << Setter::Title << "Unable to change title while printing";
        QTest::newRow("orientation") << Setter::Orientation << "Unable to change orientation while printing";
        // Changing the unit sets the margins again, top first, so the error raised is the one for
        // the top margin.
        QTest::newRow("measure unit") << Setter::Unit << "Unable to change top margin while printing";
    }

    void refusedWhilePrinting()
    {
        QFETCH(Setter, setter);
        QFETCH(QString, message);
        TLinePrinter lp;
        // A top margin and a title other than the defaults make it visible if a refused call
        // resets a value instead of leaving it alone.
        lp.setMarginTop(1);
        lp.setTitle(QStringLiteral("Job"));
        lp.beginDoc();
        const QString got = messageOf([&] {
            switch (setter) {
            case Setter::Top:
                lp.setMarginTop(2);
                break;
            case Setter::Bottom:
                lp.setMarginBottom(2);
                break;
            case Setter::Left:
                lp.setMarginLeft(2);
                break;
            case Setter::Right:
                lp.setMarginRight(2);
                break;
            case Setter::Title:
                lp.setTitle(QStringLiteral("other"));
                break;
            case Setter::Orientation:
                lp.setOrientation(poLandscape);
                break;
            case Setter::Unit:
                lp.setMeasureUnit(muMillimeters);
                break;
            }
        });
        QCOMPARE(got, message);
        // Nothing changed but the unit, which is stored before the margins fail.
        QCOMPARE(lp.marginTop(), 1.0f);
        QCOMPARE(lp.marginBottom(), 0.5f);
        QCOMPARE(lp.marginLeft(), 0.25f);
        QCOMPARE(lp.marginRight(), 0.25f);
        QCOMPARE(lp.title(), QStringLiteral("Job"));
        QCOMPARE(lp.orientation(), poPortrait);
        // In the unit row the margins keep their old numbers under the new unit: the top margin
        // still reads 1.0 although the unit is now millimetres.
        QCOMPARE(lp.measureUnit(), setter == Setter::Unit ? muMillimeters : muInches);
        lp.endDoc();
    }

    void measureUnitSwitch()
    {
        TLinePrinter lp;
        lp.setMarginTop(0.875f);
        lp.setDefaultColWidth(1);
        // A negative border offset is legal and is converted like the other lengths, -0.5 * 25.4 =
        // -12.7, without being clamped to the strips.
        lp.setBorderOffset(-0.5f);
        lp.setMeasureUnit(muMillimeters);
        QCOMPARE(lp.marginTop(), 22.225f);
        QCOMPARE(lp.marginLeft(), 6.35f);
        QCOMPARE(lp.defaultColWidth(), 25.4f);
        QCOMPARE(lp.borderOffset(), -12.7f);
        // Switching back must restore the inch values, so the conversion may not round to whole
        // pixels or millimetres on the way.
        lp.setMeasureUnit(muInches);
        QCOMPARE(lp.marginTop(), 0.875f);
        QCOMPARE(lp.defaultColWidth(), 1.0f);
        QCOMPARE(lp.borderOffset(), -0.5f);
    }

    void sameUnitClampsAgain()
    {
        TLinePrinter lp;
        lp.setMarginTop(0.875f);
        lp.setMarginLeft(0.5f);
        // Another paper with wider strips is selected.
        dev->offsetY = 300;
        dev->offsetX = 225;
        QCOMPARE(lp.marginTop(), 0.875f); // not clamped until asked
        // Setting the unit already in use is not a no-op. It clamps the margins against the
        // present strips: 300 / 300 raises top from 0.875 to 1.0, and 225 / 300 raises left from
        // 0.5 to 0.75.
        lp.setMeasureUnit(muInches);
        QCOMPARE(lp.marginTop(), 1.0f);
        QCOMPARE(lp.marginLeft(), 0.75f);
        dev->offsetY = 450;
        // refreshMargins() clamps in the same way without touching the unit: 450 / 300 raises the
        // top margin to 1.5.
        lp.refreshMargins();
        QCOMPARE(lp.marginTop(), 1.5f);
    }

    void negativeDefaultColWidth()
    {
        TLinePrinter lp;
        lp.setDefaultColWidth(2);
        QCOMPARE(messageOf([&] { lp.setDefaultColWidth(-1); }),
                 QStringLiteral("DefaultColWidth must be greater than or equal to 0"));
        // The refused value is not simply dropped: the width becomes 0 and the earlier 2 is lost.
        // Callers that catch the error must not count on the old width.
        QCOMPARE(lp.defaultColWidth(), 0.0f);
    }

    void lineHeight_data()
    {
        QTest::addColumn<TLineSpacing>("spacing");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("height");
        QTest::newRow("single") << lsSingleSpace << 10 << 50;
        QTest::newRow("half") << lsHalfSpace << 5 << 12;
        // A 5 point line is 25 pixels high, and one and a half of that is 37.5. The expected 37
        // shows that the fraction is dropped here, unlike the half to even rounding of the unit
        // conversions, which would give 38.
        QTest::newRow("single and a half") << lsSingleAndAHalf << 5 << 37;
        QTest::newRow("double") << lsDoubleSpace << 5 << 50;
    }

    void lineHeight()
    {
        QFETCH(TLineSpacing, spacing);
        QFETCH(int, points);
        QFETCH(int, height);
        TLinePrinter lp;
        // Resizing the font in place does not update the line height by itself. The
        // setLineSpacing() call after it does, so the order of these two lines matters.
        lp.font().setSize(points);
        lp.setLineSpacing(spacing);
        QCOMPARE(lp.lineHeight(), height);
    }

    void lineHeightFollowsFontAssignment()
    {
        TLinePrinter lp;
        lp.font().setSize(20);
        QCOMPARE(lp.lineHeight(), 50); // changed in place: not recomputed
        platform::PrinterFont f = lp.font();
        // Assigning the font recomputes the height even though the object already holds the same
        // size: 20 points give twice the 50 pixels of 10 points.
        lp.setFont(f);
        QCOMPARE(lp.lineHeight(), 100);
        lp.beginDoc();
        QCOMPARE(lp.lineHeight(), 100); // a document does not recompute it
        f.setSize(10);
        lp.setFont(f); // during a document: cell height 40 plus leading 5
        // The same 10 point font gives 50 outside a document and 45 inside one, because the height
        // is measured in another way while printing.
        QCOMPARE(lp.lineHeight(), 45);
        lp.endDoc();
    }

    void fontAssignmentCopiesAttributes()
    {
        TLinePrinter lp;
        platform::PrinterFont f;
        f.font.setFamily(QStringLiteral("Arial"));
        f.font.setBold(true);
        f.color = Qt::red;
        f.pixelsPerInch = 96;
        // The height is set after pixelsPerInch because the size depends on both: 32 * 72 / 96 =
        // 24 points.
        f.setHeight(32); // 24 points at 96 pixels per inch
        lp.setFont(f);
        QCOMPARE(lp.font().font.family(), QStringLiteral("Arial"));
        QVERIFY(lp.font().font.bold());
        QCOMPARE(lp.font().color, QColor(Qt::red));
        QCOMPARE(lp.font().size(), 24);
        // The assignment carries over the point size and not the resolution. The printer font
        // stays at 300 pixels per inch, so the line height is that of 24 points on the printer, 24
        // * 5 = 120.
        QCOMPARE(lp.font().pixelsPerInch, 300);
        QCOMPARE(lp.lineHeight(), 120);
    }

    void eventsInOrder()
    {
        TLinePrinter lp;
        lp.setHeader(QStringLiteral("H"));
        lp.setPageBorders(pbTop);
        lp.setMarginTop(1);
        // The bottom margin is 9.5 * 300 - 150 = 2700 pixels and the top margin 150, which leaves
        // 3000 - 150 - 2700 = 150. The small body forces a page break after two lines.
        lp.setMarginBottom(9.5f); // a body of 150 pixels: two lines of 50
        QStringList events;
        // Both document handlers see printing as false: BeginDoc fires before the document opens
        // and EndDoc after it has closed.
        lp.setOnBeginDoc([&](TLinePrinter &s) { events << QStringLiteral("BeginDoc printing=%1").arg(s.printing()); });
        lp.setOnNewPage([&](TLinePrinter &s) {
            // After the header, before the border.
            events << QStringLiteral("NewPage %1 texts=%2 lines=%3")
                          .arg(s.pageNumber())
                          .arg(dev->texts().size())
                          .arg(dev->lines().size());
        });
        lp.setOnNewLine([&](TLinePrinter &) { events << QStringLiteral("NewLine"); });
        lp.setOnEndDoc([&](TLinePrinter &s) { events << QStringLiteral("EndDoc printing=%1").arg(s.printing()); });
        lp.beginDoc();
        lp.writeLine(QStringLiteral("a"));
        lp.writeLine(QStringLiteral("b"));
        QCOMPARE(lp.newLine(), 1);
        lp.endDoc();
        // Starting a page fires one NewLine of its own. The 4 texts at page 2 are header, a, b and
        // the second header, and the 1 line is the top border of page 1, as the recording runs on
        // across pages.
        const QStringList expected{
            "BeginDoc printing=0",
            "NewPage 1 texts=1 lines=0",
            "NewLine",
            "NewLine",             // after a
            "NewPage 2 texts=4 lines=1", // b does not leave room for another line
            "NewLine",
            "NewLine",
            "NewLine",             // the explicit advance
            "EndDoc printing=0",
        };
        QCOMPARE(events, expected);
    }

    void documentErrors_data()
    {
        QTest::addColumn<DocumentFault>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("end without a document") << DocumentFault::EndWithoutDocument << "Unable to finish printing.";
        QTest::newRow("new page without a document") << DocumentFault::NewPageWithoutDocument << "Unable to print a new page.";
        QTest::newRow("begin while a document is open") << DocumentFault::BeginWhileOpen << "Unable to begin printing.";
        QTest::newRow("begin refused by the printer") << DocumentFault::BeginRefused << "Unable to begin printing.";
    }

    void documentErrors()
    {
        QFETCH(DocumentFault, fault);
        QFETCH(QString, message);
        TLinePrinter lp;
        bool ended = false;
        lp.setOnEndDoc([&](TLinePrinter &) { ended = true; });
        QString got;
        switch (fault) {
        case DocumentFault::EndWithoutDocument:
            got = messageOf([&] { lp.endDoc(); });
            // The error comes before the event, so the end handler must not run when there was no
            // document to finish.
            QVERIFY(!ended);
            break;
        case DocumentFault::NewPageWithoutDocument:
            got = messageOf([&] { lp.newPage(); });
            break;
        case DocumentFault::BeginWhileOpen: {
            // Both objects print through the one shared printer, so a document opened by the first
            // blocks the second.
            TLinePrinter other;
            other.beginDoc();
            got = messageOf([&] { lp.beginDoc(); });
            // lp never started a document, yet it reports page 1, since the page number is that of
            // the shared printer. The refused call must not abort the open job.
            QCOMPARE(lp.pageNumber(), 1); // the other document goes on
            other.endDoc();
            break;
        }
        case DocumentFault::BeginRefused:
            dev->refuseBegin = true;
            got = messageOf([&] { lp.beginDoc(); });
            QVERIFY(!lp.printing());
            break;
        }
        QCOMPARE(got, message);
    }

    void progressWindow_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("shown") << true;
        QTest::newRow("not shown") << false;
    }

    void progressWindow()
    {
        QFETCH(bool, show);
        TLinePrinter lp;
        lp.setTitle(QStringLiteral("Job"));
        lp.setShowProgress(show);
        QStringList seen;
        // The window is inspected from within the page event, which shows that it is already up
        // and carries the new page number when user code runs.
        lp.setOnNewPage([&](TLinePrinter &) {
            const QList<TPrntProgDlg *> windows = progressWindows();
            if (windows.isEmpty()) {
                seen << QStringLiteral("none");
                return;
            }
            TPrntProgDlg *d = windows.first();
            seen << QStringLiteral("%1 %2|%3|%4|%5")
                        .arg(windows.size())
                        .arg(d->isVisible())
                        .arg(d->lblStatus->text(), d->lblTitle->text(), d->lblPageNumber->text());
        });
        bool goneAtEnd = false;
        // The window must be destroyed before the end handler runs, not just by the time endDoc()
        // returns.
        lp.setOnEndDoc([&](TLinePrinter &) { goneAtEnd = progressWindows().isEmpty(); });
        lp.beginDoc();
        lp.newPage();
        if (show) {
            TPrntProgDlg *d = progressWindows().first();
            QCOMPARE(d->windowTitle(), QStringLiteral("Print Progress"));
            QCOMPARE(d->size(), QSize(293, 111));
            // Equal minimum and maximum sizes keep the user from resizing the window.
            QCOMPARE(d->minimumSize(), d->maximumSize());
            QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
        }
        lp.endDoc();
        QVERIFY(goneAtEnd);
        QVERIFY(progressWindows().isEmpty());
        if (show)
            QCOMPARE(seen, (QStringList{"1 1|Currently Printing|Job|1", "1 1|Currently Printing|Job|2"}));
        else
            QCOMPARE(seen, (QStringList{"none", "none"}));
    }

    void progressWindowGoesWhenTurnedOff()
    {
        TLinePrinter lp;
        lp.setShowProgress(true);
        lp.beginDoc();
        QCOMPARE(progressWindows().size(), 1);
        // The option can be switched off in the middle of a document. The check comes after the
        // next page, so this test does not fix whether the window goes at once or with that page.
        lp.setShowProgress(false);
        lp.newPage();
        QVERIFY(progressWindows().isEmpty());
        lp.endDoc();
    }
};

// Supplies main() with an application object, which the widgets of the progress window need. The
// moc output is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestLinePrinter)
#include "test_lineprinter.moc"
