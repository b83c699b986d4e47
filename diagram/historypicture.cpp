#include "historypicture.h"

#include "dot.h"

#include "machine/machine.h"
#include "machine/runcontrol.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace diagram {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("diagram", text);
}

constexpr int CaptionPixels = 12;
constexpr int CaptionLine = 17;
const QColor kGrid(0xd8, 0xd8, 0xd8);
const QColor kBreak(0xf2, 0xf2, 0xf2);
const QColor kBreakLine(0x70, 0x70, 0x70);
const QColor kGutterText(0x30, 0x30, 0x30);
const QColor kStepText(0x98, 0x98, 0x98);

// Easily told apart, none dark enough to hide the head's frame.
constexpr std::array<QRgb, 12> kPalette = {
    0x4e79a7, 0xf28e2b, 0x59a14f, 0xe15759, 0x76b7b2, 0xedc948,
    0xb07aa1, 0xff9da7, 0x9c755f, 0xbab0ac, 0x86bcb6, 0xd4a6c8,
};

QFont pixelFont(int pixels)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(pixels, 1));
    return f;
}

// The symbols `h` shows, by code.
QList<char> shownSymbols(const History &h)
{
    std::array<bool, 256> seen{};
    for (const QList<HistoryRow> *rows : {&h.first, &h.last})
        for (const HistoryRow &r : *rows)
            for (const char c : r.cells)
                seen[quint8(c)] = true;
    QList<char> symbols;
    for (int c = 0; c < 256; ++c)
        if (seen[size_t(c)])
            symbols.append(char(c));
    return symbols;
}

// The colour of every byte among the symbols that `h` shows.
std::array<QRgb, 256> colourTable(const History &h)
{
    std::array<QRgb, 256> table{};
    table.fill(0xffffffff);
    int index = 0;
    for (const char c : shownSymbols(h)) {
        if (c == machine::Blank)
            continue;
        QColor colour;
        if (index < int(kPalette.size())) {
            colour = QColor::fromRgb(kPalette[size_t(index)]);
        } else {
            // Past the palette, hues a golden angle apart.
            const double hue = std::fmod(0.11 + index * 0.618033988749895, 1.0);
            colour = QColor::fromHsvF(float(hue), 0.45f, 0.9f);
        }
        table[quint8(c)] = colour.rgb();
        ++index;
    }
    return table;
}

bool darkColour(QRgb rgb)
{
    return qGray(rgb) < 110;
}

QString breakText(const History &h)
{
    const QLocale c = QLocale::c();
    const quint64 from = h.first.isEmpty() ? 0 : h.first.last().step + 1;
    const quint64 to = h.last.isEmpty() ? from : h.last.first().step - 1;
    return tr("%1 steps not shown, %2 to %3")
        .arg(c.toString(h.rowsLeftOut), c.toString(from), c.toString(to));
}

QString keyTitle()
{
    return tr("Symbols:");
}

// The key under the caption: its title at `x`, then a swatch and the
// symbol for every symbol shown, each entry at the left edge of its swatch;
// `end` is where the key ends.
struct KeyEntry {
    char symbol;
    int x;
};

QList<KeyEntry> keyEntries(const History &h, int x, int *end)
{
    const QFontMetrics fm(pixelFont(CaptionPixels));
    QList<KeyEntry> entries;
    int at = x + fm.horizontalAdvance(keyTitle()) + 6;
    for (const char c : shownSymbols(h)) {
        entries.append({c, at});
        at += 15 + fm.horizontalAdvance(symbolText(c)) + 10;
    }
    *end = at;
    return entries;
}

void drawKey(const History &h, const std::array<QRgb, 256> &colours, QPainter &paint, int x, int y)
{
    int end = x;
    const QList<KeyEntry> entries = keyEntries(h, x, &end);
    paint.drawText(x, y + CaptionPixels, keyTitle());
    for (const KeyEntry &e : entries) {
        paint.fillRect(e.x, y + 2, 12, 12, QColor::fromRgb(colours[quint8(e.symbol)]));
        paint.setPen(Qt::black);
        paint.drawRect(e.x, y + 2, 11, 11);
        paint.drawText(e.x + 15, y + CaptionPixels, symbolText(e.symbol));
    }
}

QString xml(const QString &text)
{
    QString out = text.toHtmlEscaped();
    return out;
}

} // namespace

QColor headColour()
{
    return QColor(0, 0, 0);
}

QColor symbolColour(const History &h, char symbol)
{
    return QColor::fromRgb(colourTable(h)[quint8(symbol)]);
}

