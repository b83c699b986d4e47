#include "lineprnt.h"

#include "prntprogdlg.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <limits>

using platform::DeviceCap;
using platform::EPrinter;

namespace printing {

namespace {

// Used wherever the printer cannot tell its resolution.
constexpr int kFallbackResolution = 300;
// The base of the line height when no printer can measure the font.
constexpr int kFallbackLineHeight = 10;

int roundHalfEven(double value)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    const double r = std::nearbyint(value); // the default rounding mode ties to even
    if (!(r >= lowest))
        return std::numeric_limits<int>::min();
    if (r > highest)
        return std::numeric_limits<int>::max();
    return int(r);
}

// Positions that the sums of huge widths or offsets would carry past the
// range of device coordinates stay at its edge: far off the page, as they
// would be anyway.
int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool isBlank(QChar c)
{
    return c.unicode() < 33;
}

// A time format without its time zone ("t", outside quoted text): a clock
// time on a page does not name its zone.
QString withoutTimeZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.trimmed();
}

// Without a printer (none installed, the print server gone, a queue
// removed) every question to the printer throws EPrinter. Until a document
// is begun that is no error: a figure falls back to a default, a setting or
// a drawing that cannot reach the printer is dropped, and the listing goes
// on. Beginning a document, a new page and the end of a document are where
// a missing printer is reported, once, in the component's own words. These
// two helpers say the quiet half of that once.
template <class T, class Ask>
T orFallback(T fallback, Ask &&ask)
{
    try {
        return ask();
    } catch (const EPrinter &) {
        return fallback;
    }
}

