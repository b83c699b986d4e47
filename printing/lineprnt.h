#pragma once
// TLinePrinter prints text line by line on the shared printer: plain lines
// with tab stops, word wrap or cutting and alignment, table lines in columns,
// header and footer lines with tokens, border lines, page breaks, and an
// optional progress window. It owns no printer: font, title, orientation and
// whether a document is open belong to platform::Printer and are common to
// every instance.
//
// Lengths (margins, border offset, column widths) are in the measure unit,
// inches or millimetres; positions are device pixels with the origin at the
// top-left corner of the printable area. Figures taken from the printer are
// never cached, so they follow whatever printer and paper are selected now.

#include "platform/errors.h"
#include "platform/printer.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace printing {

class TPrntProgDlg;

enum TMeasureUnit { muInches, muMillimeters };
enum TLineSpacing { lsHalfSpace, lsSingleSpace, lsSingleAndAHalf, lsDoubleSpace };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TPageBorderStyle { pbTop = 1 << 0, pbBottom = 1 << 1, pbLeft = 1 << 2, pbRight = 1 << 3 };
Q_DECLARE_FLAGS(TPageBorders, TPageBorderStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPageBorders)

using platform::TPrinterOrientation;
using platform::poLandscape;
using platform::poPortrait;

// Every error the component raises; the message says what went wrong.
class ELinePrinter : public platform::EPrinter {
public:
    using EPrinter::EPrinter;
};

class TLinePrinter : public QObject {
public:
    using TNotifyEvent = std::function<void(TLinePrinter &sender)>;

    explicit TLinePrinter(QObject *owner = nullptr);
    ~TLinePrinter() override;

    // Margins from the paper's edges, clamped between the unprintable strips.
    // They cannot change while a document is open.
    float marginTop() const { return m_marginTop; }
    void setMarginTop(float value);
    float marginBottom() const { return m_marginBottom; }
    void setMarginBottom(float value);
    float marginLeft() const { return m_marginLeft; }
    void setMarginLeft(float value);
    float marginRight() const { return m_marginRight; }
    void setMarginRight(float value);

    // Switching the unit converts the margins, the border offset and the
    // default column width.
    TMeasureUnit measureUnit() const { return m_measureUnit; }
    void setMeasureUnit(TMeasureUnit value);

    TLineSpacing lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(TLineSpacing value);
    // The advance of one line in device pixels. It is worked out when the
    // spacing or the font is assigned, not when the font is changed in place.
    int lineHeight() const { return m_lineHeight; }

    // Tab stops every so many characters; 0 counts as 1.
    int tabSize() const { return m_tabSize; }
    void setTabSize(int value) { m_tabSize = value; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool value) { m_wordWrap = value; }

    // What writeLines prints.
    QStringList &lines() { return m_lines; }
    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &value) { m_lines = value; }

    TAlignment alignment() const { return m_alignment; }
    void setAlignment(TAlignment value) { m_alignment = value; }

    // Header and footer lines: cells separated by "|", placed by their column
    // formats, with the tokens {$LINE}, {$PAGE}, {$DATE}, {$TIME}, {$TITLE}.
    QString header() const { return m_header; }
    void setHeader(const QString &value) { m_header = value; }
    QString headerFormat() const { return m_headerFormat; }
    void setHeaderFormat(const QString &value) { m_headerFormat = value; }
    QString footer() const { return m_footer; }
    void setFooter(const QString &value) { m_footer = value; }
    QString footerFormat() const { return m_footerFormat; }
    void setFooterFormat(const QString &value) { m_footerFormat = value; }

    TPageBorders pageBorders() const { return m_pageBorders; }
    void setPageBorders(TPageBorders value) { m_pageBorders = value; }
    bool showProgress() const { return m_showProgress; }
    void setShowProgress(bool value) { m_showProgress = value; }

    // The shared printer's font object itself: changing it changes the
    // printer font at once. Assigning copies a font in and recomputes the
    // line height.
    platform::PrinterFont &font();
    void setFont(const platform::PrinterFont &value);

    // The shared printer's orientation and job title.
    TPrinterOrientation orientation() const;
    void setOrientation(TPrinterOrientation value);
    QString title() const;
    void setTitle(const QString &value);

    // Column format of table lines: "<", ">" or "^" and a width, per column,
    // separated by "|".
    QString tableFormat() const { return m_tableFormat; }
    void setTableFormat(const QString &value) { m_tableFormat = value; }
    float defaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(float value);
    // How far outside the body the border lines run.
    float borderOffset() const { return m_borderOffset; }
    void setBorderOffset(float value) { m_borderOffset = value; }

    void setOnBeginDoc(TNotifyEvent handler) { m_onBeginDoc = std::move(handler); }
    void setOnEndDoc(TNotifyEvent handler) { m_onEndDoc = std::move(handler); }
    void setOnNewLine(TNotifyEvent handler) { m_onNewLine = std::move(handler); }
    void setOnNewPage(TNotifyEvent handler) { m_onNewPage = std::move(handler); }

    // Figures of the selected printer and paper, in the measure unit. Without
    // a usable printer they fall back to letter paper (inches) or A4
    // (millimetres) at 300 pixels per inch.
    float physicalWidth() const;
    float physicalHeight() const;
    float printableAreaWidth() const;
    float printableAreaHeight() const;
    float minMarginLeft() const;
    float minMarginTop() const;
    float minMarginRight() const;
    float minMarginBottom() const;

    // The body, where lines go, in device pixels.
    int leftMarginPixels() const;
    int rightMarginPixels() const;
    int topMarginPixels() const;
    int bottomMarginPixels() const;
    int bodyWidth() const;
    int bodyHeight() const;

    int pageNumber() const;
    bool printing() const;

    // Lengths in the measure unit to device pixels and back, at the printer's
    // resolution (300 pixels per inch without a printer). Pixels are rounded
    // to the nearest, halves to even.
    int unitsToPixelsX(float value) const;
    int unitsToPixelsY(float value) const;
    float pixelsToUnitsX(int pixels) const;
    float pixelsToUnitsY(int pixels) const;

    void beginDoc();
    void endDoc();
    // Returns the page number after the break.
    int newPage();
    // Returns the line number on the page after the advance.
    int newLine();
    void writeLine(const QString &text);
    void writeTableLine(const QString &text);
    // Every line of lines(), as table lines if asked and a table format is
    // set, else as plain lines.
    void writeLines(bool useTableFormat);
    // Clamps the margins again against the printer selected now.
    void refreshMargins();