QStringList historyCaption(const History &h, bool gutter)
{
    QStringList lines;
    for (const QString &reason : h.stops)
        lines << machine::stopReport(reason).constFirst() + QLatin1Char(' ') + reason;
    if (!h.error.isEmpty())
        lines << h.error;
    lines << machine::statusLine(h.finalHead, h.finalState) + QStringLiteral("   Adım: ")
            + QLocale::c().toString(h.steps).remove(QLatin1Char(','))
            + tr("   (cells %1 to %2)").arg(h.left).arg(h.right);
    if (gutter)
        lines << tr("Left of each row: the steps taken and the state.");
    return lines;
}

int HistoryLayout::rowY(const History &h, int row) const
{
    const int firstRows = int(h.first.size());
    return gridTop + row * cell + (row >= firstRows ? breakHeight : 0);
}

HistoryLayout historyLayout(const History &h, int cell)
{
    HistoryLayout l;
    const int rows = int(h.first.size() + h.last.size());
    const int columns = h.right - h.left + 1;
    if (cell <= 0)
        cell = std::clamp(std::min(8000 / std::max(rows, 1), 4000 / std::max(columns, 1)), 1, 16);
    l.cell = cell;
    l.text = cell >= 12;
    if (l.text) {
        const QFontMetrics gutterMetrics(pixelFont(cell * 3 / 5));
        const quint64 lastStep = h.last.isEmpty() ? h.first.last().step : h.last.last().step;
        l.stepColumn = gutterMetrics.horizontalAdvance(QString::number(lastStep));
        l.gutter = l.stepColumn + 6 + gutterMetrics.horizontalAdvance(QStringLiteral("-99")) + 6;
    }
    l.gridTop = l.margin;
    l.breakHeight = h.last.isEmpty() ? 0 : 22;
    l.captionTop = l.gridTop + rows * cell + l.breakHeight + 8;
    l.lineHeight = CaptionLine;
    const QFontMetrics fm(pixelFont(CaptionPixels));
    int textWidth = 0;
    keyEntries(h, 0, &textWidth);
    const QStringList caption = historyCaption(h, l.text);
    for (const QString &line : caption)
        textWidth = std::max(textWidth, fm.horizontalAdvance(line));
    if (l.breakHeight)
        textWidth = std::max(textWidth, fm.horizontalAdvance(breakText(h)) - l.gutter);
    const int captionLines = int(caption.size()) + 1;
    l.width = l.margin * 2 + std::max(l.gutter + columns * cell, textWidth);
    l.height = l.captionTop + captionLines * CaptionLine + l.margin;
    return l;
}

QString pictureTooLarge(const History &h, const HistoryLayout &l, bool svg)
{
    constexpr qint64 MaxPixels = qint64(64) << 20;
    constexpr qint64 MaxElements = qint64(4) << 20;
    if (!svg) {
        if (qint64(l.width) * l.height <= MaxPixels)
            return {};
        return tr("the picture would be %1 by %2 pixels, more than 64 million: give fewer --rows or a smaller --cell")
            .arg(l.width)
            .arg(l.height);
    }
    const bool separated = l.cell >= 6;
    qint64 elements = 0;
    for (const QList<HistoryRow> *rows : {&h.first, &h.last}) {
        for (const HistoryRow &r : *rows) {
            qint64 runs = 1;
            for (qsizetype c = 1; c < r.cells.size(); ++c)
                runs += r.cells[c] != r.cells[c - 1];
            elements += (separated ? r.cells.size() + 1 : runs) + 1 + (l.text ? r.cells.size() + 2 : 0);
        }
    }
    if (elements <= MaxElements)
        return {};
    return tr("the SVG picture would hold %1 elements, more than 4 million: give fewer --rows, or make a PNG")
        .arg(elements);
}

