/*
 * Turns a recorded run into a picture, as a pixel image or as SVG text. historyLayout comes first:
 * it fixes the cell size, the break band, the caption and the key positions, and both renderers
 * take their coordinates from its result. They also share the colour tables, which are rebuilt
 * from the rows kept in the History, so a layout must be used with the history it was made from.
 * Each renderer then goes through the ruler, the rows, the break, the loop bracket, the caption
 * and the key. pictureTooLarge needs a finished layout too, and neither renderer calls it, so it
 * has to be asked before them.
 */
#include "historypicture.h"

#include "dot.h"

#include "machine/machine.h"
#include "machine/messages.h"
#include "machine/runcontrol.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace diagram {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("diagram", text);
}

constexpr int CaptionPixels = 12;
constexpr int CaptionLine = 17;
constexpr int RulerPixels = 10;
constexpr int RulerTick = 4;
// The digits, a gap of 3 pixels and the tick: 10 + 3 + 4 = 17, so with the default margin of 8 the
// grid starts at pixel 25.
constexpr int RulerHeight = RulerPixels + 3 + RulerTick;
// The widest a key's line may grow before it wraps, when the rows are
// narrower than that.
constexpr int KeyWrap = 640;
// The band of a break: its height when its text fits, and the least rows
// it must stand for to hold that text.
constexpr int BreakBand = 22;
const QColor kGrid(0xd8, 0xd8, 0xd8);
const QColor kBreak(0xf2, 0xf2, 0xf2);
const QColor kBreakLine(0x70, 0x70, 0x70);
const QColor kGutterText(0x30, 0x30, 0x30);
const QColor kStepText(0x98, 0x98, 0x98);
const QColor kRuler(0x50, 0x50, 0x50);
const QColor kLoop(0xc0, 0x00, 0x00);

// Easily told apart, none dark enough to hide the head's frame.
constexpr std::array<QRgb, 12> kPalette = {
    0x4e79a7, 0xf28e2b, 0x59a14f, 0xe15759, 0x76b7b2, 0xedc948,
    0xb07aa1, 0xff9da7, 0x9c755f, 0xbab0ac, 0x86bcb6, 0xd4a6c8,
};
// The states' frames: dark, so that they stand out on every symbol's
// colour, and apart from each other.
constexpr std::array<QRgb, 8> kStatePalette = {
    0x000000, 0xb00020, 0x1040c0, 0x007a30, 0x7a1fa2, 0x9a5200, 0x006d77, 0x5a5a5a,
};

// Layout and painting both take their fonts from here, so that measured widths match the text
// drawn. Qt does not accept a pixel size of zero or less, hence the lower bound of 1.
QFont pixelFont(int pixels)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(pixels, 1));
    return f;
}

// The symbols `h` shows, by code.
QList<char> shownSymbols(const History &h)
{
    // Indexed through quint8, since char may be signed and a code above 127 would otherwise become
    // a negative index.
    std::array<bool, 256> seen{};
    for (const QList<HistoryRow> *rows : {&h.first, &h.last})
        for (const HistoryRow &r : *rows)
            for (const char c : r.cells)
                seen[quint8(c)] = true;
    QList<char> symbols;
    // Going through the codes in ascending order makes the list independent of where the symbols
    // stand on the tape. That order decides both the palette colours and the order of the key.
    for (int c = 0; c < 256; ++c)
        if (seen[size_t(c)])
            symbols.append(char(c));
    return symbols;
}

// The states of the rows shown, in the order the rows meet them.
QList<qint32> shownStates(const History &h)
{
    // A list rather than a set, because a state's position in it picks its colour. The search is
    // linear, so the cost grows with the rows times the distinct states.
    QList<qint32> states;
    for (const QList<HistoryRow> *rows : {&h.first, &h.last})
        for (const HistoryRow &r : *rows)
            if (!states.contains(r.state))
                states.append(r.state);
    return states;
}

// The colour of every byte among the symbols that `h` shows.
std::array<QRgb, 256> colourTable(const History &h)
{
    std::array<QRgb, 256> table{};
    // Opaque white is the default, so the blank and symbols that no kept row shows need no entry
    // of their own.
    table.fill(0xffffffff);
    int index = 0;
    for (const char c : shownSymbols(h)) {
        // The blank is skipped before the index moves on, so it uses up no palette colour.
        if (c == machine::Blank)
            continue;
        QColor colour;
        if (index < int(kPalette.size())) {
            colour = QColor::fromRgb(kPalette[size_t(index)]);
        } else {
            // Past the palette, hues a golden angle apart.
            const double hue = std::fmod(0.11 + index * 0.618033988749895, 1.0);
            // The first symbol past the palette has index 12: 0.11 + 12 * 0.618 is about 7.526,
            // and fmod keeps the hue 0.526. Low saturation and high value keep these colours
            // light, like the palette.
            colour = QColor::fromHsvF(float(hue), 0.45f, 0.9f);
        }
        table[quint8(c)] = colour.rgb();
        ++index;
    }
    return table;
}