template <class Act>
void ifPrinter(Act &&act)
{
    try {
        act();
    } catch (const EPrinter &) {
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TLinePrinter::TLinePrinter(QObject *owner)
    : QObject(owner), m_printer(&platform::Printer::instance())
{
    // Without a printer the component works on fallback figures, silently,
    // until a document is begun: that is when a missing printer is an error.

    platform::PrinterFont &f = canvas().font();
    f.font.setFamily(QStringLiteral("Courier New"));
    f.setSize(10);
    f.font.setBold(false);
    f.font.setItalic(false);
    f.font.setUnderline(false);
    f.font.setStrikeOut(false);

    // Every other property starts at its default with its member. These
    // reach the shared printer (orientation, title) or measure the font.
    setLineSpacing(lsSingleSpace);
    setOrientation(poPortrait);
    setTitle(QString());

    // The body starts as the whole printable area.
    setMarginTop(minMarginTop());
    setMarginBottom(minMarginBottom());
    setMarginLeft(minMarginLeft());
    setMarginRight(minMarginRight());
}

TLinePrinter::~TLinePrinter()
{
    // A top-level window must not outlive the application object, so a
    // progress window left by an unfinished document goes with its printer.
    delete m_progressDialog.data();
}

// ---------------------------------------------------------------------------
// Conversions and figures

int TLinePrinter::unitsToPixels(float value, DeviceCap resolution) const
{
    const double inches = m_measureUnit == muInches ? double(value) : double(value) * (1 / 25.4);
    const int ppi = orFallback(kFallbackResolution, [&] { return m_printer->deviceCaps(resolution); });
    return roundHalfEven(inches * ppi);
}

float TLinePrinter::pixelsToUnits(int pixels, DeviceCap resolution) const
{
    const int ppi = orFallback(0, [&] { return m_printer->deviceCaps(resolution); });
    const double inches = ppi != 0 ? double(pixels) / ppi : pixels * (1.0 / kFallbackResolution);
    return float(m_measureUnit == muMillimeters ? inches * 25.4 : inches);
}

int TLinePrinter::unitsToPixelsX(float value) const
{
    return unitsToPixels(value, DeviceCap::LogPixelsX);
}

int TLinePrinter::unitsToPixelsY(float value) const
{
    return unitsToPixels(value, DeviceCap::LogPixelsY);
}

float TLinePrinter::pixelsToUnitsX(int pixels) const
{
    return pixelsToUnits(pixels, DeviceCap::LogPixelsX);
}

float TLinePrinter::pixelsToUnitsY(int pixels) const
{
    return pixelsToUnits(pixels, DeviceCap::LogPixelsY);
}

float TLinePrinter::figure(DeviceCap cap, DeviceCap resolution, float inches, float millimetres) const
{
    return orFallback(m_measureUnit == muInches ? inches : millimetres,
                      [&] { return pixelsToUnits(m_printer->deviceCaps(cap), resolution); });
}

float TLinePrinter::physicalWidth() const
{
    return figure(DeviceCap::PhysicalWidth, DeviceCap::LogPixelsX, 8.5f, 210);
}

float TLinePrinter::physicalHeight() const
{
    return figure(DeviceCap::PhysicalHeight, DeviceCap::LogPixelsY, 11, 297);
}

float TLinePrinter::printableAreaWidth() const
{
    return figure(DeviceCap::HorzRes, DeviceCap::LogPixelsX, 8, 198);
}

float TLinePrinter::printableAreaHeight() const
{
    return figure(DeviceCap::VertRes, DeviceCap::LogPixelsY, 10.5f, 284);
}

float TLinePrinter::minMarginLeft() const
{
    return figure(DeviceCap::PhysicalOffsetX, DeviceCap::LogPixelsX, 0.25f, 6);
}

float TLinePrinter::minMarginTop() const
{
    return figure(DeviceCap::PhysicalOffsetY, DeviceCap::LogPixelsY, 0.25f, 6);
}

float TLinePrinter::minMarginRight() const
{
    return float(double(physicalWidth()) - printableAreaWidth() - minMarginLeft());
}

float TLinePrinter::minMarginBottom() const
{
    return float(double(physicalHeight()) - printableAreaHeight() - minMarginTop());
}

int TLinePrinter::leftMarginPixels() const
{
    return unitsToPixelsX(m_marginLeft - minMarginLeft());
}

int TLinePrinter::rightMarginPixels() const
{
    return unitsToPixelsX(m_marginRight - minMarginRight());
}

int TLinePrinter::topMarginPixels() const
{
    return unitsToPixelsY(m_marginTop - minMarginTop());
}

int TLinePrinter::bottomMarginPixels() const
{
    return unitsToPixelsY(m_marginBottom - minMarginBottom());
}

int TLinePrinter::bodyWidth() const
{
    return unitsToPixelsX(printableAreaWidth()) - leftMarginPixels() - rightMarginPixels();
}

int TLinePrinter::bodyHeight() const
{
    return unitsToPixelsY(printableAreaHeight()) - topMarginPixels() - bottomMarginPixels();
}

int TLinePrinter::pageNumber() const
{
    return m_printer->pageNumber();
}

bool TLinePrinter::printing() const
{
    return m_printer->printing();
}

// ---------------------------------------------------------------------------
// Property setters

void TLinePrinter::setMarginTop(float value)
{
    if (printing())
        throw ELinePrinter(QStringLiteral("Unable to change top margin while printing"));
    m_marginTop = std::clamp(value, minMarginTop(), physicalHeight() - minMarginBottom());
}

void TLinePrinter::setMarginBottom(float value)
{
    if (printing())
        throw ELinePrinter(QStringLiteral("Unable to change bottom margin while printing"));
    m_marginBottom = std::clamp(value, minMarginBottom(), physicalHeight() - minMarginTop());
}

void TLinePrinter::setMarginLeft(float value)
{
    if (printing())
        throw ELinePrinter(QStringLiteral("Unable to change left margin while printing"));
    m_marginLeft = std::clamp(value, minMarginLeft(), physicalWidth() - minMarginRight());
}

void TLinePrinter::setMarginRight(float value)
{
    if (printing())
        throw ELinePrinter(QStringLiteral("Unable to change right margin while printing"));
    m_marginRight = std::clamp(value, minMarginRight(), physicalWidth() - minMarginLeft());
}

void TLinePrinter::refreshMargins()
{
    if (printing())
        return;
    setMarginTop(m_marginTop);
    setMarginBottom(m_marginBottom);
    setMarginLeft(m_marginLeft);
    setMarginRight(m_marginRight);
}

void TLinePrinter::setMeasureUnit(TMeasureUnit value)
{
    const TMeasureUnit old = m_measureUnit;
    // Stored first, so that the lengths below are clamped in the new unit.
    m_measureUnit = value;
    if (value != old) {
        const double factor = value == muMillimeters ? 25.4 : 1 / 25.4;
        setMarginTop(float(m_marginTop * factor));
        setMarginBottom(float(m_marginBottom * factor));
        setMarginLeft(float(m_marginLeft * factor));
        setMarginRight(float(m_marginRight * factor));
        setBorderOffset(float(m_borderOffset * factor));
        setDefaultColWidth(float(m_defaultColWidth * factor));
    }
    refreshMargins();
}

void TLinePrinter::setDefaultColWidth(float value)
{
    if (value >= 0) {
        m_defaultColWidth = value;
        return;
    }
    m_defaultColWidth = 0;
    throw ELinePrinter(QStringLiteral("DefaultColWidth must be greater than or equal to 0"));
}

void TLinePrinter::setLineSpacing(TLineSpacing value)
{
    m_lineSpacing = value;
    int h = kFallbackLineHeight;
    m_lineHeightFont.reset();
    if (printing()) {
        h = m_textMetrics.tmHeight + m_textMetrics.tmExternalLeading;
    } else {
        try {
            h = canvas().textHeight(QStringLiteral("M"));
        } catch (const EPrinter &) {
            m_lineHeightFont = canvas().font();
        }
    }
    m_lineHeight = spacedLineHeight(h);
}

int TLinePrinter::spacedLineHeight(int base) const
{
    int height = base;
    switch (m_lineSpacing) {
    case lsHalfSpace:
        height = base / 2;
        break;
    case lsSingleSpace:
        height = base;
        break;
    case lsSingleAndAHalf:
        height = base + base / 2;
        break;
    case lsDoubleSpace:
        height = 2 * base;
        break;
    }
    return std::max(0, height);
}

void TLinePrinter::measureDeferredLineHeight()
{
    if (!m_lineHeightFont)
        return;
    // The height of "M" in the font the line height was asked for, on the
    // printer that is there now, as if it had been there then.
    platform::PrinterFont &f = canvas().font();
    const platform::PrinterFont current = f;
    f = *m_lineHeightFont;
    int h = kFallbackLineHeight;
    try {
        h = canvas().textHeight(QStringLiteral("M"));
    } catch (const EPrinter &) {
        f = current;
        return;
    }
    f = current;
    m_lineHeightFont.reset();
    m_lineHeight = spacedLineHeight(h);
}

platform::PrinterFont &TLinePrinter::font()
{
    return canvas().font();
}

void TLinePrinter::setFont(const platform::PrinterFont &value)
{
    // No printer: the font is kept as far as it got.
    ifPrinter([&] {
        platform::PrinterFont &f = canvas().font();
        const int size = value.size(); // before the copy: value may be f itself
        f.font = value.font;
        f.color = value.color;
        f.setSize(size);
        adjustFontResolution();
        if (printing())
            m_textMetrics = canvas().textMetrics();
    });
    setLineSpacing(m_lineSpacing);
}

void TLinePrinter::adjustFontResolution()
{
    // A size given as a pixel height is read at the font's old resolution and
    // set again at the printer's, so that the font is as high on the printer
    // as it was meant to be.
    platform::PrinterFont &f = canvas().font();
    const int size = f.size();
    f.pixelsPerInch = m_printer->deviceCaps(DeviceCap::LogPixelsY);
    f.setSize(size);
}

TPrinterOrientation TLinePrinter::orientation() const
{
    return orFallback(poPortrait, [&] { return m_printer->orientation(); });
}

void TLinePrinter::setOrientation(TPrinterOrientation value)
{
    if (printing())
        throw ELinePrinter(QStringLiteral("Unable to change orientation while printing"));
    ifPrinter([&] { m_printer->setOrientation(value); });
}

QString TLinePrinter::title() const
{
    return orFallback(QStringLiteral("<Unknown>"), [&] { return m_printer->title(); });
}

void TLinePrinter::setTitle(const QString &value)
{
    if (printing())
        throw ELinePrinter(QStringLiteral("Unable to change title while printing"));
    ifPrinter([&] { m_printer->setTitle(value); });
}

// ---------------------------------------------------------------------------
// Documents and pages

void TLinePrinter::fire(const TNotifyEvent &event)
{
    if (event)
        event(*this);
}

void TLinePrinter::beginDoc()
{
    fire(m_onBeginDoc);
    // A printer may have come or gone since the last document.
    m_printer->refresh();
    try {
        adjustFontResolution();
        m_printer->beginDoc();
        m_textMetrics = canvas().textMetrics();
        adjustFontResolution();
    } catch (const EPrinter &) {
        throw ELinePrinter(QStringLiteral("Unable to begin printing."));
    }
    // A line height worked out while no printer was there (the fallback base)
    // would be a few device pixels on the printer chosen since, and lines
    // would print over each other.
    measureDeferredLineHeight();
    updateProgress(QStringLiteral("Preparing to Print"));
    initPage();
}

void TLinePrinter::endDoc()
{
    updateProgress(QStringLiteral("Finished Printing"));
    bool ended = true;
    try {
        m_printer->endDoc();
    } catch (const EPrinter &) {
        ended = false;
    }
    updateProgress(QString());
    if (!ended)
        throw ELinePrinter(QStringLiteral("Unable to finish printing."));
    fire(m_onEndDoc);
}

int TLinePrinter::newPage()
{
    try {
        m_printer->newPage();
    } catch (const EPrinter &) {
        throw ELinePrinter(QStringLiteral("Unable to print a new page."));
    }
    initPage();
    return pageNumber();
}

void TLinePrinter::updateProgress(const QString &status)
{
    if (m_showProgress && printing()) {
        if (!m_progressDialog)
            m_progressDialog = new TPrntProgDlg;
        if (m_progressDialog->isHidden())
            m_progressDialog->show();
        if (!status.isEmpty())
            m_progressDialog->lblStatus->setText(status);
        m_progressDialog->lblTitle->setText(title());
        m_progressDialog->lblPageNumber->setText(QString::number(pageNumber()));
        // The document is printed without an event loop, so the window is
        // painted here or not at all.
        m_progressDialog->repaint();
    } else if (m_progressDialog) {
        if (m_progressDialog->isVisible())
            m_progressDialog->close();
        delete m_progressDialog.data();
    }
}

void TLinePrinter::initPage()
{
    updateProgress(QStringLiteral("Currently Printing"));

    // Header and footer are written before the position is reset, so {$LINE}
    // in them is the counter as the page began. They are drawn where the
    // halving puts them and never advance the position: with a margin lower
    // than a line the footer would otherwise land inside the body.
    const QString format = m_tableFormat;
    try {
        if (!m_header.isEmpty()) {
            const int top = topMarginPixels();
            m_currentY = (top - m_lineHeight) / 2 - top;
            m_tableFormat = m_headerFormat;
            writeCells(m_header);
        }
        if (!m_footer.isEmpty()) {
            m_currentY = (bottomMarginPixels() - m_lineHeight) / 2 + bodyHeight();
            m_tableFormat = m_footerFormat;
            writeCells(m_footer);
        }
    } catch (...) {
        m_tableFormat = format;
        throw;
    }
    m_tableFormat = format;

    m_currentX = 0;
    m_currentY = 0;
    m_lineNumber = 0;
    fire(m_onNewPage);
    fire(m_onNewLine);
    drawBorders();
}

void TLinePrinter::drawBorders()
{
    const int l = leftMarginPixels();
    const int t = topMarginPixels();
    const int w = bodyWidth();
    const int h = bodyHeight();
    ifPrinter([&] {
        // Two pixels at 300 pixels per inch, thicker on finer printers.
        canvas().setPenWidth(m_printer->deviceCaps(DeviceCap::LogPixelsY) / 300 * 2);
        auto at = [](qint64 x, qint64 y) { return QPoint(clampToInt(x), clampToInt(y)); };
        const qint64 oy = unitsToPixelsY(m_borderOffset);
        if (m_pageBorders & pbTop)
            canvas().line(at(l - oy, t - oy), at(qint64(l) + w + oy, t - oy));
        if (m_pageBorders & pbBottom)
            canvas().line(at(l - oy, qint64(t) + h + oy), at(qint64(l) + w + oy, qint64(t) + h + oy));
        canvas().setPenWidth(m_printer->deviceCaps(DeviceCap::LogPixelsX) / 300 * 2);
        const qint64 ox = unitsToPixelsX(m_borderOffset);
        if (m_pageBorders & pbLeft)
            canvas().line(at(l - ox, t - ox), at(l - ox, qint64(t) + h + ox));
        if (m_pageBorders & pbRight)
            canvas().line(at(qint64(l) + w + ox, t - ox), at(qint64(l) + w + ox, qint64(t) + h + ox));
    });
}

// ---------------------------------------------------------------------------
// Lines

int TLinePrinter::newLine()
{
    m_currentX = 0;
    m_currentY += m_lineHeight;
    // A line fits when its bottom lies strictly above the bottom of the body.
    if (m_currentY + m_lineHeight < bodyHeight())
        ++m_lineNumber;
    else
        newPage();
    fire(m_onNewLine);
    return m_lineNumber;
}

int TLinePrinter::widthOf(const QString &text) const
{
    return orFallback(0, [&] { return canvas().textWidth(text); });
}

void TLinePrinter::writeLine(const QString &text)
{
    const QString t = text.contains(QLatin1Char('\t')) ? expandTabs(text, m_tabSize) : text;
    const int w = widthOf(t);
    const int bw = bodyWidth();
    // A single character wider than the body cannot be broken any further;
    // it is drawn as it is, from the left edge past the right one.
    const bool unbreakable = t.size() <= 1;
    if (w > bw && !unbreakable) {
        if (m_wordWrap)
            wrapLine(t);
        else
            writeLine(fitText(t, bw));
        return;
    }
    if (m_currentY + m_lineHeight >= bodyHeight())
        newPage();
    // Placed after the break, which resets the position, so that a line
    // starting a page keeps its alignment.
    if (w > bw || m_alignment == taLeftJustify)
        m_currentX = 0;
    else if (m_alignment == taRightJustify)
        m_currentX = bw - w;
    else
        m_currentX = (bw - w) / 2;
    ifPrinter([&] { canvas().textOut(leftMarginPixels() + m_currentX, topMarginPixels() + m_currentY, t); });
    newLine();
}

void TLinePrinter::wrapLine(const QString &text)
{
    const int bw = bodyWidth();
    QString rest = text;
    do {
        QString piece = fitText(rest, bw);
        qsizetype n = piece.size();
        if (n < rest.size()) {
            if (isBlank(rest.at(n))) {
                // The one blank at the break is printed on neither line.
                ++n;
            } else {
                // Break after the last blank that fits; it stays on this line.
                // Without one the word is broken at the body width.
                piece = cutAtLastBlank(piece);
                n = piece.size();
            }
        }
        writeLine(piece);
        rest.remove(0, n);
    } while (!rest.isEmpty());
}

QString TLinePrinter::fitText(const QString &text, int width) const
{
    // Measuring is a device call, so the longest fitting prefix is found by
    // bisection over its length rather than character by character.
    try {
        if (canvas().textWidth(text) <= width)
            return text;
        qsizetype lo = 1;
        qsizetype hi = text.size();
        qsizetype prev = 0;
        qsizetype mid = 0;
        for (;;) {
            mid = (lo + hi) / 2;
            const int w = canvas().textWidth(text.left(mid));
            if (w > width)
                hi = mid;
            else if (w < width)
                lo = mid;
            else
                lo = hi;
            if (mid == prev || hi <= lo)
                break;
            prev = mid;
        }
        return text.left(mid);
    } catch (const EPrinter &) {
        return text;
    }
}

void TLinePrinter::writeTableLine(const QString &text)
{
    writeCells(text);
    if (0 <= m_currentY && m_currentY < bodyHeight())
        newLine();
}

void TLinePrinter::writeCells(const QString &text)
{
    const QStringList columns = splitColumns(m_tableFormat);
    const QStringList cells = splitColumns(text);
    const int y = topMarginPixels() + m_currentY;
    qint64 x = leftMarginPixels();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const ColumnFormat column = parseColumnFormat(columns.at(i), m_defaultColWidth);
        const int cw = unitsToPixelsX(column.width);
        QString cell = i < cells.size() ? cells.at(i) : QString();
        if (cell.contains(QLatin1String("{$")))
            cell = replaceTokens(cell);
        cell = fitText(cell, cw);
        ifPrinter([&] {
            qint64 offset = 0;
            if (column.alignment == taRightJustify)
                offset = qint64(cw) - canvas().textWidth(cell);
            else if (column.alignment == taCenter)
                offset = (qint64(cw) - canvas().textWidth(cell)) / 2;
            canvas().textOut(clampToInt(x + offset), y, cell);
        });
        x += cw;
    }
}

QString TLinePrinter::replaceTokens(const QString &cell) const
{
    // The user's own formats, not the program's Turkish ones.
    const QLocale locale = QLocale::system();
    QString s = cell;
    s = replaceToken(QStringLiteral("{$LINE}"), QString::number(m_lineNumber), s);
    s = replaceToken(QStringLiteral("{$PAGE}"), QString::number(pageNumber()), s);
    s = replaceToken(QStringLiteral("{$DATE}"), locale.toString(QDate::currentDate(), QLocale::ShortFormat), s);
    s = replaceToken(QStringLiteral("{$TIME}"), locale.toString(QTime::currentTime(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat))), s);
    s = replaceToken(QStringLiteral("{$TITLE}"), title(), s);
    return s;
}