QImage drawHistory(const History &h, const HistoryLayout &l)
{
    const std::array<QRgb, 256> colours = colourTable(h);
    QImage image(l.width, l.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int columns = h.right - h.left + 1;
    const int cell = l.cell;
    const bool separated = cell >= 6;
    const int inner = separated ? cell - 1 : cell;

    // The cells, straight into the pixels.
    auto drawRows = [&](const QList<HistoryRow> &rows, int firstRow) {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const int y0 = l.rowY(h, firstRow + int(r));
            for (int dy = 0; dy < cell; ++dy) {
                QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y0 + dy));
                const bool gridLine = separated && dy == cell - 1;
                for (int c = 0; c < columns; ++c) {
                    const QRgb colour = colours[quint8(rows[r].cells[c])];
                    QRgb *p = line + l.cellX(c);
                    for (int dx = 0; dx < cell; ++dx)
                        p[dx] = gridLine || (separated && dx == cell - 1) ? kGrid.rgb() : colour;
                }
            }
            // The head's cell: a frame inside it, or the whole cell when
            // the cells are too small for a frame.
            const int hx = l.cellX(rows[r].head - h.left);
            const int frame = cell >= 10 ? 2 : 1;
            for (int dy = 0; dy < inner; ++dy) {
                QRgb *p = reinterpret_cast<QRgb *>(image.scanLine(y0 + dy)) + hx;
                for (int dx = 0; dx < inner; ++dx) {
                    const bool edge = dx < frame || dy < frame || dx >= inner - frame || dy >= inner - frame;
                    if (cell < 6 || edge)
                        p[dx] = headColour().rgb();
                }
            }
        }
    };
    drawRows(h.first, 0);
    drawRows(h.last, int(h.first.size()));

    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (l.text) {
        const QFont cellFont = pixelFont(cell * 2 / 3);
        const QFont gutterFont = pixelFont(cell * 3 / 5);
        auto label = [&](const QList<HistoryRow> &rows, int firstRow) {
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const int y0 = l.rowY(h, firstRow + int(r));
                p.setFont(gutterFont);
                p.setPen(kStepText);
                p.drawText(QRect(l.margin, y0, l.stepColumn, cell), Qt::AlignRight | Qt::AlignVCenter,
                           QString::number(rows[r].step));
                p.setPen(kGutterText);
                p.drawText(QRect(l.margin + l.stepColumn, y0, l.gutter - l.stepColumn - 6, cell),
                           Qt::AlignRight | Qt::AlignVCenter, QString::number(rows[r].state));
                p.setFont(cellFont);
                for (int c = 0; c < columns; ++c) {
                    const char s = rows[r].cells[c];
                    if (s == machine::Blank)
                        continue;
                    p.setPen(darkColour(colours[quint8(s)]) ? Qt::white : Qt::black);
                    p.drawText(QRect(l.cellX(c), y0, inner, inner), Qt::AlignCenter, symbolText(s));
                }
            }
        };
        label(h.first, 0);
        label(h.last, int(h.first.size()));
    }

    if (l.breakHeight) {
        const int y = l.rowY(h, int(h.first.size())) - l.breakHeight;
        p.fillRect(l.margin, y, l.width - 2 * l.margin, l.breakHeight, kBreak);
        p.setPen(QPen(kBreakLine, 1));
        p.setRenderHint(QPainter::Antialiasing);
        for (const int edge : {y + 2, y + l.breakHeight - 3}) {
            QPainterPath zigzag;
            zigzag.moveTo(l.margin, edge);
            for (int x = l.margin, k = 0; x < l.width - l.margin; x += 4, ++k)
                zigzag.lineTo(x + 4, edge + (k % 2 ? 0 : 2) - 1);
            p.drawPath(zigzag);
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(pixelFont(CaptionPixels));
        p.setPen(Qt::black);
        p.drawText(QRect(l.margin, y, l.width - 2 * l.margin, l.breakHeight), Qt::AlignCenter, breakText(h));
    }

    p.setFont(pixelFont(CaptionPixels));
    p.setPen(Qt::black);
    int y = l.captionTop;
    for (const QString &line : historyCaption(h, l.text)) {
        p.drawText(l.margin, y + CaptionPixels, line);
        y += CaptionLine;
    }
    drawKey(h, colours, p, l.margin, y);
    return image;
}