// The palette entries carry no alpha, so it is added here to make them opaque. Past the eighth
// state the hues step by the golden ratio: index 8 gives 0.03 + 4.944, so hue 0.974, at a low
// value that keeps the frame dark.
QRgb stateRgb(int index)
{
    if (index < int(kStatePalette.size()))
        return kStatePalette[size_t(index)] | 0xff000000;
    const double hue = std::fmod(0.03 + index * 0.618033988749895, 1.0);
    return QColor::fromHsvF(float(hue), 0.9f, 0.55f).rgb();
}

// The head's colour on every row, by the row's state.
QHash<qint32, QRgb> stateTable(const History &h)
{
    QHash<qint32, QRgb> table;
    // The first state met gets index 0, which is black. The colours therefore depend on the rows
    // kept, and the same state may look different in another history.
    const QList<qint32> states = shownStates(h);
    for (qsizetype i = 0; i < states.size(); ++i)
        table.insert(states[i], stateRgb(int(i)));
    return table;
}

// Tells whether text on this colour should be white instead of black. qGray weighs green most and
// blue least: the palette's 0x4e79a7 comes to 113, just above the threshold, and gets black text.
bool darkColour(QRgb rgb)
{
    return qGray(rgb) < 110;
}

QString keyTitle()
{
    return tr("Symbols:");
}

QString stateKeyTitle()
{
    return tr("Head, by state:");
}

// Text that goes between SVG tags has to pass through here, as a tape symbol or a message may hold
// a character such as < or &.
QString xml(const QString &text)
{
    return text.toHtmlEscaped();
}

// The rows of the picture from the top, as (picture row, history row).
template <typename F>
void forEachRow(const History &h, F f)
{
    // Picture rows are numbered without a gap across the break: with 1000 rows in `first`, the
    // first row of `last` is picture row 1000. rowY adds the height of the break, so callers need
    // not know about it.
    for (qsizetype r = 0; r < h.first.size(); ++r)
        f(int(r), h.first[r]);
    for (qsizetype r = 0; r < h.last.size(); ++r)
        f(int(h.first.size() + r), h.last[r]);
}

// The picture rows of a loop's round: the row of its start and the row of
// its end, each clipped to the rows shown; -1 for none.
std::pair<int, int> loopRows(const History &h)
{
    if (!h.loop)
        return {-1, -1};
    const quint64 from = h.loop->start;
    // The end step belongs to the round because its row repeats the configuration of the start. A
    // loop from step 10 of length 5 marks steps 10 to 15, six rows.
    const quint64 to = h.loop->start + h.loop->length;
    int top = -1;
    int bottom = -1;
    forEachRow(h, [&](int row, const HistoryRow &r) {
        if (r.step >= from && r.step <= to) {
            // The top is set once and the bottom moves with each match, so a round that is partly
            // left out still gets the span of its visible rows, across the break if need be. With
            // no visible row both stay -1 and no bracket is drawn.
            if (top < 0)
                top = row;
            bottom = row;
        }
    });
    return {top, bottom};
}

} // namespace

QColor headColour()
{
    return QColor(0, 0, 0);
}

// Builds the whole table for a single lookup, so code that colours many cells should keep a table
// from colourTable instead, as the renderers do. A symbol that is not shown comes out white.
QColor symbolColour(const History &h, char symbol)
{
    return QColor::fromRgb(colourTable(h)[quint8(symbol)]);
}

// A state that no kept row has comes out as opaque black, which is also the colour of the first
// state shown.
QColor stateColour(const History &h, qint32 state)
{
    return QColor::fromRgb(stateTable(h).value(state, 0xff000000));
}

// The range is read from the rows on both sides of the gap. If `first` ends at step 999 and `last`
// begins at step 2234, it is 1000 to 2233, which is 1234 steps. The count itself comes from
// rowsLeftOut, so the two agree only while the kept rows are consecutive.
QString breakText(const History &h)
{
    const quint64 from = h.first.isEmpty() ? 0 : h.first.last().step + 1;
    const quint64 to = h.last.isEmpty() ? from : h.last.first().step - 1;
    if (h.rowsLeftOut == 1)
        return tr("1 step not shown: %1").arg(groupedNumber(from));
    // All three strings go into one arg() call, which does not search the text it has just
    // inserted for further markers.
    return tr("%1 steps not shown: %2 to %3").arg(groupedNumber(h.rowsLeftOut), groupedNumber(from), groupedNumber(to));
}

