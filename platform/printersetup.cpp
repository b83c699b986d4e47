/*
 * Fills a dialog with the installed printers, a PDF entry, paper sizes, paper sources and the
 * orientation, and writes the user's choice into a QPrinter. The constructor reads the QPrinter's
 * settings into the widgets; each later change of printer refills the sizes and sources, handing
 * over the previous selections to be kept where possible. The QPrinter is written only in apply(),
 * which accepting the dialog does not call by itself. The PDF entry is recognised by being last in
 * the printer list, so nothing may be added after it.
 */
#include "printersetup.h"

#include "ui_printersetup.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QPrintEngine>
#include <QPushButton>

#ifdef VARNOK_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace platform {

namespace {

// The paper sizes offered for a PDF file: the usual ones of an office.
const QPageSize::PageSizeId kPdfSizes[] = {
    QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
    QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid,
};

// The options the CUPS print engine hands to the print server with the job,
// as name, value, name, value. Qt's print dialog sets the paper source the
// same way.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
// chosenSource() looks the source up under this name and apply() stores it under the same one.
const QString kMediaSource = QStringLiteral("media-source");

// Gives an empty list when there is no print engine or the engine holds no options, so callers can
// loop over the result without checks.
QStringList cupsOptions(QPrinter &printer)
{
    return printer.printEngine() ? printer.printEngine()->property(kCupsOptions).toStringList() : QStringList();
}

// Leaves at most one pair for the name: old pairs are dropped and the new one goes to the end.
// With "media-source", "tray-1", "a", "b" and the value "tray-2" the list becomes "a", "b",
// "media-source", "tray-2". An empty value only removes.
void setCupsOption(QPrinter &printer, const QString &name, const QString &value)
{
    if (!printer.printEngine())
        return;
    QStringList options = cupsOptions(printer);
    // After a removal the next pair has slid down to i, so i stays. Moving by two otherwise keeps
    // i on names, so a value that equals the name is not taken for one.
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options[i] == name)
            options.remove(i, 2);
        else
            i += 2;
    }
    if (!value.isEmpty())
        options << name << value;
    printer.printEngine()->setProperty(kCupsOptions, options);
}

// The Turkish of the usual paper sources; others by the server's name.
QString sourceText(const QString &source)
{
    static const std::pair<const char *, const char *> names[] = {
        {"auto", "Otomatik seç"},      {"main", "Ana tepsi"},     {"manual", "El ile besleme"},
        {"top", "Üst tepsi"},          {"middle", "Orta tepsi"},  {"bottom", "Alt tepsi"},
        {"envelope", "Zarf"},          {"large-capacity", "Yüksek kapasiteli tepsi"},
        {"by-pass-tray", "Çok amaçlı tepsi"}, {"side", "Yan tepsi"}, {"rear", "Arka tepsi"},
    };
    for (const auto &[name, text] : names)
        if (source == QLatin1String(name))
            return QString::fromUtf8(text);
    // Both "tray-3" and "tray3" become "Tepsi 3"; the anchors leave longer names such as
    // "tray-3-left" to be shown as they are.
    static const QRegularExpression tray(QStringLiteral("^tray-?(\\d+)$"));
    const QRegularExpressionMatch m = tray.match(source);
    if (m.hasMatch())
        return QStringLiteral("Tepsi %1").arg(m.captured(1));
    return source;
}

QString stateText(const QPrinterInfo &info)
{
    switch (info.state()) {
    case QPrinter::Idle: return QStringLiteral("Hazır");
    case QPrinter::Active: return QStringLiteral("Yazdırıyor");
    case QPrinter::Aborted: return QStringLiteral("İptal edildi");
    case QPrinter::Error: return QStringLiteral("Durduruldu"); // a stopped queue, for one
    }
    return QString();
}

} // namespace

