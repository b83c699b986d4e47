// The print command on the real printer: PDF output chosen in the printer
// setup, the listing read back with pdftotext and pdfinfo.

#include <QtTest>

#include "support/scripteddialogs.h"
#include "codewindow/codewinunit.h"
#include "mainwindow/mainunit.h"
#include "support/fullfilesystem.h"
#include "support/pdftools.h"
#include "platform/application.h"
#include "platform/printer.h"
#include "platform/printersetup.h"
#include "ui_printersetup.h"
#include "printing/lineprnt.h"
#include "ui_mainunit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace mainwindow;
using namespace codewindow;

namespace {

QString longLine()
{
    QStringList words;
    for (int i = 1; i <= 40; ++i)
        words << QStringLiteral("kelime%1").arg(i);
    return words.join(u' ');
}

// The dated line with whatever blanks pdftotext makes of the three.
QRegularExpression datedRow()
{
    return QRegularExpression(QStringLiteral("^Varnok kodu\\s+Basım tarihi:")
                              + QRegularExpression::escape(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat))
                              + QStringLiteral("$"));
}

} // namespace

class TestPrintListing : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    TMainForm *form = nullptr;
    TCodeWindow *codeWindow = nullptr;
    ScriptedDialogs *dialogs = nullptr;
    ScriptedPrintDialog *printDialog = nullptr;

    Ui::TMainForm &ui() { return form->ui(); }

    // Chooses PDF output into a new file in the printer setup, then prints.
    QString printInto(const QString &name)
    {
        printDialog->pdfFile = dir.filePath(name);
        ui().PrinterSetupItem->trigger();
        ui().PrintItem->trigger();
        return printDialog->pdfFile;
    }