// Reads `text`, `breakHeight` and `breakText` from the layout, so historyLayout must set these
// before it calls this to measure the caption. The renderers call it again with the finished
// layout and have to get the same number of lines, or the caption would run into the key.
QStringList historyCaption(const History &h, const HistoryLayout &l)
{
    QStringList lines;
    for (const QString &reason : h.stops)
        lines << machine::stopReport(reason).constFirst() + QLatin1Char(' ') + reason;
    if (!h.error.isEmpty())
        lines << h.error;
    // Steps `start` and `start + length` hold the same configuration, while h.steps is where the
    // proof was reached, which may be later than the end of the round.
    if (h.loop)
        lines << tr("The rows from step %1 to step %2 come round for ever: step %2 is step %1 again (a loop of %3 "
                    "steps, proved at step %4)")
                     .arg(groupedNumber(h.loop->start), groupedNumber(h.loop->start + h.loop->length),
                          groupedNumber(h.loop->length), groupedNumber(h.steps));
    // This step count is written without grouping commas, unlike those in the loop's line. Only
    // the part about the cells goes through tr.
    lines << machine::statusLine(h.finalHead, h.finalState) + QStringLiteral("   Adım: ")
            + QLocale::c().toString(h.steps).remove(QLatin1Char(','))
            + tr("   (cells %1 to %2)").arg(h.left).arg(h.right);
    if (l.text)
        lines << tr("Left of each row: the steps taken and the state.");
    if (l.breakHeight && !l.breakText)
        lines << tr("In the grey band: %1").arg(breakText(h));
    return lines;
}

// The break's height is added from the first row of `last` on. With gridTop 25, cells of 4 pixels,
// 1000 first rows and a break of 22, row 1000 starts at 25 + 4000 + 22 = 4047. Subtracting
// breakHeight from that gives the top of the band, 4025, which is how both renderers find it.
int HistoryLayout::rowY(const History &h, int row) const
{
    const int firstRows = int(h.first.size());
    return gridTop + row * cell + (row >= firstRows ? breakHeight : 0);
}

QList<qint32> rulerCells(const History &h, const HistoryLayout &l)
{
    QList<qint32> cells;
    for (qint32 c = h.left; c <= h.right; ++c) {
        // Multiples are counted from tape cell 0, not from the left edge, and the test holds for
        // negative cells too: from -7 to 7 with a step of 5 the numbers are -5, 0 and 5.
        if (c % l.rulerStep == 0)
            cells << c;
    }
    return cells;
}