// The form keeps a reference to the printer, which must outlive it. The widgets are filled before
// the change signals are connected, so the first filling runs no handler.
PrinterSetupForm::PrinterSetupForm(QPrinter &printer, QWidget *parent)
    : QDialog(parent), m_printer(printer), m_ui(std::make_unique<Ui::PrinterSetupForm>())
{
    Ui::PrinterSetupForm &ui = *m_ui;
    ui.setupUi(this);
    ui.Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    ui.Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(ui.Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui.Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The printers there are now, and the PDF file last.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (const QString &name : printers)
        ui.PrinterCombo->addItem(name, name);
    ui.PrinterCombo->addItem(pdfEntry());

    // The setting in force: a PDF file and its name, or the printer chosen
    // (the default one where that is gone).
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    // Starts at the PDF entry: with two printers the list has three entries and this is index 2.
    // It stays there for PDF output, or when no printer is installed.
    int current = ui.PrinterCombo->count() - 1;
    if (!pdf) {
        current = ui.PrinterCombo->findData(printer.printerName());
        if (current < 0)
            current = ui.PrinterCombo->findData(QPrinterInfo::defaultPrinterName());
        if (current < 0)
            current = printers.isEmpty() ? ui.PrinterCombo->count() - 1 : 0;
    }
    ui.PrinterCombo->setCurrentIndex(current);
    QString file = printer.outputFileName();
    // Filled in even when a printer is chosen, so that switching to PDF finds a name ready.
    if (file.isEmpty())
        file = QDir::current().filePath(QStringLiteral("liste.pdf"));
    ui.FileEdit->setText(QDir::toNativeSeparators(file));

    const QPageLayout layout = printer.pageLayout();
    // Both lists depend on the printer selected above, so they can be filled only after its index
    // is set.
    listSizes(layout.pageSize());
    listSources(chosenSource(printer));
    (layout.orientation() == QPageLayout::Landscape ? ui.LandscapeBtn : ui.PortraitBtn)->setChecked(true);
    printerChosen();

    // The old size and source are read as arguments, before each function clears its list.
    connect(ui.PrinterCombo, &QComboBox::currentIndexChanged, this, [this] {
        listSizes(m_ui->SizeCombo->currentData().value<QPageSize>());
        listSources(m_ui->SourceCombo->currentData().toString());
        printerChosen();
    });
    connect(ui.FileEdit, &QLineEdit::textChanged, this, &PrinterSetupForm::updateOk);
    connect(ui.FileBtn, &QPushButton::clicked, this, &PrinterSetupForm::browse);
    // As small as its contents: it fits any screen of 800 x 600 and more.
    setFixedSize(sizeHint());
}

// Defined here, where the generated form class is complete, as the unique_ptr needs it to delete
// the form.
PrinterSetupForm::~PrinterSetupForm() = default;

QString PrinterSetupForm::pdfEntry()
{
    return QStringLiteral("Dosyaya Yazdır (PDF)");
}

bool PrinterSetupForm::pdfChosen() const
{
    return m_ui->PrinterCombo->currentIndex() == m_ui->PrinterCombo->count() - 1;
}

// Selects the size to keep if offered, else the printer's default, else the first. For PDF a size
// missing from the fixed list is added instead of being lost.
void PrinterSetupForm::listSizes(const QPageSize &keep)
{
    QComboBox *sizes = m_ui->SizeCombo;
    QList<QPageSize> offered;
    // Asked of the print server once: each question about a printer is a
    // round trip to it.
    QPageSize standard;
    if (pdfChosen()) {
        for (QPageSize::PageSizeId id : kPdfSizes)
            offered << QPageSize(id);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(m_ui->PrinterCombo->currentData().toString());
        offered = info.supportedPageSizes();
        standard = info.defaultPageSize();
        if (offered.isEmpty())
            offered << standard;
    }
    const QSignalBlocker blocker(sizes);
    sizes->clear();
    int current = -1;
    for (const QPageSize &size : std::as_const(offered)) {
        if (!size.isValid())
            continue;
        // Equivalence compares dimensions and not names, so the same paper under another name
        // still matches. The count before the item is added is the index it will get.
        if (current < 0 && keep.isValid() && size.isEquivalentTo(keep))
            current = sizes->count();
        sizes->addItem(size.name(), QVariant::fromValue(size));
    }
    if (current < 0 && !pdfChosen()) {
        for (int i = 0; i < sizes->count() && current < 0; ++i)
            if (sizes->itemData(i).value<QPageSize>().isEquivalentTo(standard))
                current = i;
    }
    if (current < 0 && keep.isValid() && pdfChosen()) {
        sizes->addItem(keep.name(), QVariant::fromValue(keep));
        current = sizes->count() - 1;
    }
    sizes->setCurrentIndex(std::max(current, 0));
}

QStringList PrinterSetupForm::paperSources(const QString &printer)
{
    QStringList sources;
#ifdef VARNOK_HAVE_CUPS
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr);
    if (!dest)
        return sources;
    // The attribute and its strings belong to info, so the names are copied into QStrings before
    // info is freed.
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t *supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source"))
            for (int i = 0; i < ippGetCount(supported); ++i)
                if (const char *name = ippGetString(supported, i, nullptr))
                    sources << QString::fromUtf8(name);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
#else
    Q_UNUSED(printer);
#endif
    return sources;
}

