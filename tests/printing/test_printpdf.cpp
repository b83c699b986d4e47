// The line printer on the real QPrinter: without any printer, and printing a
// long listing into a PDF file, read back with pdfinfo and pdftotext.

#include <QFileInfo>
#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "printing/lineprnt.h"
#include "support/fullfilesystem.h"
#include "support/pdftools.h"

using namespace printing;

namespace {

// Waits without a time limit and returns the standard output. A program that cannot be started,
// crashes or ends with an error gives a null string, which the callers notice because the text
// they look for is absent.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString longLine(int n)
{
    QString s = QStringLiteral("L%1 ").arg(n, 4, 10, QLatin1Char('0'));
    for (int i = 0; i < 10; ++i)
        s += QStringLiteral("lorem ipsum ");
    return s + QStringLiteral("end%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT
private slots:
    // Every test starts on a fresh real printer.
    void init() { platform::Printer::instance().setDevice(nullptr); }
    void cleanup() { platform::Printer::instance().setDevice(nullptr); }

    void noPrinter()
    {
        // With a system printer installed beginDoc could succeed and start a real job, so the test
        // runs where there is none.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a system printer is installed");
        QPrinter *printer = platform::Printer::instance().qPrinter();
        QVERIFY(printer);
        QVERIFY(printer->outputFileName().isEmpty());
        TLinePrinter lp;
        // Page measures must be available even without a printer, so that a layout can be worked
        // out before beginDoc reports the failure.
        QCOMPARE(lp.minMarginTop(), 0.25f);
        QCOMPARE(lp.physicalHeight(), 11.0f);
        QCOMPARE(lp.bodyWidth(), 2400);
        // The message is checked inside the handler. Without this flag a beginDoc that throws
        // nothing would skip that check and pass.
        bool thrown = false;
        try {
            lp.beginDoc();
        } catch (const ELinePrinter &e) {
            thrown = true;
            QCOMPARE(e.message(), QStringLiteral("Unable to begin printing."));
        }
        QVERIFY(thrown);
    }

    void listing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("listing.pdf"));
        QPrinter *printer = platform::Printer::instance().qPrinter();
        // The format and the file name have to be set on the shared printer before beginDoc starts
        // the document on it.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);

        TLinePrinter lp;
        lp.setTitle(QStringLiteral("Varnok test"));
        lp.setMarginTop(0.875f);
        lp.setMarginBottom(0.875f);
        lp.setMarginLeft(0.5f);
        lp.setMarginRight(0.5f);
        lp.setHeader(QStringLiteral("Listing|Page {$PAGE}"));
        lp.setHeaderFormat(QStringLiteral("<3|>4"));
        lp.setFooter(QStringLiteral("{$TITLE}"));
        lp.setFooterFormat(QStringLiteral("^7"));
        lp.setPageBorders(pbTop | pbBottom | pbLeft | pbRight);
        lp.setBorderOffset(0.1f);
        lp.setShowProgress(true);
        platform::PrinterFont font = lp.font();
        lp.setFont(font);

        // Courier New is a fixed-pitch font: the body holds a known number
        // of characters and lines.
        const QFontMetrics metrics(lp.font().font, printer);
        QCOMPARE(lp.lineHeight(), metrics.height());
        int perLine = 0;
        while (metrics.horizontalAdvance(QString(perLine + 1, QLatin1Char('x'))) <= lp.bodyWidth())
            ++perLine;
        int perPage = 0;
        // The comparison is strict because a line that would just reach the bottom edge already
        // belongs to the next page.
        while ((perPage + 1) * lp.lineHeight() < lp.bodyHeight())
            ++perPage;
        // These bounds make each long line take exactly two rows. Below 133 characters to a row it
        // cannot fit on one; above 70 the first row takes at least 65 or so, and what is left fits
        // on the second. The end mark is the last word and so is on the second row.
        QVERIFY(perLine > 70 && perLine < longLine(0).size());
        QVERIFY(perPage > 10);

        // Every tenth line is long enough to wrap once; every seventh has a tab.
        QStringList lines;
        QList<int> firstRow; // the printed row each source line starts on
        int rows = 0;
        for (int n = 1; n <= 1000; ++n) {
            firstRow << rows;
            if (n % 10 == 0) {
                lines << longLine(n);
                rows += 2;
            } else {
                lines << (n % 7 == 0 ? QStringLiteral("L%1\tT").arg(n, 4, 10, QLatin1Char('0'))
                                     : QStringLiteral("L%1 plain").arg(n, 4, 10, QLatin1Char('0')));
                rows += 1;
            }
        }
        lp.setLines(lines);
        lp.beginDoc();
        lp.writeLines(false);
        lp.endDoc();

        // A full last page is followed by one more, as after every full page.
        const int pages = rows / perPage + 1;
        const QString info = run(QStringLiteral("pdfinfo"), {file});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(m.hasMatch(), qPrintable(info));
        QCOMPARE(m.captured(1).toInt(), pages);

        // The -layout option keeps the distances between words as blanks, which the tab check
        // needs, and "-" sends the text to standard output.
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        const QStringList pageTexts = text.split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so splitting leaves an extra empty item after
        // the last page.
        QVERIFY(pageTexts.size() >= pages);
        for (int p = 0; p < pages; ++p) {
            const QString &page = pageTexts[p];
            QVERIFY2(page.contains(QStringLiteral("Page %1").arg(p + 1)), qPrintable(QString::number(p + 1)));
            QVERIFY(page.contains(QStringLiteral("Listing")));
            QVERIFY(page.contains(QStringLiteral("Varnok test")));
        }
        for (int n = 1; n <= 1000; ++n) {
            const QString marker = QStringLiteral("L%1").arg(n, 4, 10, QLatin1Char('0'));
            const int row = firstRow[n - 1];
            // Rows count from 0 through the whole listing, so the division gives the index of the
            // page.
            const QString &page = pageTexts[row / perPage];
            QVERIFY2(page.contains(marker), qPrintable(marker));
            if (n % 10 == 0) {
                const QString tail = QStringLiteral("end%1").arg(n, 4, 10, QLatin1Char('0'));
                // The second row of a wrapped line may already be on the next page. With 50 rows
                // to a page, a line that starts on row 49 has its marker on page 1 and its end on
                // page 2.
                QVERIFY2(pageTexts[(row + 1) / perPage].contains(tail), qPrintable(tail));
            } else if (n % 7 == 0) {
                // The marker has 5 characters, so the tab becomes 3 blanks.
                QVERIFY2(page.contains(marker + QStringLiteral("   T")), qPrintable(marker)); // to the stop at 8
            }
        }
    }