// Long, as it places every part of the picture one below the other (ruler,
// rows, break, caption, key), each from where the one above ends.
HistoryLayout historyLayout(const History &h, int cell)
{
    HistoryLayout l;
    const int rows = int(h.first.size() + h.last.size());
    const int columns = h.right - h.left + 1;
    // Height is shared among the rows and width among the columns, and the smaller result wins:
    // 2000 rows of 300 columns give min(4, 13) = 4. The inner max calls avoid a division by zero,
    // and the clamp keeps at least one pixel, so a very long or wide history can still exceed the
    // intended size.
    if (cell <= 0)
        cell = std::clamp(std::min(8000 / std::max(rows, 1), 4000 / std::max(columns, 1)), 1, 16);
    l.cell = cell;
    // From 12 pixels on, symbols, steps and states are written out; below that the frame's colour
    // stands for the state. The two flags are opposites, so the state is shown in exactly one of
    // these ways.
    l.text = cell >= 12;
    l.statesInColour = !l.text;
    if (l.text) {
        const QFontMetrics gutterMetrics(pixelFont(cell * 3 / 5));
        // The last row kept has the highest step number, so its width serves for the whole column.
        // With text on and `last` empty, `first` must hold at least one row.
        const quint64 lastStep = h.last.isEmpty() ? h.first.last().step : h.last.last().step;
        l.stepColumn = gutterMetrics.horizontalAdvance(QString::number(lastStep));
        // The step column, a gap of 6, room for a state as wide as -99, and another gap of 6
        // before the cells. Both renderers end the state's number 6 pixels before the grid.
        l.gutter = l.stepColumn + 6 + gutterMetrics.horizontalAdvance(QStringLiteral("-99")) + 6;
    }

    // The ruler: a number every so many cells, as many as fit side by side.
    const QFontMetrics rulerMetrics(pixelFont(RulerPixels));
    const int numberWidth = rulerMetrics.horizontalAdvance(QString::number(std::max(std::abs(h.left), std::abs(h.right)))) + 6;
    // Takes the first step whose columns are at least as wide as a number with its gap. With
    // 4-pixel cells and a number width of 24, steps 1, 2 and 5 give 4, 8 and 20 pixels, so 10 is
    // chosen with 40. If none is wide enough, 5000 stays.
    for (const int step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000}) {
        l.rulerStep = step;
        if (step * cell >= numberWidth)
            break;
    }
    l.rulerTop = l.margin;
    l.gridTop = l.rulerTop + RulerHeight;

    // The break: never taller than the rows it stands for, so that a cut
    // picture is never taller than the whole one would be.
    if (!h.last.isEmpty()) {
        // Multiplied and compared in 64 bits, as the number of rows left out can be far beyond an
        // int; only the result, at most 22, is narrowed. At 4 pixels a cell, 3 missing rows give a
        // band of 12 without text, and 6 rows give 24, cut to 22, with text.
        const quint64 replaced = h.rowsLeftOut * quint64(cell);
        l.breakHeight = int(std::min<quint64>(BreakBand, std::max<quint64>(replaced, 1)));
        l.breakText = l.breakHeight >= BreakBand;
    }
    l.loopWidth = h.loop ? 14 : 0;
    l.captionTop = l.gridTop + rows * cell + l.breakHeight + 8;
    l.lineHeight = CaptionLine;

    const QFontMetrics fm(pixelFont(CaptionPixels));
    // Must come after the text and break fields are set, because the caption's lines depend on
    // them. Its number of lines then places the key.
    const QStringList caption = historyCaption(h, l);
    int textWidth = 0;
    for (const QString &line : caption)
        textWidth = std::max(textWidth, fm.horizontalAdvance(line));
    if (l.breakText)
        textWidth = std::max(textWidth, fm.horizontalAdvance(breakText(h)) - l.gutter);
    const int gridWidth = l.gutter + columns * cell + l.loopWidth;
    l.width = l.margin * 2 + std::max(gridWidth, textWidth);

    // The keys wrap at the picture's width, or at a readable width where
    // the rows are narrow.
    const int wrapAt = std::max(l.width - 2 * l.margin, KeyWrap);
    l.keyTop = l.captionTop + int(caption.size()) * CaptionLine;
    int y = l.keyTop;
    int keyRight = 0;
    // Places one title and its entries, wrapping to lines that start under the first entry, and
    // leaves `y` on a fresh line for the next key. Positions here do not include the left margin,
    // which is added to all items at the end.
    auto lay = [&](KeyItem::Kind kind, const QString &title, const QList<KeyItem> &entries) {
        const int indent = fm.horizontalAdvance(title) + 6;
        l.key.append({KeyItem::Title, 0, 0, title, 0, y});
        int x = indent;
        for (KeyItem e : entries) {
            const int w = 15 + fm.horizontalAdvance(e.text);
            // An entry that is first on its line is never wrapped, so one wider than the whole
            // line is still placed and does not leave an empty line before it. The 15 pixels in
            // `w` are the 12-pixel swatch and a gap of 3.
            if (x > indent && x + w > wrapAt) {
                x = indent;
                y += CaptionLine;
            }
            e.kind = kind;
            e.x = x;
            e.y = y;
            l.key.append(e);
            keyRight = std::max(keyRight, x + w);
            x += w + 10;
        }
        keyRight = std::max(keyRight, indent);
        y += CaptionLine;
    };
    QList<KeyItem> symbols;
    for (const char c : shownSymbols(h))
        symbols.append({KeyItem::Symbol, c, 0, symbolText(c), 0, 0});
    lay(KeyItem::Symbol, keyTitle(), symbols);
    if (l.statesInColour) {
        QList<KeyItem> states;
        for (const qint32 s : shownStates(h))
            states.append({KeyItem::State, 0, s, QString::number(s), 0, 0});
        lay(KeyItem::State, stateKeyTitle(), states);
    }
    for (KeyItem &k : l.key)
        k.x += l.margin;
    // The key may wrap at KeyWrap, beyond the width of narrow rows, so the picture is widened here
    // to take in its rightmost entry.
    l.width = std::max(l.width, l.margin * 2 + keyRight);
    l.height = y + l.margin;
    return l;
}

QString pictureTooLarge(const History &h, const HistoryLayout &l, bool svg)
{
    constexpr qint64 MaxPixels = qint64(64) << 20;
    constexpr qint64 MaxElements = qint64(4) << 20;
    if (!svg) {
        // Widened before multiplying, since the product of two ints could overflow. The limit is
        // 64 * 2^20 pixels, or 67,108,864.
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
            // Follows what svgRow writes. From 6 pixels a cell there is a background and a
            // rectangle for each cell, below that one for each run, with 2 more allowed for the
            // frame; text adds one element a cell and two for the gutter. A row of 100 cells with
            // text counts 101 + 2 + 102 = 205, and blanks are counted as if they had text.
            elements += (separated ? r.cells.size() + 1 : runs) + 2 + (l.text ? r.cells.size() + 2 : 0);
        }
    }
    if (elements <= MaxElements)
        return {};
    return tr("the SVG picture would hold %1 elements, more than 4 million: give fewer --rows, or make a PNG")
        .arg(elements);
}