QByteArray historySvg(const History &h, const HistoryLayout &l)
{
    const std::array<QRgb, 256> colours = colourTable(h);
    const int columns = h.right - h.left + 1;
    const int cell = l.cell;
    const bool separated = cell >= 6;
    const int inner = separated ? cell - 1 : cell;
    auto hex = [](QRgb c) { return QColor::fromRgb(c).name(); };

    QString s;
    s += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                        "font-family=\"DejaVu Sans, sans-serif\" xml:space=\"preserve\">\n")
             .arg(l.width)
             .arg(l.height);
    s += QStringLiteral("<rect width=\"%1\" height=\"%2\" fill=\"#ffffff\"/>\n").arg(l.width).arg(l.height);
    auto rows = [&](const QList<HistoryRow> &list, int firstRow) {
        for (qsizetype r = 0; r < list.size(); ++r) {
            const HistoryRow &row = list[r];
            const int y = l.rowY(h, firstRow + int(r));
            if (separated)
                s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                         .arg(l.cellX(0)).arg(y).arg(columns * cell).arg(cell).arg(kGrid.name());
            // Runs of one symbol as one rectangle.
            for (int c = 0; c < columns;) {
                int e = c + 1;
                while (e < columns && row.cells[e] == row.cells[c])
                    ++e;
                if (separated) {
                    for (int k = c; k < e; ++k)
                        s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"%4\"/>\n")
                                 .arg(l.cellX(k)).arg(y).arg(inner).arg(hex(colours[quint8(row.cells[c])]));
                } else {
                    s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                             .arg(l.cellX(c)).arg(y).arg((e - c) * cell).arg(cell).arg(hex(colours[quint8(row.cells[c])]));
                }
                c = e;
            }
            const int hx = l.cellX(row.head - h.left);
            if (cell < 6) {
                s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"%4\"/>\n")
                         .arg(hx).arg(y).arg(inner).arg(headColour().name());
            } else {
                const int frame = cell >= 10 ? 2 : 1;
                const double half = frame / 2.0;
                s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"none\" stroke=\"%4\" "
                                    "stroke-width=\"%5\"/>\n")
                         .arg(hx + half).arg(y + half).arg(inner - frame).arg(headColour().name()).arg(frame);
            }
            if (l.text) {
                s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"end\" fill=\"%4\">%5</text>\n")
                         .arg(l.margin + l.stepColumn).arg(y + cell * 3 / 4).arg(cell * 3 / 5)
                         .arg(kStepText.name()).arg(row.step);
                s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"end\" fill=\"%4\">%5</text>\n")
                         .arg(l.margin + l.gutter - 6).arg(y + cell * 3 / 4).arg(cell * 3 / 5)
                         .arg(kGutterText.name()).arg(row.state);
                for (int c = 0; c < columns; ++c) {
                    const char sym = row.cells[c];
                    if (sym == machine::Blank)
                        continue;
                    s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"middle\" fill=\"%4\">%5</text>\n")
                             .arg(l.cellX(c) + inner / 2.0).arg(y + inner * 0.75).arg(cell * 2 / 3)
                             .arg(darkColour(colours[quint8(sym)]) ? QStringLiteral("#ffffff") : QStringLiteral("#000000"))
                             .arg(xml(symbolText(sym)));
                }
            }
        }
    };
    rows(h.first, 0);
    if (l.breakHeight) {
        const int y = l.rowY(h, int(h.first.size())) - l.breakHeight;
        s += QStringLiteral("<g class=\"break\">\n<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                 .arg(l.margin).arg(y).arg(l.width - 2 * l.margin).arg(l.breakHeight).arg(kBreak.name());
        for (const int edge : {y + 2, y + l.breakHeight - 3}) {
            QString points;
            for (int x = l.margin, k = 0; x <= l.width - l.margin; x += 4, ++k)
                points += QStringLiteral("%1,%2 ").arg(x).arg(edge + (k % 2 ? 1 : -1));
            s += QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=\"%2\"/>\n").arg(points.trimmed(), kBreakLine.name());
        }
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"middle\">%4</text>\n</g>\n")
                 .arg(l.width / 2).arg(y + l.breakHeight / 2 + 4).arg(CaptionPixels).arg(xml(breakText(h)));
    }
    rows(h.last, int(h.first.size()));

    int y = l.captionTop;
    for (const QString &line : historyCaption(h, l.text)) {
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\">%4</text>\n")
                 .arg(l.margin).arg(y + CaptionPixels).arg(CaptionPixels).arg(xml(line));
        y += CaptionLine;
    }
    s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\">%4</text>\n")
             .arg(l.margin).arg(y + CaptionPixels).arg(CaptionPixels).arg(xml(keyTitle()));
    int keyEnd = 0;
    for (const KeyEntry &e : keyEntries(h, l.margin, &keyEnd)) {
        s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"11\" height=\"11\" fill=\"%3\" stroke=\"#000000\"/>\n")
                 .arg(e.x + 0.5).arg(y + 2.5).arg(hex(colours[quint8(e.symbol)]));
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\">%4</text>\n")
                 .arg(e.x + 15).arg(y + CaptionPixels).arg(CaptionPixels).arg(xml(symbolText(e.symbol)));
    }
    s += QStringLiteral("</svg>\n");
    return s.toUtf8();
}

} // namespace diagram