    // A listing into a PDF file on a full disk (a small tmpfs with less room
    // than the file needs) fails at its end with the line printer's report
    // and leaves no broken file; with room again the same listing prints.
    void fullDisk_data()
    {
        QTest::addColumn<qsizetype>("room");
        QTest::newRow("no room") << qsizetype(0);
        QTest::newRow("room for a part") << qsizetype(8 * 1024);
    }
    void fullDisk()
    {
        QFETCH(qsizetype, room);
        QTemporaryDir dir;
        // Declared after the temporary directory, so it is destroyed first, while the directory
        // that holds its mount point still exists.
        FullFileSystem disk;
        // mount returns the reason when it fails and an empty string when it succeeds. Where
        // mounting is not possible the test is skipped.
        const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), 512);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QString file = dir.filePath(QStringLiteral("disk/listing.pdf"));
        QPrinter *printer = platform::Printer::instance().qPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        QStringList lines;
        for (int n = 1; n <= 300; ++n)
            lines << QStringLiteral("%1,0,1,>,%2 ilk durum").arg(n, 3, 10, QLatin1Char('0')).arg(n + 1, 3, 10, QLatin1Char('0'));
        TLinePrinter lp;
        lp.setLines(lines);
        // Returns the message of the failure, or an empty string when the listing was printed.
        // Both runs use the same TLinePrinter, so the second also shows that a failed document
        // does not block the next one.
        const auto print = [&lp] {
            try {
                lp.beginDoc();
                lp.writeLines(false);
                lp.endDoc();
            } catch (const ELinePrinter &e) {
                return e.message();
            }
            return QString();
        };

        QVERIFY(disk.fill(room));
        // The message is the one for finishing, so beginDoc and the lines went through and the
        // lack of room was reported by endDoc.
        QCOMPARE(print(), QStringLiteral("Unable to finish printing."));
        // After the exception the printer must not be left in the printing state, and the part of
        // the file already written must be gone.
        QVERIFY(!lp.printing());
        QVERIFY(!QFile::exists(file));

        disk.empty();
        QCOMPARE(print(), QString());
        // The finished file is larger than the room given before, which proves that the first run
        // really lacked space.
        QVERIFY(QFileInfo(file).size() > qint64(room));
        QVERIFY(pdfPages(file) > 0);
    }
};

QTEST_MAIN(TestPrintPdf)
#include "test_printpdf.moc"