// Long, as it paints the parts in the order the SVG writes them, on one
// painter whose pen and font each part sets in turn.
QImage drawHistory(const History &h, const HistoryLayout &l)
{
    const std::array<QRgb, 256> colours = colourTable(h);
    const QHash<qint32, QRgb> states = stateTable(h);
    QImage image(l.width, l.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int columns = h.right - h.left + 1;
    const int cell = l.cell;
    const bool separated = cell >= 6;
    // From 6 pixels on, the last pixel column and row of a cell belong to the grid line, so
    // symbols, frames and text are confined to `inner`.
    const int inner = separated ? cell - 1 : cell;

    // The cells, straight into the pixels.
    forEachRow(h, [&](int row, const HistoryRow &r) {
        const int y0 = l.rowY(h, row);
        for (int dy = 0; dy < cell; ++dy) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y0 + dy));
            const bool gridLine = separated && dy == cell - 1;
            for (int c = 0; c < columns; ++c) {
                // Each row must hold right - left + 1 cells, as the column number is used directly
                // as an index into them.
                const QRgb colour = colours[quint8(r.cells[c])];
                QRgb *p = line + l.cellX(c);
                for (int dx = 0; dx < cell; ++dx)
                    p[dx] = gridLine || (separated && dx == cell - 1) ? kGrid.rgb() : colour;
            }
        }
        // The head's cell: a frame inside it, in the state's colour where
        // the states are not written beside the rows; a cell of one or two
        // pixels is all frame.
        const QRgb frameColour = l.statesInColour ? states.value(r.state) : headColour().rgb();
        // The head's position is a tape cell number, so `left` is subtracted to get its column. It
        // must lie within the cells shown, because the frame is written into the pixels without
        // clipping.
        const int hx = l.cellX(r.head - h.left);
        const int frame = cell >= 10 ? 2 : 1;
        for (int dy = 0; dy < inner; ++dy) {
            QRgb *p = reinterpret_cast<QRgb *>(image.scanLine(y0 + dy)) + hx;
            for (int dx = 0; dx < inner; ++dx) {
                // A 12-pixel cell has an inner side of 11 and a frame of 2, which leaves 7 by 7
                // pixels of the symbol's colour visible.
                const bool edge = dx < frame || dy < frame || dx >= inner - frame || dy >= inner - frame;
                if (edge || inner <= 2)
                    p[dx] = frameColour;
            }
        }
    });

    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The ruler: the tape's cell numbers over their columns, with a tick.
    p.setFont(pixelFont(RulerPixels));
    p.setPen(kRuler);
    for (const qint32 c : rulerCells(h, l)) {
        // The number is centred in a box of 80 pixels around the middle of its column, so it may
        // reach over neighbouring cells; the ruler's step keeps the numbers apart.
        const int x = l.cellX(c - h.left) + cell / 2;
        p.drawText(QRect(x - 40, l.rulerTop, 80, RulerPixels + 2), Qt::AlignHCenter | Qt::AlignBottom, QString::number(c));
        p.drawLine(x, l.gridTop - RulerTick, x, l.gridTop - 1);
    }

    if (l.text) {
        const QFont cellFont = pixelFont(cell * 2 / 3);
        const QFont gutterFont = pixelFont(cell * 3 / 5);
        forEachRow(h, [&](int row, const HistoryRow &r) {
            const int y0 = l.rowY(h, row);
            p.setFont(gutterFont);
            p.setPen(kStepText);
            p.drawText(QRect(l.margin, y0, l.stepColumn, cell), Qt::AlignRight | Qt::AlignVCenter, QString::number(r.step));
            p.setPen(kGutterText);
            p.drawText(QRect(l.margin + l.stepColumn, y0, l.gutter - l.stepColumn - 6, cell),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(r.state));
            p.setFont(cellFont);
            for (int c = 0; c < columns; ++c) {
                const char s = r.cells[c];
                if (s == machine::Blank)
                    continue;
                p.setPen(darkColour(colours[quint8(s)]) ? Qt::white : Qt::black);
                p.drawText(QRect(l.cellX(c), y0, inner, inner), Qt::AlignCenter, symbolText(s));
            }
        });
    }

    if (l.breakHeight) {
        // The first row of `last` already lies below the band, so going up by the band's height
        // gives its top.
        const int y = l.rowY(h, int(h.first.size())) - l.breakHeight;
        p.fillRect(l.margin, y, l.width - 2 * l.margin, l.breakHeight, kBreak);
        p.setPen(QPen(kBreakLine, 1));
        if (l.breakText) {
            p.setRenderHint(QPainter::Antialiasing);
            // One zigzag near each edge of the band, their points one pixel above and below
            // `edge`. In a band of 22 they run around pixels 2 and 19, with the text between them.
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
        } else {
            p.drawLine(l.margin, y + l.breakHeight / 2, l.width - l.margin - 1, y + l.breakHeight / 2);
        }
    }

    // A loop's round: a bracket right of the rows from its start to its
    // end, its arrow pointing back up to the start.
    if (const auto [top, bottom] = loopRows(h); top >= 0) {
        // Lines and arrow lie from 5 pixels left of `x` to about 1 right of it, within the 14
        // pixels that loopWidth reserves beside the grid.
        const int x = l.gridRight(h) + 6;
        const int y0 = l.rowY(h, top);
        const int y1 = l.rowY(h, bottom) + cell - 1;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kLoop, 2));
        p.drawLine(x - 4, y0 + 1, x, y0 + 1);
        p.drawLine(x, y0 + 1, x, y1);
        p.drawLine(x - 4, y1, x, y1);
        p.setBrush(kLoop);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(x - 5, y0 + 1), QPoint(x - 1, y0 - 2), QPoint(x - 1, y0 + 4)}));
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    p.setFont(pixelFont(CaptionPixels));
    p.setPen(Qt::black);
    int y = l.captionTop;
    for (const QString &line : historyCaption(h, l)) {
        p.drawText(l.margin, y + CaptionPixels, line);
        y += CaptionLine;
    }
    for (const KeyItem &k : l.key) {
        p.setPen(Qt::black);
        switch (k.kind) {
        case KeyItem::Title:
            p.drawText(k.x, k.y + CaptionPixels, k.text);
            // Goes on to the next key item, not just out of the switch, so a title is not drawn a
            // second time at the offset meant for text beside a swatch.
            continue;
        case KeyItem::Symbol:
            p.fillRect(k.x, k.y + 2, 12, 12, QColor::fromRgb(colours[quint8(k.symbol)]));
            // With a pen one pixel wide, a rectangle of size 11 covers 12 pixels, the same square
            // as the fill above.
            p.drawRect(k.x, k.y + 2, 11, 11);
            break;
        case KeyItem::State:
            p.setPen(QPen(QColor::fromRgb(states.value(k.state)), 2));
            p.drawRect(k.x + 1, k.y + 3, 10, 10);
            p.setPen(Qt::black);
            break;
        }
        p.drawText(k.x + 15, k.y + CaptionPixels, k.text);
    }
    return image;
}