private slots:
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
        QVERIFY(dir.isValid());
    }

    void init()
    {
        platform::Printer::instance().setDevice(nullptr);
        dialogs = new ScriptedDialogs;
        printDialog = new ScriptedPrintDialog;
        form = new TMainForm;
        codeWindow = new TCodeWindow;
        form->attachCodeWindow(codeWindow);
        form->show();
    }

    void cleanup()
    {
        delete form;
        form = nullptr;
        delete codeWindow;
        codeWindow = nullptr;
        delete printDialog;
        printDialog = nullptr;
        delete dialogs;
        dialogs = nullptr;
        platform::Printer::instance().setDevice(nullptr);
    }

    // Three listings in a row, as a user would print them: an empty editor,
    // a program with a tab and a long line, and one whose dated line is the
    // last that fits on the page.
    void listings()
    {
        ui().CodeMemo->setPlainText(QString());
        const QString empty = printInto(QStringLiteral("empty.pdf"));
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        QCOMPARE(printDialog->shown, 1);
        QCOMPARE(pdfPages(empty), 1);
        QList<QStringList> pages = pdfPageRows(empty);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].size(), 2);
        QCOMPARE(pages[0][0], QStringLiteral("isimsiz.vnk"));
        QVERIFY2(datedRow().match(pages[0][1]).hasMatch(), qPrintable(pages[0][1]));
        // The name in bold Arial, the dated line too; nothing in the editor's.
        const QString fonts = runTool(QStringLiteral("pdffonts"), {empty});
        QVERIFY2(fonts.contains(QStringLiteral("LiberationSans-Bold")), qPrintable(fonts));
        QVERIFY2(!fonts.contains(QStringLiteral("LiberationMono")), qPrintable(fonts));

        ui().ProgNameEdit->setText(QStringLiteral("toplama.vnk"));
        ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,002\n002,1\t0,<,DUR\n") + longLine() + QStringLiteral("\n003,"));
        const QString program = printInto(QStringLiteral("program.pdf"));
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        QCOMPARE(pdfPages(program), 1);
        pages = pdfPageRows(program);
        QCOMPARE(pages.size(), 1);
        QStringList rows = pages[0];
        QVERIFY2(rows.size() >= 7, qPrintable(rows.join(u'\n')));
        QCOMPARE(rows.takeFirst(), QStringLiteral("toplama.vnk"));
        QVERIFY2(datedRow().match(rows.takeLast()).hasMatch(), qPrintable(pages[0].last()));
        QCOMPARE(rows.takeFirst(), QStringLiteral("001,0,1,>,002"));
        QCOMPARE(rows.takeFirst(), QStringLiteral("002,1   0,<,DUR"));
        QCOMPARE(rows.takeLast(), QStringLiteral("003,"));
        // The long line on several rows, broken at blanks, nothing lost.
        QVERIFY2(rows.size() >= 2, qPrintable(rows.join(u'\n')));
        QCOMPARE(rows.join(u' '), longLine());
        const QString fonts2 = runTool(QStringLiteral("pdffonts"), {program});
        QVERIFY2(fonts2.contains(QStringLiteral("LiberationSans-Bold")), qPrintable(fonts2));
        QVERIFY2(fonts2.contains(QStringLiteral("LiberationMono-Bold")), qPrintable(fonts2));

        // From the second listing on, every row advances by the editor's
        // line height, so the rows on a page are known.
        const int height = form->LinePrinter().lineHeight();
        const int body = form->LinePrinter().bodyHeight();
        int lines = 0;
        while ((lines + 3) * height < body)
            ++lines;
        QStringList program3;
        for (int i = 1; i <= lines; ++i)
            program3 << QStringLiteral("%1,0,1,>,DUR").arg(i, 3, 10, QLatin1Char('0'));
        ui().CodeMemo->setPlainText(program3.join(u'\n'));
        const QString full = printInto(QStringLiteral("full.pdf"));
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        // The page after a full one is begun all the same, and stays empty.
        QCOMPARE(pdfPages(full), 2);
        pages = pdfPageRows(full);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[1].isEmpty());
        rows = pages[0];
        QCOMPARE(rows.size(), lines + 2);
        QCOMPARE(rows.takeFirst(), QStringLiteral("toplama.vnk"));
        QVERIFY2(datedRow().match(rows.takeLast()).hasMatch(), qPrintable(pages[0].last()));
        QCOMPARE(rows, program3);
    }

    // With no printer at start-up (no print server here), the first listing
    // after the printer setup chose PDF output: the name advances by the
    // height of the component's own 10-point font on that device, so the
    // first program line starts well below the name instead of over it.
    void firstListingAfterSetupChoseTheDevice()
    {
        ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        const QString pdf = printInto(QStringLiteral("first.pdf"));
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        const QList<PdfWord> words = pdfWords(pdf);
        QVERIFY2(words.size() >= 2, qPrintable(QString::number(words.size())));
        QCOMPARE(words[0].text, QStringLiteral("isimsiz.vnk"));
        QCOMPARE(words[1].text, QStringLiteral("001,0,1,>,DUR"));
        // About 11 points, give or take the two fonts' ascents.
        const double advance = words[1].top - words[0].top;
        QVERIFY2(advance > 8, qPrintable(QString::number(advance)));
    }

    // The heading is bold Arial and nothing else, also when the editor's
    // font carries a style name of its own, as the font dialog gives it.
    void headingFontKeepsNoStyleName()
    {
        QFont italic(QStringLiteral("Courier New"));
        italic.setPixelSize(19);
        italic.setStyleName(QStringLiteral("Bold Italic"));
        ui().CodeMemo->setFont(italic);
        ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        for (int listing = 1; listing <= 2; ++listing) {
            const QString pdf = printInto(QStringLiteral("styled%1.pdf").arg(listing));
            QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
            const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
            QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("(?m)^(\\S+\\+)?LiberationSans-Bold\\s"))), qPrintable(fonts));
            QVERIFY2(!fonts.contains(QStringLiteral("LiberationSans-BoldItalic")), qPrintable(fonts));
            QVERIFY2(fonts.contains(QStringLiteral("LiberationMono-BoldItalic")), qPrintable(fonts));
        }
    }

    // While the code window is open the listing is the text the main editor
    // had when the window opened; the edits come in when it closes.
    void printWithCodeWindowOpen()
    {
        ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        ui().CodeWindowItem->trigger();
        QVERIFY(codeWindow->isVisible());
        codeWindow->CodeMemo->setPlainText(QStringLiteral("001,1,0,<,002\n002,0,1,>,DUR"));

        const QString open = printInto(QStringLiteral("open.pdf"));
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        QList<QStringList> pages = pdfPageRows(open);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].size(), 3);
        QCOMPARE(pages[0][1], QStringLiteral("001,0,1,>,DUR"));

        codeWindow->close();
        const QString closed = printInto(QStringLiteral("closed.pdf"));
        pages = pdfPageRows(closed);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].mid(1, 2), QStringList({"001,1,0,<,002", "002,0,1,>,DUR"}));
        QVERIFY2(datedRow().match(pages[0].last()).hasMatch(), qPrintable(pages[0].last()));
    }

    // The real printer setup: a printer, its paper and the orientation and
    // nothing the listing does not honour, in a form that fits a 1024 x 768
    // screen. The PDF file chosen there is where the listing goes, and
    // reopened, the setup shows that choice, file name, paper and
    // orientation included, so that Tamam without a change keeps it.
    void realSetup_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("pageSize"); // as pdfinfo gives it, in points
        QTest::newRow("A4, portrait") << int(QPageSize::A4) << false << "595 x 842 pts (A4)";
        QTest::newRow("Letter, landscape") << int(QPageSize::Letter) << true << "792 x 612 pts (letter)";
        QTest::newRow("A5, landscape") << int(QPageSize::A5) << true << "595 x 420 pts (A5)";
    }
    void realSetup()
    {
        QFETCH(int, size);
        QFETCH(bool, landscape);
        QFETCH(QString, pageSize);
        delete printDialog; // the real dialog this time
        printDialog = nullptr;
        const QString pdf = dir.filePath(QStringLiteral("kurulum-%1.pdf").arg(QTest::currentDataTag()));
        QString shownPrinter, shownFile;
        int shownSize = -1;
        auto sizeOf = [](QComboBox *sizes, int i) { return int(sizes->itemData(i).value<QPageSize>().id()); };
        bool shownLandscape = !landscape;
        QStringList extras;
        QSize formSize;
        // Runs `step` on the setup form once it is open, then presses Tamam.
        auto onForm = [&](std::function<void(platform::PrinterSetupForm &)> step) {
            QTimer::singleShot(0, [step] {
                QTRY_VERIFY(qobject_cast<platform::PrinterSetupForm *>(QApplication::activeModalWidget()));
                auto *form = qobject_cast<platform::PrinterSetupForm *>(QApplication::activeModalWidget());
                step(*form);
                form->ui().Buttons->button(QDialogButtonBox::Ok)->click();
            });
        };
        onForm([&](platform::PrinterSetupForm &form) {
            formSize = form.frameGeometry().size();
            for (auto *spin : form.findChildren<QAbstractSpinBox *>())
                extras << spin->objectName();
            for (auto *check : form.findChildren<QCheckBox *>())
                extras << check->text();
            auto &ui = form.ui();
            ui.PrinterCombo->setCurrentIndex(ui.PrinterCombo->findText(platform::PrinterSetupForm::pdfEntry()));
            ui.FileEdit->setText(pdf);
            for (int i = 0; i < ui.SizeCombo->count(); ++i)
                if (sizeOf(ui.SizeCombo, i) == size)
                    ui.SizeCombo->setCurrentIndex(i);
            (landscape ? ui.LandscapeBtn : ui.PortraitBtn)->click();
        });
        ui().PrinterSetupItem->trigger();
        QVERIFY2(extras.isEmpty(), qPrintable(extras.join(u',')));
        QVERIFY2(formSize.width() <= 1024 && formSize.height() <= 768,
                 qPrintable(QStringLiteral("%1 x %2").arg(formSize.width()).arg(formSize.height())));
        ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        ui().PrintItem->trigger();
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        QCOMPARE(pdfPageRows(pdf).value(0).value(1), QStringLiteral("001,0,1,>,DUR"));
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(QRegularExpression(QStringLiteral("Page size: +") + QRegularExpression::escape(pageSize)).match(info).hasMatch(), qPrintable(info));

        // Reopened, as it was left; Tamam without a change.
        onForm([&](platform::PrinterSetupForm &form) {
            auto &ui = form.ui();
            shownPrinter = ui.PrinterCombo->currentText();
            shownFile = ui.FileEdit->text();
            shownSize = sizeOf(ui.SizeCombo, ui.SizeCombo->currentIndex());
            shownLandscape = ui.LandscapeBtn->isChecked();
        });
        ui().PrinterSetupItem->trigger();
        QCOMPARE(shownPrinter, platform::PrinterSetupForm::pdfEntry());
        QCOMPARE(shownFile, pdf);
        QCOMPARE(shownSize, size);
        QCOMPARE(shownLandscape, landscape);
        QVERIFY(QFile::remove(pdf));
        ui().CodeMemo->setPlainText(QStringLiteral("002,0,1,>,DUR"));
        ui().PrintItem->trigger();
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->texts().join(u'|')));
        QCOMPARE(pdfPageRows(pdf).value(0).value(1), QStringLiteral("002,0,1,>,DUR"));
        QVERIFY(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(pageSize));
    }

    // "Dosyaya Yazdır" onto a full disk, filling up on any page of a
    // listing of several: the print command reports that the listing could
    // not be made and leaves no file, broken or empty; with room again the
    // next listing prints.
    void fullDisk_data()
    {
        QTest::addColumn<int>("room"); // bytes left on the disk
        for (int room : {0, 4096, 8192, 16384, 32768, 65536, 98304, 131072})
            QTest::addRow("%d bytes left", room) << room;
    }
    void fullDisk()
    {
        QFETCH(int, room);
        FullFileSystem disk;
        const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), 256);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QStringList program;
        // Lines that compress badly, so that pages reach the disk while the
        // listing is printed, not only at its end.
        quint32 seed = 1;
        for (int i = 1; i <= 1500; ++i) {
            QString line = QStringLiteral("%1,0,1,>,DUR ").arg(i % 1000, 3, 10, QLatin1Char('0'));
            for (int c = 0; c < 40; ++c) {
                seed = seed * 1103515245u + 12345u;
                line += QChar(u'a' + (seed >> 16) % 26);
            }
            program << line;
        }
        ui().CodeMemo->setPlainText(program.join(u'\n'));
        QVERIFY(disk.fill(room));
        const QString pdf = printInto(QStringLiteral("disk/listing.pdf"));
        const QStringList failures{"error: Unable to begin printing.", "error: Unable to print a new page.",
                                   "error: Unable to finish printing."};
        QCOMPARE(dialogs->log.size(), 1);
        QVERIFY2(failures.contains(dialogs->log.constFirst()), qPrintable(dialogs->log.constFirst()));
        QCOMPARE(dialogs->messages.last().caption, QStringLiteral("Varnok"));
        QVERIFY2(!QFile::exists(pdf), qPrintable(QStringLiteral("a file of %1 bytes is left").arg(QFileInfo(pdf).size())));
        QVERIFY(!platform::Printer::instance().printing());

        disk.empty();
        dialogs->log.clear();
        ui().PrintItem->trigger();
        QVERIFY2(dialogs->log.isEmpty(), qPrintable(dialogs->log.join(u'|')));
        QVERIFY(pdfPages(pdf) >= 5);
        QCOMPARE(pdfPageRows(pdf).value(0).value(1), program.first());
    }
};

QTEST_MAIN(TestPrintListing)
#include "test_printlisting.moc"
