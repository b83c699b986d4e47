#include "printer.h"

#include "errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

const char *const kNoPrinter = "Seçili bir yazıcı bulunmuyor.";
const char *const kNotPrinting = "Yazıcı şu anda yazdırmıyor.";
const char *const kAlreadyPrinting = "Yazdırma sürüyor.";
const char *const kCannotBegin = "Yazdırma başlatılamadı.";
const char *const kCannotNewPage = "Yeni sayfaya geçilemedi.";
const char *const kCannotEnd = "Yazdırma bitirilemedi.";

// A PDF file that was written to its end: it ends with "%%EOF" after the
// offset of its cross-reference table, and that table is where the offset
// says. A file cut short, or with a part missing, fails one or the other.
bool isCompletePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32)
        return false;
    const qint64 tailSize = std::min<qint64>(file.size(), 1024);
    if (!file.seek(file.size() - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize).trimmed();
    const qsizetype start = tail.lastIndexOf("startxref");
    if (!tail.endsWith("%%EOF") || start < 0)
        return false;
    bool isNumber = false;
    const qint64 xref = tail.mid(start + 9, tail.size() - 5 - start - 9).trimmed().toLongLong(&isNumber);
    if (!isNumber || xref < 0 || xref >= file.size() || !file.seek(xref))
        return false;
    return file.read(4) == "xref";
}

class QPrinterDevice : public PrinterDevice {
public:
    QPrinterDevice() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

    bool isUsable() const override
    {
        if (m_painter)
            return true;
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            return !m_printer->outputFileName().isEmpty();
        // Every figure asks whether a printer is there, and asking the print
        // system is a round trip to its server each time: the answer is kept
        // until refresh().
        if (!m_printersInstalled)
            m_printersInstalled = !QPrinterInfo::availablePrinterNames().isEmpty();
        return *m_printersInstalled;
    }

    void refresh() override { m_printersInstalled.reset(); }

    int deviceCaps(DeviceCap cap) const override
    {
        const QPageLayout layout = printableLayout();
        const int resolution = m_printer->resolution();
        const QRect paper = layout.fullRectPixels(resolution);
        const QRect page = layout.paintRectPixels(resolution);
        switch (cap) {
        case DeviceCap::LogPixelsX:
            return m_printer->logicalDpiX();
        case DeviceCap::LogPixelsY:
            return m_printer->logicalDpiY();
        case DeviceCap::PhysicalWidth:
            return paper.width();
        case DeviceCap::PhysicalHeight:
            return paper.height();
        case DeviceCap::PhysicalOffsetX:
            return page.left() - paper.left();
        case DeviceCap::PhysicalOffsetY:
            return page.top() - paper.top();
        case DeviceCap::HorzRes:
            return page.width();
        case DeviceCap::VertRes:
            return page.height();
        }
        return 0;
    }

    TPrinterOrientation orientation() const override
    {
        return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    }

    void setOrientation(TPrinterOrientation orientation) override
    {
        m_printer->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }

    bool beginDoc(const QString &title) override
    {
        // A printer chosen in the setup and removed since would take the
        // document and hand it to no queue at all: it is not there to print
        // on.
        if (m_printer->outputFormat() == QPrinter::NativeFormat
            && !QPrinterInfo::availablePrinterNames().contains(m_printer->printerName()))
            return false;
        m_printer->setDocName(title);
        // Drawing starts at the corner of the printable area, as the figures
        // say.
        const QPageLayout layout = printableLayout();
        m_printer->setPageMargins(layout.margins(), layout.units());
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer.get())) {
            m_painter.reset();
            discardPdf();
            return false;
        }
        return true;
    }

    bool newPage() override { return m_printer->newPage(); }

    bool endDoc() override
    {
        const bool ok = m_painter->end();
        m_painter.reset();
        // The PDF engine does not tell when its file fell short (a full
        // disk): an incomplete file is a failed document, and is removed
        // rather than left behind looking like a listing.
        if (m_printer->outputFormat() == QPrinter::PdfFormat && (!ok || !isCompletePdf(m_printer->outputFileName()))) {
            discardPdf();
            return false;
        }
        return ok;
    }

    void abort() override
    {
        m_printer->abort();
        // The PDF engine cannot abort: ending the painter writes what it
        // has, which is no listing.
        m_painter.reset();
        discardPdf();
    }

    int textWidth(const PrinterFont &font, const QString &text) override
    {
        return QFontMetrics(font.font, m_printer.get()).horizontalAdvance(text);
    }

    int textHeight(const PrinterFont &font, const QString &) override
    {
        // Every text of a font is as high as its cell.
        return QFontMetrics(font.font, m_printer.get()).height();
    }

    TextMetrics textMetrics(const PrinterFont &font) override
    {
        const QFontMetrics metrics(font.font, m_printer.get());
        return {metrics.height(), std::max(0, metrics.leading())};
    }

    void textOut(const PrinterFont &font, int x, int y, const QString &text) override
    {
        m_painter->setFont(font.font);
        m_painter->setPen(font.color);
        m_painter->drawText(QPoint(x, y + m_painter->fontMetrics().ascent()), text);
    }

    void line(int penWidth, QPoint from, QPoint to) override
    {
        m_painter->setPen(QPen(Qt::black, penWidth));
        m_painter->drawLine(from, to);
    }

    QPrinter *qPrinter() override { return m_printer.get(); }