namespace {

// What every part of the SVG picture needs: the layout, the colours of the
// symbols and of the states, and the text made so far.
struct SvgPicture {
    // Held by reference, so the history and the layout must outlive this struct; historySvg keeps
    // it as a local variable.
    const History &h;
    const HistoryLayout &l;
    std::array<QRgb, 256> colours;
    QHash<qint32, QRgb> states;
    QString s;

    static QString hex(QRgb c) { return QColor::fromRgb(c).name(); }
};

// `<rect x="X" y="Y" width="W" height="H" fill="FILL"/>`, a line: a row
// has one for every run of cells, and a text put together with arg() for
// each was most of the time a picture took.
void appendRect(QString &s, int x, int y, int width, int height, const QString &fill)
{
    s += QLatin1String("<rect x=\"");
    s += QString::number(x);
    s += QLatin1String("\" y=\"");
    s += QString::number(y);
    s += QLatin1String("\" width=\"");
    s += QString::number(width);
    s += QLatin1String("\" height=\"");
    s += QString::number(height);
    s += QLatin1String("\" fill=\"");
    s += fill;
    s += QLatin1String("\"/>\n");
}

// One row of cells: runs of one symbol as one rectangle, the head's frame,
// and, where the cells are large enough, the step, the state and the
// symbols as text.
void svgRow(SvgPicture &p, int row, const HistoryRow &r)
{
    const History &h = p.h;
    const HistoryLayout &l = p.l;
    QString &s = p.s;
    const auto &colours = p.colours;
    const auto &states = p.states;
    auto hex = SvgPicture::hex;
    const int columns = h.right - h.left + 1;
    const int cell = l.cell;
    const bool separated = cell >= 6;
    const int inner = separated ? cell - 1 : cell;
    const int y = l.rowY(h, row);
    // One rectangle in the grid's colour lies under the whole row. The cells drawn over it are a
    // pixel smaller, and what shows between them is the grid, so this has to be written first.
    if (separated)
        s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                 .arg(l.cellX(0)).arg(y).arg(columns * cell).arg(cell).arg(kGrid.name());
    // Runs of one symbol as one rectangle.
    for (int c = 0; c < columns;) {
        int e = c + 1;
        while (e < columns && r.cells[e] == r.cells[c])
            ++e;
        const QString fill = hex(colours[quint8(r.cells[c])]);
        // Cells with grid lines need a rectangle each even inside a run, or the lines between them
        // would be covered. Only without a grid is the run merged.
        if (separated) {
            for (int k = c; k < e; ++k)
                appendRect(s, l.cellX(k), y, inner, inner, fill);
        } else {
            appendRect(s, l.cellX(c), y, (e - c) * cell, cell, fill);
        }
        c = e;
    }
    const int hx = l.cellX(r.head - h.left);
    const QString frameColour = l.statesInColour ? hex(states.value(r.state)) : headColour().name();
    if (inner <= 2) {
        s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"%4\"/>\n")
                 .arg(hx).arg(y).arg(inner).arg(frameColour);
    } else {
        const int frame = cell >= 10 ? 2 : 1;
        // SVG centres a stroke on its outline, so the rectangle is moved in by half the stroke to
        // keep the frame inside the cell. For a cell of 12 it runs from 1 to 10 with a stroke of
        // 2, covering 0 to 11 as in the pixel image.
        const double half = frame / 2.0;
        s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"none\" stroke=\"%4\" "
                            "stroke-width=\"%5\"/>\n")
                 .arg(hx + half).arg(y + half).arg(inner - frame).arg(frameColour).arg(frame);
    }
    if (l.text) {
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"end\" fill=\"%4\">%5</text>\n")
                 .arg(l.margin + l.stepColumn).arg(y + cell * 3 / 4).arg(cell * 3 / 5)
                 .arg(kStepText.name()).arg(r.step);
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"end\" fill=\"%4\">%5</text>\n")
                 .arg(l.margin + l.gutter - 6).arg(y + cell * 3 / 4).arg(cell * 3 / 5)
                 .arg(kGutterText.name()).arg(r.state);
        for (int c = 0; c < columns; ++c) {
            const char sym = r.cells[c];
            if (sym == machine::Blank)
                continue;
            // The symbol is inserted last because it may itself be a percent sign followed by a
            // digit's worth of text, and a later arg() would search it for markers.
            s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"middle\" fill=\"%4\">%5</text>\n")
                     .arg(l.cellX(c) + inner / 2.0).arg(y + inner * 0.75).arg(cell * 2 / 3)
                     .arg(darkColour(colours[quint8(sym)]) ? QStringLiteral("#ffffff") : QStringLiteral("#000000"))
                     .arg(xml(symbolText(sym)));
        }
    }
}

