// The print command through a real spooler: a CUPS server of the test's own
// (its configuration, spool and socket in a temporary folder) with a cups-pdf
// queue as the default printer. The listing goes the normal way, from the
// menu through the shared QPrinter to the queue, and comes out as a PDF file
// in that server's own output folder. Where CUPS cannot run here the test says
// why and is skipped.

#include <QtTest>

#include "support/scripteddialogs.h"
#include "mainwindow/mainunit.h"
#include "support/pdftools.h"
#include "platform/application.h"
#include "platform/printer.h"
#include "platform/printersetup.h"
#include "ui_printersetup.h"
#include "printing/lineprnt.h"
#include "support/printcmddevice.h"
#include "support/privatecups.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QSet>

using namespace mainwindow;


namespace {

const QString kQueue = QStringLiteral("VarnokPDF");

QSet<QString> pdfFiles(const QStringList &folders)
{
    QSet<QString> files;
    for (const QString &folder : folders)
        for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            files.insert(info.absoluteFilePath());
    return files;
}

// A PPD like the stock cups-pdf one, with unprintable strips of `points`
// along every edge of every paper size.
bool writeStripPpd(const QString &file, int points)
{
    QFile in(PrivateCups::kPpd);
    QFile out(file);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QRegularExpression area(QStringLiteral("^(\\*ImageableArea [^:]*: \")(\\S+) (\\S+) (\\S+) (\\S+)\""));
    for (const QByteArray &raw : in.readAll().split('\n')) {
        QString line = QString::fromLatin1(raw);
        const QRegularExpressionMatch m = area.match(line);
        if (m.hasMatch())
            line = QStringLiteral("%1%2 %3 %4 %5\"")
                       .arg(m.captured(1))
                       .arg(m.captured(2).toDouble() + points)
                       .arg(m.captured(3).toDouble() + points)
                       .arg(m.captured(4).toDouble() - points)
                       .arg(m.captured(5).toDouble() - points);
        out.write(line.toLatin1() + '\n');
    }
    return true;
}

// A PPD like the stock cups-pdf one, with three paper sources.
bool writeTraysPpd(const QString &file)
{
    QFile in(PrivateCups::kPpd);
    QFile out(file);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    out.write(in.readAll());
    out.write("\n*OpenUI *InputSlot/Media Source: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n"
              "*DefaultInputSlot: Tray1\n*InputSlot Tray1/Tray 1: \"\"\n*InputSlot Tray2/Tray 2: \"\"\n"
              "*InputSlot Manual/Manual Feed: \"\"\n*CloseUI: *InputSlot\n");
    return true;
}

// Runs `step` on the printer setup form once it is open, then presses Tamam.
void onForm(std::function<void(platform::PrinterSetupForm &)> step)
{
    QTimer::singleShot(0, [step] {
        QTRY_VERIFY(qobject_cast<platform::PrinterSetupForm *>(QApplication::activeModalWidget()));
        auto *setup = qobject_cast<platform::PrinterSetupForm *>(QApplication::activeModalWidget());
        step(*setup);
        setup->ui().Buttons->button(QDialogButtonBox::Ok)->click();
    });
}

// The recording printer with the figures and the text measures of a real
// queue: what would be printed there, and where.
class QueueDevice : public PrintCmdDevice {
public:
    explicit QueueDevice(const QString &queue) : m_real(platform::makeQPrinterDevice())
    {
        m_real->qPrinter()->setPrinterName(queue);
    }
    bool isUsable() const override { return m_real->isUsable(); }
    int deviceCaps(platform::DeviceCap cap) const override { return m_real->deviceCaps(cap); }
    int textWidth(const platform::PrinterFont &font, const QString &text) override
    {
        return m_real->textWidth(font, text);
    }
    int textHeight(const platform::PrinterFont &font, const QString &text) override
    {
        return m_real->textHeight(font, text);
    }
    platform::TextMetrics textMetrics(const platform::PrinterFont &font) override { return m_real->textMetrics(font); }

private:
    std::unique_ptr<platform::PrinterDevice> m_real;
};

// The printer setup accepted as it stands.
class AcceptingSetup : public platform::PrintDialogHandler {
public:
    AcceptingSetup() { m_previous = platform::setPrintDialogHandler(this); }
    ~AcceptingSetup() override { platform::setPrintDialogHandler(m_previous); }
    int shown = 0;
    bool printerSetup(QPrinter &, QWidget *) override
    {
        ++shown;
        return true;
    }

private:
    platform::PrintDialogHandler *m_previous = nullptr;
};

} // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT

    PrivateCups cups;
    QStringList folders;
    QStringList extraQueues; // queues of one test, removed after it

    // Waits, at most two minutes, for the queue to have finished every job
    // and a new PDF file to be there; its name, or nothing.
    QString waitForPdf(const QSet<QString> &before)
    {
        QString found;
        const bool done = QTest::qWaitFor(
            [&] {
                QString jobs;
                if (!cups.client(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue}, &jobs) || !jobs.trimmed().isEmpty())
                    return false;
                const QSet<QString> now = pdfFiles(folders) - before;
                for (const QString &file : now)
                    if (pdfPages(file) > 0)
                        found = file;
                return !found.isEmpty();
            },
            120000);
        return done ? found : QString();
    }