private:
    platform::Canvas &canvas() const { return m_printer->canvas(); }
    int unitsToPixels(float value, platform::DeviceCap resolution) const;
    float pixelsToUnits(int pixels, platform::DeviceCap resolution) const;
    float figure(platform::DeviceCap cap, platform::DeviceCap resolution, float inches, float millimetres) const;
    int spacedLineHeight(int base) const;
    void measureDeferredLineHeight();
    void adjustFontResolution();
    void updateProgress(const QString &status);
    void initPage();
    void drawBorders();
    void wrapLine(const QString &text);
    QString fitText(const QString &text, int width) const;
    int widthOf(const QString &text) const;
    void writeCells(const QString &text);
    QString replaceTokens(const QString &cell) const;
    void fire(const TNotifyEvent &event);

    platform::Printer *m_printer;
    QPointer<TPrntProgDlg> m_progressDialog;
    QStringList m_lines;

    float m_marginTop = 0;
    float m_marginBottom = 0;
    float m_marginLeft = 0;
    float m_marginRight = 0;
    TMeasureUnit m_measureUnit = muInches;
    TLineSpacing m_lineSpacing = lsSingleSpace;
    int m_tabSize = 8;
    bool m_wordWrap = true;
    TAlignment m_alignment = taLeftJustify;
    QString m_header;
    QString m_headerFormat;
    QString m_footer;
    QString m_footerFormat;
    TPageBorders m_pageBorders;
    bool m_showProgress = false;
    QString m_tableFormat;
    float m_defaultColWidth = 0;
    float m_borderOffset = 0;

    TNotifyEvent m_onBeginDoc;
    TNotifyEvent m_onEndDoc;
    TNotifyEvent m_onNewLine;
    TNotifyEvent m_onNewPage;

    int m_lineNumber = 0;
    int m_currentX = 0;
    int m_currentY = 0;
    int m_lineHeight = 0;
    // The font whose line height could not be measured for want of a
    // printer; measured when a document begins.
    std::optional<platform::PrinterFont> m_lineHeightFont;
    platform::TextMetrics m_textMetrics;
};

// The unit's text routines.

QString spaces(int count);
// Tabs become spaces up to the next stop of tabSize characters.
QString expandTabs(const QString &text, int tabSize);
// The text up to and including its last blank (code below 33), or all of it.
QString cutAtLastBlank(const QString &text);
// Items separated by "|"; an empty text is one empty item.
QStringList splitColumns(const QString &text);

struct ColumnFormat {
    TAlignment alignment;
    float width;
};
// An optional "<", ">" or "^" and a width in the user's number format;
// a missing or bad width is defaultWidth.
ColumnFormat parseColumnFormat(const QString &item, float defaultWidth);
// Every token in text replaced by value, unless value holds the token itself.
QString replaceToken(const QString &token, const QString &value, const QString &text);

} // namespace printing