// The band where rows are left out, with its text where there is room.
void svgBreak(SvgPicture &p)
{
    const History &h = p.h;
    const HistoryLayout &l = p.l;
    QString &s = p.s;
    if (l.breakHeight) {
        const int y = l.rowY(h, int(h.first.size())) - l.breakHeight;
        s += QStringLiteral("<g class=\"break\">\n<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                 .arg(l.margin).arg(y).arg(l.width - 2 * l.margin).arg(l.breakHeight).arg(kBreak.name());
        // A band too low for the text gets one line through its middle, and historyCaption then
        // carries the text instead.
        if (l.breakText) {
            for (const int edge : {y + 2, y + l.breakHeight - 3}) {
                QString points;
                for (int x = l.margin, k = 0; x <= l.width - l.margin; x += 4, ++k)
                    points += QStringLiteral("%1,%2 ").arg(x).arg(edge + (k % 2 ? 1 : -1));
                s += QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=\"%2\"/>\n").arg(points.trimmed(), kBreakLine.name());
            }
            s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"middle\">%4</text>\n")
                     .arg(l.width / 2).arg(y + l.breakHeight / 2 + 4).arg(CaptionPixels).arg(xml(breakText(h)));
        } else {
            s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"%4\"/>\n")
                     .arg(l.margin).arg(y + l.breakHeight / 2.0).arg(l.width - l.margin).arg(kBreakLine.name());
        }
        s += QStringLiteral("</g>\n");
    }

}