void TLinePrinter::writeLines(bool useTableFormat)
{
    // By index: a handler of the line events may change the list.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (useTableFormat && !m_tableFormat.isEmpty())
            writeTableLine(m_lines.at(i));
        else
            writeLine(m_lines.at(i));
    }
}

// ---------------------------------------------------------------------------
// Text routines


QString spaces(int count)
{
    return QString(std::max(0, count), QLatin1Char(' '));
}

QString expandTabs(const QString &text, int tabSize)
{
    // A tab size of 0 would divide by zero; it counts as one character.
    const qsizetype n = std::max(1, tabSize);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            result += spaces(int(n - result.size() % n));
        else
            result += c;
    }
    return result;
}

QString cutAtLastBlank(const QString &text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (isBlank(text.at(i)))
            return text.left(i + 1);
    }
    return text;
}

QStringList splitColumns(const QString &text)
{
    return text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
}

ColumnFormat parseColumnFormat(const QString &item, float defaultWidth)
{
    ColumnFormat column{taLeftJustify, defaultWidth};
    QString width = item;
    if (!item.isEmpty()) {
        switch (item.at(0).unicode()) {
        case '<':
            width = item.mid(1);
            break;
        case '>':
            column.alignment = taRightJustify;
            width = item.mid(1);
            break;
        case '^':
            column.alignment = taCenter;
            width = item.mid(1);
            break;
        default:
            break;
        }
    }
    if (!width.isEmpty()) {
        // The user's decimal separator; a group separator would make "1,5"
        // fifteen where a comma is not the decimal one, so none is taken.
        QLocale locale = QLocale::system();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const float value = locale.toFloat(width, &ok);
        if (ok)
            column.width = value;
    }
    return column;
}

QString replaceToken(const QString &token, const QString &value, const QString &text)
{
    if (value.contains(token))
        return text;
    QString s = text;
    for (qsizetype i = s.indexOf(token); i >= 0; i = s.indexOf(token))
        s.replace(i, token.size(), value);
    return s;
}

} // namespace printing