private slots:
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
        QString why;
        if (!cups.start(&why))
            QSKIP(qPrintable(why));
        // Every CUPS client in this process, Qt's included, talks to this
        // server only.
        qputenv("CUPS_SERVER", cups.socket().toLocal8Bit());

        QString output;
        QVERIFY2(cups.addQueue(kQueue, PrivateCups::kPpd, &output), qPrintable(output));
        QVERIFY2(cups.setDefault(kQueue, &output), qPrintable(output));
        folders = {cups.outputFolder()};
    }

    void cleanupTestCase()
    {
        platform::Printer::instance().setDevice(nullptr);
        cups.stop();
    }

    void cleanup()
    {
        platform::Printer::instance().setDevice(nullptr);
        for (const QString &queue : std::as_const(extraQueues))
            cups.removeQueue(queue);
        extraQueues.clear();
    }

    // A short program gives one page, a program of one and a half pages two.
    void listingThroughTheQueue()
    {
        platform::Printer::instance().setDevice(nullptr);
        QCOMPARE(QPrinterInfo::defaultPrinterName(), kQueue);
        ScriptedDialogs dialogs;
        TMainForm form;
        QVERIFY(!platform::Printer::instance().qPrinter()->printerName().isEmpty());

        form.ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,002\n002,1,1,>,DUR"));
        QSet<QString> before = pdfFiles(folders);
        form.ui().PrintItem->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const QString shortPdf = waitForPdf(before);
        QVERIFY2(!shortPdf.isEmpty(), qPrintable(cups.errorLog()));
        // The file has come through PostScript and lost the text of its
        // glyphs, so only its pages are counted.
        QCOMPARE(pdfPages(shortPdf), 1);

        // Every row now advances by the editor's line height.
        const int height = form.LinePrinter().lineHeight();
        int perPage = 0;
        while ((perPage + 1) * height < form.LinePrinter().bodyHeight())
            ++perPage;
        QStringList program;
        for (int i = 1; i <= perPage + perPage / 2; ++i)
            program << QStringLiteral("%1,0,1,>,DUR").arg(i, 3, 10, QLatin1Char('0'));
        form.ui().CodeMemo->setPlainText(program.join(u'\n'));
        before = pdfFiles(folders);
        form.ui().PrintItem->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const QString longPdf = waitForPdf(before);
        QVERIFY2(!longPdf.isEmpty(), qPrintable(cups.errorLog()));
        QCOMPARE(pdfPages(longPdf), 2);
    }

    // The unprintable strips are the queue's own (its PPD's imageable area),
    // so the body reaches as far as the printer does: a row of the listing
    // holds as many characters of the editor's 14-point Courier as fit
    // between the margins.
    void unprintableStrips_data()
    {
        QTest::addColumn<int>("strip");       // points along every edge, in the queue's PPD
        QTest::addColumn<float>("minMargin"); // inches
        QTest::addColumn<int>("rowLength");
        // A4 is 595 points wide; a character 8.4 points.
        QTest::newRow("stock PPD: no strips") << 0 << 0.0f << 68;   // 595 - 18 (MarginLeft) - 0
        QTest::newRow("half-inch strips") << 36 << 0.5f << 62;      // 595 - 36 - 36
    }
    void unprintableStrips()
    {
        QFETCH(int, strip);
        QFETCH(float, minMargin);
        QFETCH(int, rowLength);
        const QString queue = QStringLiteral("VarnokStrip%1").arg(strip);
        QString ppd = PrivateCups::kPpd;
        if (strip != 0) {
            ppd = cups.filePath(queue + QStringLiteral(".ppd"));
            QVERIFY(writeStripPpd(ppd, strip));
        }
        QString output;
        QVERIFY2(cups.addQueue(queue, ppd, &output), qPrintable(output));
        extraQueues << queue;

        auto device = std::make_unique<QueueDevice>(queue);
        QueueDevice *recorder = device.get();
        platform::Printer::instance().setDevice(std::move(device));
        ScriptedDialogs dialogs;
        TMainForm form;
        printing::TLinePrinter &lp = form.LinePrinter();
        for (const float figure : {lp.minMarginLeft(), lp.minMarginTop(), lp.minMarginRight(), lp.minMarginBottom()})
            QVERIFY2(qAbs(figure - minMargin) < 1e-3f, qPrintable(QString::number(figure)));
        QCOMPARE(lp.marginTop(), 0.875f);
        QCOMPARE(lp.marginLeft(), std::max(0.25f, minMargin));

        form.ui().CodeMemo->setPlainText(QString(100, u'x'));
        form.ui().PrintItem->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(recorder->texts().mid(1, 2), QStringList({QString(rowLength, u'x'), QString(100 - rowLength, u'x')}));
    }

    // A printer with several paper sources offers them in the setup, and
    // the one chosen goes with the job to the print server; reopened, the
    // setup shows it. A printer with one source shows no choice.
    void paperSource()
    {
        platform::Printer::instance().setDevice(nullptr);
        const QString trays = QStringLiteral("VarnokTrays");
        const QString ppd = cups.filePath(trays + QStringLiteral(".ppd"));
        QVERIFY(writeTraysPpd(ppd));
        QString output;
        QVERIFY2(cups.addQueue(trays, ppd, &output), qPrintable(output));
        extraQueues << trays;
        const QStringList sources = platform::PrinterSetupForm::paperSources(trays);
        QVERIFY2(sources.size() == 3, qPrintable(sources.join(u',')));
        QVERIFY(platform::PrinterSetupForm::paperSources(kQueue).size() <= 1);
        // The jobs wait in the queue, where their options can be read.
        QVERIFY2(cups.client(QStringLiteral("cupsdisable"), {trays}, &output), qPrintable(output));

        ScriptedDialogs dialogs;
        TMainForm form;
        QStringList shownSources;
        bool sourceShown = false;
        QString chosen, shown;
        onForm([&](platform::PrinterSetupForm &setup) {
            auto &ui = setup.ui();
            ui.PrinterCombo->setCurrentIndex(ui.PrinterCombo->findText(trays));
            sourceShown = !ui.SourceCombo->isHidden();
            for (int i = 0; i < ui.SourceCombo->count(); ++i)
                shownSources << ui.SourceCombo->itemText(i);
            ui.SourceCombo->setCurrentIndex(1);
            chosen = ui.SourceCombo->currentData().toString();
        });
        form.ui().PrinterSetupItem->trigger();
        QVERIFY(sourceShown);
        QCOMPARE(shownSources.size(), 3);
        QVERIFY2(shownSources.contains(QStringLiteral("Tepsi 2")), qPrintable(shownSources.join(u',')));
        QCOMPARE(chosen, sources[1]);

        form.ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        form.ui().PrintItem->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        // The job's attributes, in its control file in the spool.
        QByteArray control;
        QVERIFY(QTest::qWaitFor([&] {
            for (const QFileInfo &file : QDir(cups.filePath(QStringLiteral("spool"))).entryInfoList({QStringLiteral("c*")}, QDir::Files)) {
                QFile f(file.absoluteFilePath());
                if (f.open(QIODevice::ReadOnly)) {
                    const QByteArray bytes = f.readAll();
                    if (bytes.contains(trays.toUtf8()))
                        control = bytes;
                }
            }
            return !control.isEmpty();
        }, 20000));
        QVERIFY(control.contains("media-source"));
        QVERIFY(control.contains(chosen.toUtf8()));

        onForm([&](platform::PrinterSetupForm &setup) {
            auto &ui = setup.ui();
            shown = ui.SourceCombo->currentData().toString();
            ui.PrinterCombo->setCurrentIndex(ui.PrinterCombo->findText(kQueue));
            sourceShown = !ui.SourceCombo->isHidden();
        });
        form.ui().PrinterSetupItem->trigger();
        QCOMPARE(shown, chosen);
        QVERIFY(!sourceShown);
        QCOMPARE(platform::PrinterSetupForm::chosenSource(*platform::Printer::instance().qPrinter()), QString());
        cups.client(QStringLiteral("cancel"), {QStringLiteral("-a"), trays});
    }

    // What the print server says of a printer (its location, set by whoever
    // set the printer up) is shown as written, never read as markup.
    void printerTextsPlain()
    {
        platform::Printer::instance().setDevice(nullptr);
        const QString queue = QStringLiteral("VarnokMarkup");
        const QString location = QStringLiteral("<b>x</b><img src=\"/dev/zero\">");
        QString output;
        QVERIFY2(cups.addQueue(queue, PrivateCups::kPpd, &output), qPrintable(output));
        extraQueues << queue;
        QVERIFY2(cups.client(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-L"), location}, &output),
                 qPrintable(output));

        ScriptedDialogs dialogs;
        TMainForm form;
        QString shown;
        bool plain = false;
        onForm([&](platform::PrinterSetupForm &setup) {
            auto &ui = setup.ui();
            ui.PrinterCombo->setCurrentIndex(ui.PrinterCombo->findText(queue));
            shown = ui.LocationLbl->text();
            plain = ui.LocationLbl->textFormat() == Qt::PlainText && ui.StateLbl->textFormat() == Qt::PlainText;
        });
        form.ui().PrinterSetupItem->trigger();
        QCOMPARE(shown, location);
        QVERIFY(plain);
    }

    // A printer chosen in the setup and then removed while another remains:
    // every listing says "Unable to begin printing." and no job goes
    // anywhere else; reopened, the setup shows a printer that is there.
    void chosenPrinterRemoved()
    {
        platform::Printer::instance().setDevice(nullptr);
        const QString other = QStringLiteral("VarnokOther");
        QString output;
        QVERIFY2(cups.addQueue(other, PrivateCups::kPpd, &output), qPrintable(output));
        extraQueues << other;
        ScriptedDialogs dialogs;
        TMainForm form;
        QStringList listed;
        QString shown;
        onForm([&](platform::PrinterSetupForm &setup) {
            QComboBox *printers = setup.ui().PrinterCombo;
            for (int i = 0; i < printers->count(); ++i)
                listed << printers->itemText(i);
            printers->setCurrentIndex(printers->findText(other));
        });
        form.ui().PrinterSetupItem->trigger();
        QCOMPARE(listed, QStringList({other, kQueue, platform::PrinterSetupForm::pdfEntry()}));
        QCOMPARE(platform::Printer::instance().qPrinter()->printerName(), other);

        QVERIFY2(cups.removeQueue(other, &output), qPrintable(output));
        extraQueues.removeAll(other);
        const QSet<QString> before = pdfFiles(folders);
        const QStringList allJobs{QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")};
        QString jobsBefore, jobs;
        QVERIFY(cups.client(QStringLiteral("lpstat"), allJobs, &jobsBefore));
        form.ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        for (int listing = 0; listing < 2; ++listing) {
            form.ui().PrintItem->trigger();
            QCOMPARE(dialogs.texts(), QStringList({"Unable to begin printing."}));
            dialogs.messages.clear();
            QVERIFY(!platform::Printer::instance().printing());
        }
        QVERIFY(cups.client(QStringLiteral("lpstat"), allJobs, &jobs));
        QCOMPARE(jobs, jobsBefore);
        QCOMPARE(pdfFiles(folders) - before, QSet<QString>());

        onForm([&](platform::PrinterSetupForm &setup) { shown = setup.ui().PrinterCombo->currentText(); });
        form.ui().PrinterSetupItem->trigger();
        QCOMPARE(shown, kQueue);
        form.ui().PrintItem->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const QString pdf = waitForPdf(before);
        QVERIFY2(!pdf.isEmpty(), qPrintable(cups.errorLog()));
    }

    // A queue removed or added while the program runs is noticed at the next
    // listing and at the next printer setup: the figures and the errors are
    // those of the printers there are then.
    void queueRemovedAndAddedAgain()
    {
        platform::Printer::instance().setDevice(nullptr);
        ScriptedDialogs dialogs;
        AcceptingSetup setup;
        TMainForm form;
        const float a4Width = 8.27f; // 210 mm, to the device pixel
        QVERIFY(qAbs(form.LinePrinter().physicalWidth() - a4Width) < 0.01f);

        QString output;
        QVERIFY2(cups.removeQueue(kQueue, &output), qPrintable(output));
        form.ui().PrintItem->trigger();
        QCOMPARE(dialogs.texts(), QStringList({"Unable to begin printing."}));
        dialogs.messages.clear();
        // No printer now: the figures fall back to letter paper.
        QCOMPARE(form.LinePrinter().physicalWidth(), 8.5f);

        QVERIFY2(cups.addQueue(kQueue, PrivateCups::kPpd, &output), qPrintable(output));
        QVERIFY2(cups.setDefault(kQueue, &output), qPrintable(output));
        form.ui().PrinterSetupItem->trigger();
        QCOMPARE(setup.shown, 1);
        QVERIFY(qAbs(form.LinePrinter().physicalWidth() - a4Width) < 0.01f);

        QVERIFY2(cups.removeQueue(kQueue, &output), qPrintable(output));
        form.ui().PrinterSetupItem->trigger();
        QCOMPARE(form.LinePrinter().physicalWidth(), 8.5f);

        QVERIFY2(cups.addQueue(kQueue, PrivateCups::kPpd, &output), qPrintable(output));
        QVERIFY2(cups.setDefault(kQueue, &output), qPrintable(output));
        form.ui().CodeMemo->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        const QSet<QString> before = pdfFiles(folders);
        form.ui().PrintItem->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const QString pdf = waitForPdf(before);
        QVERIFY2(!pdf.isEmpty(), qPrintable(cups.errorLog()));
        QCOMPARE(pdfPages(pdf), 1);
    }
};

QTEST_MAIN(TestCupsPrint)
#include "test_cupsprint.moc"