// The bracket beside a proved loop's first round.
void svgLoop(SvgPicture &p)
{
    const History &h = p.h;
    const HistoryLayout &l = p.l;
    QString &s = p.s;
    const int cell = l.cell;
    if (const auto [top, bottom] = loopRows(h); top >= 0) {
        const int x = l.gridRight(h) + 6;
        // The offset of 1 is already in `y0` here, so the arrow's corners at y0 - 3 and y0 + 3
        // match the -2 and +4 that drawHistory counts from the top of the row.
        const int y0 = l.rowY(h, top) + 1;
        const int y1 = l.rowY(h, bottom) + cell - 1;
        s += QStringLiteral("<g class=\"loop\"><polyline points=\"%1,%2 %3,%2 %3,%4 %1,%4\" fill=\"none\" stroke=\"%5\" "
                            "stroke-width=\"2\"/><polygon points=\"%6,%2 %7,%8 %7,%9\" fill=\"%5\"/></g>\n")
                 .arg(x - 4).arg(y0).arg(x).arg(y1).arg(kLoop.name()).arg(x - 5).arg(x - 1).arg(y0 - 3).arg(y0 + 3);
    }

}

// The caption under the picture and the key of symbols and states.
void svgCaptionAndKey(SvgPicture &p)
{
    const History &h = p.h;
    const HistoryLayout &l = p.l;
    QString &s = p.s;
    const auto &colours = p.colours;
    const auto &states = p.states;
    auto hex = SvgPicture::hex;
    int y = l.captionTop;
    for (const QString &line : historyCaption(h, l)) {
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\">%4</text>\n")
                 .arg(l.margin).arg(y + CaptionPixels).arg(CaptionPixels).arg(xml(line));
        y += CaptionLine;
    }
    // Uses the positions from the layout as they are, margin included. As in drawHistory, a title
    // continues with the next item, while swatches fall through to the shared text after the
    // switch.
    for (const KeyItem &k : l.key) {
        switch (k.kind) {
        case KeyItem::Title:
            s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\">%4</text>\n")
                     .arg(k.x).arg(k.y + CaptionPixels).arg(CaptionPixels).arg(xml(k.text));
            continue;
        case KeyItem::Symbol:
            s += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"11\" height=\"11\" fill=\"%3\" stroke=\"#000000\"/>\n")
                     .arg(k.x + 0.5).arg(k.y + 2.5).arg(hex(colours[quint8(k.symbol)]));
            break;
        case KeyItem::State:
            s += QStringLiteral("<rect class=\"state\" x=\"%1\" y=\"%2\" width=\"10\" height=\"10\" fill=\"none\" "
                                "stroke=\"%3\" stroke-width=\"2\"/>\n")
                     .arg(k.x + 1).arg(k.y + 3).arg(hex(states.value(k.state)));
            break;
        }
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\">%4</text>\n")
                 .arg(k.x + 15).arg(k.y + CaptionPixels).arg(CaptionPixels).arg(xml(k.text));
    }
}

} // namespace

QByteArray historySvg(const History &h, const HistoryLayout &l)
{
    SvgPicture p{h, l, colourTable(h), stateTable(h), QString()};
    // An alias of the string inside `p`, so what is added here and what the svg functions add end
    // up in one text, in the order of the calls.
    QString &s = p.s;
    const int cell = l.cell;
    // Preserving space keeps the runs of blanks that separate the parts of the status line, which
    // SVG would otherwise collapse.
    s += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                        "font-family=\"DejaVu Sans, sans-serif\" xml:space=\"preserve\">\n")
             .arg(l.width)
             .arg(l.height);
    s += QStringLiteral("<rect width=\"%1\" height=\"%2\" fill=\"#ffffff\"/>\n").arg(l.width).arg(l.height);

    s += QStringLiteral("<g class=\"ruler\" fill=\"%1\" stroke=\"%1\">\n").arg(kRuler.name());
    for (const qint32 c : rulerCells(h, l)) {
        // The half pixel puts the one-pixel tick on the centre of a pixel column, so that it is
        // not blurred over two. The group sets a stroke for the ticks, which the numbers turn off
        // again.
        const double x = l.cellX(c - h.left) + cell / 2 + 0.5;
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"middle\" stroke=\"none\">%4</text>\n")
                 .arg(x).arg(l.rulerTop + RulerPixels).arg(RulerPixels).arg(c);
        s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\"/>\n").arg(x).arg(l.gridTop - RulerTick).arg(l.gridTop);
    }
    s += QStringLiteral("</g>\n");

    // Elements written later cover earlier ones, so the rows come before the break and the
    // bracket.
    forEachRow(h, [&p](int row, const HistoryRow &r) { svgRow(p, row, r); });
    svgBreak(p);
    svgLoop(p);
    svgCaptionAndKey(p);
    s += QStringLiteral("</svg>\n");
    return s.toUtf8();
}

} // namespace diagram
