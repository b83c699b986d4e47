#include "printersetup.h"

#include "ui_printersetup.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace platform {

namespace {

// The paper sizes offered for a PDF file: the usual ones of an office.
const QPageSize::PageSizeId kPdfSizes[] = {
    QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
    QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid,
};

QString stateText(const QPrinterInfo &info)
{
    switch (info.state()) {
    case QPrinter::Idle: return QStringLiteral("Hazır");
    case QPrinter::Active: return QStringLiteral("Yazdırıyor");
    case QPrinter::Aborted: return QStringLiteral("Durduruldu");
    case QPrinter::Error: return QStringLiteral("Hata");
    }
    return QString();
}

} // namespace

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
    if (file.isEmpty())
        file = QDir::current().filePath(QStringLiteral("liste.pdf"));
    ui.FileEdit->setText(QDir::toNativeSeparators(file));

    const QPageLayout layout = printer.pageLayout();
    listSizes(layout.pageSize());
    (layout.orientation() == QPageLayout::Landscape ? ui.LandscapeBtn : ui.PortraitBtn)->setChecked(true);
    printerChosen();

    connect(ui.PrinterCombo, &QComboBox::currentIndexChanged, this, [this] {
        listSizes(m_ui->SizeCombo->currentData().value<QPageSize>());
        printerChosen();
    });
    connect(ui.FileEdit, &QLineEdit::textChanged, this, &PrinterSetupForm::updateOk);
    connect(ui.FileBtn, &QPushButton::clicked, this, &PrinterSetupForm::browse);
    // As small as its contents: it fits any screen of 800 x 600 and more.
    setFixedSize(sizeHint());
}

PrinterSetupForm::~PrinterSetupForm() = default;

QString PrinterSetupForm::pdfEntry()
{
    return QStringLiteral("Dosyaya Yazdır (PDF)");
}

bool PrinterSetupForm::pdfChosen() const
{
    return m_ui->PrinterCombo->currentIndex() == m_ui->PrinterCombo->count() - 1;
}

void PrinterSetupForm::listSizes(const QPageSize &keep)
{
    QComboBox *sizes = m_ui->SizeCombo;
    QList<QPageSize> offered;
    if (pdfChosen()) {
        for (QPageSize::PageSizeId id : kPdfSizes)
            offered << QPageSize(id);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(m_ui->PrinterCombo->currentData().toString());
        offered = info.supportedPageSizes();
        if (offered.isEmpty())
            offered << info.defaultPageSize();
    }
    const QSignalBlocker blocker(sizes);
    sizes->clear();
    int current = -1;
    for (const QPageSize &size : std::as_const(offered)) {
        if (!size.isValid())
            continue;
        if (current < 0 && keep.isValid() && size.isEquivalentTo(keep))
            current = sizes->count();
        sizes->addItem(size.name(), QVariant::fromValue(size));
    }
    if (current < 0 && !pdfChosen()) {
        const QPageSize standard = QPrinterInfo::printerInfo(m_ui->PrinterCombo->currentData().toString()).defaultPageSize();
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
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_ui->FileEdit->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void PrinterSetupForm::updateOk()
{
    const bool ready = !pdfChosen() || !m_ui->FileEdit->text().trimmed().isEmpty();
    m_ui->Buttons->button(QDialogButtonBox::Ok)->setEnabled(ready);
}

void PrinterSetupForm::apply()
{
    Ui::PrinterSetupForm &ui = *m_ui;
    if (pdfChosen()) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(QFileInfo(QDir::fromNativeSeparators(ui.FileEdit->text().trimmed())).absoluteFilePath());
    } else {
        m_printer.setOutputFileName(QString());
        m_printer.setOutputFormat(QPrinter::NativeFormat);
        m_printer.setPrinterName(ui.PrinterCombo->currentData().toString());
    }
    const QPageSize size = ui.SizeCombo->currentData().value<QPageSize>();
    if (size.isValid())
        m_printer.setPageSize(size);
    m_printer.setPageOrientation(ui.LandscapeBtn->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace platform