private:
    // A PDF document that failed or was given up: its file goes, whatever
    // page it got to, so that no broken or empty listing is left. The PDF
    // engine keeps a failed write for good (every later document on the
    // same QPrinter comes out empty), so the printer is made anew with the
    // same setting.
    void discardPdf()
    {
        if (m_printer->outputFormat() != QPrinter::PdfFormat)
            return;
        QFile::remove(m_printer->outputFileName());
        auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
        fresh->setOutputFormat(QPrinter::PdfFormat);
        fresh->setOutputFileName(m_printer->outputFileName());
        fresh->setPageLayout(m_printer->pageLayout());
        fresh->setDocName(m_printer->docName());
        fresh->setFullPage(m_printer->fullPage());
        m_printer = std::move(fresh);
    }

    // The paper with the margins the printer cannot print on and no more:
    // the printable area is what the printer reaches, whatever page margins
    // QPrinter or the setup dialog put around it. The lengths the listing
    // needs are its own margins, measured from the paper's edges.
    QPageLayout printableLayout() const
    {
        QPageLayout layout = m_printer->pageLayout();
        layout.setMargins(layout.minimumMargins());
        return layout;
    }

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    mutable std::optional<bool> m_printersInstalled;
};

// A QPrinter must not outlive the application object.
void dropSharedDevice()
{
    Printer::instance().setDevice(nullptr);
}

void dropWithApplication()
{
    static const bool registered = (qAddPostRoutine(dropSharedDevice), true);
    Q_UNUSED(registered);
}

} // namespace

int PrinterFont::size() const
{
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pixelSize() > 0 && pixelsPerInch > 0)
        return int(std::lround(double(font.pixelSize()) * 72 / pixelsPerInch));
    return 0;
}

void PrinterFont::setSize(int points)
{
    if (points > 0)
        font.setPointSize(points);
}

void PrinterFont::setHeight(int pixels)
{
    if (pixels > 0)
        font.setPixelSize(pixels);
}

int Canvas::textWidth(const QString &text)
{
    return m_printer.usableDevice().textWidth(m_font, text);
}

int Canvas::textHeight(const QString &text)
{
    return m_printer.usableDevice().textHeight(m_font, text);
}

TextMetrics Canvas::textMetrics()
{
    return m_printer.usableDevice().textMetrics(m_font);
}

void Canvas::textOut(int x, int y, const QString &text)
{
    m_printer.printingDevice().textOut(m_font, x, y, text);
}

void Canvas::line(QPoint from, QPoint to)
{
    m_printer.printingDevice().line(m_penWidth, from, to);
}

Printer &Printer::instance()
{
    static Printer printer;
    return printer;
}

std::unique_ptr<PrinterDevice> Printer::setDevice(std::unique_ptr<PrinterDevice> device)
{
    if (m_printing && m_device)
        m_device->abort();
    m_printing = false;
    m_pageNumber = 0;
    if (device)
        dropWithApplication();
    std::swap(m_device, device);
    return device;
}

PrinterDevice &Printer::device()
{
    if (!m_device) {
        dropWithApplication();
        m_device = makeQPrinterDevice();
    }
    return *m_device;
}

QPrinter *Printer::qPrinter()
{
    return device().qPrinter();
}

void Printer::refresh()
{
    device().refresh();
}

PrinterDevice &Printer::usableDevice()
{
    PrinterDevice &d = device();
    if (!d.isUsable())
        throw EPrinter(QString::fromUtf8(kNoPrinter));
    return d;
}

PrinterDevice &Printer::printingDevice()
{
    if (!m_printing)
        throw EPrinter(QString::fromUtf8(kNotPrinting));
    return device();
}

void Printer::beginDoc()
{
    if (m_printing)
        throw EPrinter(QString::fromUtf8(kAlreadyPrinting));
    refresh();
    if (!usableDevice().beginDoc(m_title))
        throw EPrinter(QString::fromUtf8(kCannotBegin));
    m_printing = true;
    m_pageNumber = 1;
}

void Printer::endDoc()
{
    PrinterDevice &d = printingDevice();
    m_printing = false;
    m_pageNumber = 0;
    if (!d.endDoc())
        throw EPrinter(QString::fromUtf8(kCannotEnd));
}

void Printer::abort()
{
    PrinterDevice &d = printingDevice();
    m_printing = false;
    m_pageNumber = 0;
    d.abort();
}

void Printer::newPage()
{
    if (!printingDevice().newPage())
        throw EPrinter(QString::fromUtf8(kCannotNewPage));
    ++m_pageNumber;
}

QString Printer::title()
{
    usableDevice();
    return m_title;
}

void Printer::setTitle(const QString &title)
{
    usableDevice();
    m_title = title;
}

TPrinterOrientation Printer::orientation()
{
    return usableDevice().orientation();
}

void Printer::setOrientation(TPrinterOrientation orientation)
{
    if (m_printing)
        throw EPrinter(QString::fromUtf8(kAlreadyPrinting));
    usableDevice().setOrientation(orientation);
}

int Printer::deviceCaps(DeviceCap cap)
{
    return usableDevice().deviceCaps(cap);
}

std::unique_ptr<PrinterDevice> makeQPrinterDevice()
{
    return std::make_unique<QPrinterDevice>();
}

} // namespace platform
