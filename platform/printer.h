#pragma once
// The process's one printer: documents, pages, the job title, the
// orientation, the device figures and a drawing surface with a font and a
// pen. Everything that prints, and the printer setup, goes through the same
// object, so what one user chooses (printer, paper, orientation, font) the
// next one sees.
//
// The printer talks to a PrinterDevice. The real one is backed by a QPrinter
// with a QPainter on it while a document is open; tests put in their own.
// Every operation that needs the device raises EPrinter when no printer is
// usable: none is installed and no PDF file was chosen.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <memory>

class QPrinter;

namespace platform {

enum TPrinterOrientation { poPortrait, poLandscape };

// The figures of the device, in device pixels; the printable area is the
// part of the paper the device can reach.
enum class DeviceCap {
    LogPixelsX,      // horizontal resolution, pixels per inch
    LogPixelsY,      // vertical resolution
    PhysicalWidth,   // paper width
    PhysicalHeight,  // paper height
    PhysicalOffsetX, // unprintable strip along the left edge of the paper
    PhysicalOffsetY, // unprintable strip along the top edge
    HorzRes,         // printable width
    VertRes,         // printable height
};

// The two figures of a font on the device that line spacing needs.
struct TextMetrics {
    int tmHeight = 0;          // cell height: ascent plus descent
    int tmExternalLeading = 0; // extra room the font asks for between lines
};

// A font as the drawing surface holds it. Its size can be given in points or
// as a character height in pixels; pixelsPerInch turns such a height back into
// points. The colour is part of the font, as the callers expect. There is no
// character set: text is Unicode, and the font's glyphs cover Turkish.
struct PrinterFont {
    QFont font;
    QColor color = Qt::black;
    int pixelsPerInch = 96;

    // Size in whole points; a height in pixels is converted at pixelsPerInch.
    int size() const;
    void setSize(int points);
    // Character height in device pixels.
    void setHeight(int pixels);
};

// What the printer needs of a device. Coordinates are device pixels with the
// origin at the top-left corner of the printable area.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    // A printer is there to print on (or a file to print into).
    virtual bool isUsable() const = 0;
    // Printers may have been added or removed since the device last looked:
    // the next isUsable() asks the print system again.
    virtual void refresh() {}
    virtual int deviceCaps(DeviceCap cap) const = 0;
    virtual TPrinterOrientation orientation() const = 0;
    virtual void setOrientation(TPrinterOrientation orientation) = 0;

    // Each returns false when the device refuses.
    virtual bool beginDoc(const QString &title) = 0;
    virtual bool newPage() = 0;
    virtual bool endDoc() = 0;
    virtual void abort() = 0;

    virtual int textWidth(const PrinterFont &font, const QString &text) = 0;
    virtual int textHeight(const PrinterFont &font, const QString &text) = 0;
    virtual TextMetrics textMetrics(const PrinterFont &font) = 0;
    // Only while a document is open. The text's cell has its top-left corner
    // at (x, y).
    virtual void textOut(const PrinterFont &font, int x, int y, const QString &text) = 0;
    virtual void line(int penWidth, QPoint from, QPoint to) = 0;

    // The QPrinter behind the device, for the printer setup; none for devices
    // that are not QPrinter-backed.
    virtual QPrinter *qPrinter() { return nullptr; }
};

class Printer;

// The printer's drawing surface: its font and pen, measuring and drawing.
class Canvas {
public:
    // The font object itself: changing it changes the printer font at once.
    PrinterFont &font() { return m_font; }
    const PrinterFont &font() const { return m_font; }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width) { m_penWidth = width; }

    int textWidth(const QString &text);
    int textHeight(const QString &text);
    TextMetrics textMetrics();
    void textOut(int x, int y, const QString &text);
    void line(QPoint from, QPoint to);

private:
    friend class Printer;
    explicit Canvas(Printer &printer) : m_printer(printer) {}
    Printer &m_printer;
    PrinterFont m_font;
    int m_penWidth = 1;
};

class Printer {
public:
    // The process's printer. Its device is made on first use, a QPrinter, and
    // dropped when the application object goes.
    static Printer &instance();

    // Puts in another device and returns the one it replaces (none if none
    // was made yet). Not while a document is open.
    std::unique_ptr<PrinterDevice> setDevice(std::unique_ptr<PrinterDevice> device);
    PrinterDevice &device();
    // The QPrinter the printer setup works on, or none.
    QPrinter *qPrinter();
    // Looks again which printers there are, after the printer setup and at
    // the start of every document; in between the answer is kept.
    void refresh();

    void beginDoc();
    void endDoc();
    void abort();
    void newPage();
    // A document is open.
    bool printing() const { return m_printing; }
    // 1 on the first page of a document, 0 when none is open.
    int pageNumber() const { return m_pageNumber; }

    // The job title given to the print spooler.
    QString title();
    void setTitle(const QString &title);
    TPrinterOrientation orientation();
    void setOrientation(TPrinterOrientation orientation);

    int deviceCaps(DeviceCap cap);

    Canvas &canvas() { return m_canvas; }

private:
    friend class Canvas;
    Printer() : m_canvas(*this) {}
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;
    // The device, after making sure a printer is usable.
    PrinterDevice &usableDevice();
    PrinterDevice &printingDevice();

    std::unique_ptr<PrinterDevice> m_device;
    Canvas m_canvas;
    QString m_title;
    bool m_printing = false;
    int m_pageNumber = 0;
};

// The QPrinter-backed device. Usable when a system printer is installed, or
// when PDF output into a named file was chosen.
std::unique_ptr<PrinterDevice> makeQPrinterDevice();

} // namespace platform