QString PrinterSetupForm::chosenSource(QPrinter &printer)
{
    const QStringList options = cupsOptions(printer);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == kMediaSource)
            return options[i + 1];
    return QString();
}

void PrinterSetupForm::listSources(const QString &keep)
{
    QComboBox *sources = m_ui->SourceCombo;
    const QSignalBlocker blocker(sources);
    sources->clear();
    const QStringList offered = pdfChosen() ? QStringList() : paperSources(m_ui->PrinterCombo->currentData().toString());
    for (const QString &source : offered)
        sources->addItem(sourceText(source), source);
    // findData() gives -1 for a source this printer lacks, which becomes the first entry.
    sources->setCurrentIndex(std::max(0, sources->findData(keep)));
    const bool several = offered.size() > 1;
    m_ui->SourceLbl->setVisible(several);
    sources->setVisible(several);
}

void PrinterSetupForm::printerChosen()
{
    Ui::PrinterSetupForm &ui = *m_ui;
    const bool pdf = pdfChosen();
    ui.FileLbl->setEnabled(pdf);
    ui.FileEdit->setEnabled(pdf);
    ui.FileBtn->setEnabled(pdf);
    if (pdf) {
        ui.StateLbl->setText(QStringLiteral("Hazır"));
        ui.LocationLbl->setText(QString());
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(ui.PrinterCombo->currentData().toString());
        ui.StateLbl->setText(stateText(info));
        ui.LocationLbl->setText(info.location());
    }
    updateOk();
}

void PrinterSetupForm::browse()
{
    QFileDialog dialog(this, QStringLiteral("Dosyaya yazdır"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PDF belgesi (*.pdf)"), QStringLiteral("Bütün dosyalar (*)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo current(QDir::fromNativeSeparators(m_ui->FileEdit->text()));
    dialog.setDirectory(current.absolutePath());
    dialog.selectFile(current.fileName());
    // Setting the text emits textChanged, which runs updateOk().
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_ui->FileEdit->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void PrinterSetupForm::updateOk()
{
    // A name of blanks counts as empty, matching the trimming in apply().
    const bool ready = !pdfChosen() || !m_ui->FileEdit->text().trimmed().isEmpty();
    m_ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(ready);
}

void PrinterSetupForm::apply()
{
    Ui::PrinterSetupForm &ui = *m_ui;
    if (pdfChosen()) {
        // Setting the format explicitly makes the output PDF even when the file name does not end
        // in ".pdf".
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(QFileInfo(QDir::fromNativeSeparators(ui.FileEdit->text().trimmed())).absoluteFilePath());
    } else {
        // Clearing the file name ends output to a file before the printer is named. Size,
        // orientation and source follow, so that they are set on the output just chosen.
        m_printer.setOutputFileName(QString());
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(ui.PrinterCombo->currentData().toString());
    }
    const QPageSize size = ui.SizeCombo->currentData().value<QPageSize>();
    // With an empty size list the current data is an invalid size, and the printer keeps the one
    // it has.
    if (size.isValid())
        m_printer.setPageSize(size);
    m_printer.setPageOrientation(ui.LandscapeBtn->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The source goes with the job to the print server; a printer with one
    // source, or a PDF file, has none to choose.
    setCupsOption(m_printer, kMediaSource,
                  !pdfChosen() && ui.SourceCombo->count() > 1 ? ui.SourceCombo->currentData().toString() : QString());
}

} // namespace platform
