#pragma once
// The picture of a run's history: one row a step from the top down, one
// column a tape cell, each symbol in its own colour (and its character
// where the cells are big enough), the head's cell framed on every row, a
// break where rows are left out, and the stop under it with a key of the
// colours. Drawn into a QImage for PNG, or written as SVG, with the same
// geometry.

#include "history.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace diagram {

struct HistoryLayout {
    int cell = 0;       // the side of a cell in pixels
    int margin = 8;
    int gutter = 0;     // the steps' and the states' columns left of the cells; 0 without text
    int stepColumn = 0; // the steps' part of the gutter
    int gridTop = 0;
    int breakHeight = 0; // 0 when no rows are left out
    int captionTop = 0;
    int width = 0;
    int height = 0;
    bool text = false;   // characters in the cells and the states beside them
    int lineHeight = 0;  // of the caption

    // The rectangle of column `column` in picture row `row` (counted over
    // the rows shown, the first part before the last).
    int cellX(int column) const { return margin + gutter + column * cell; }
    int rowY(const History &h, int row) const;
};

// `cell` 0 chooses the largest cell (at most 16 pixels) that keeps the
// picture within about 8,000 by 4,000 pixels.
HistoryLayout historyLayout(const History &h, int cell = 0);

// The colour of a symbol among the symbols the history shows: the blank is
// white, the others take the colours of a fixed palette by code.
QColor symbolColour(const History &h, char symbol);
// The frame of the head's cell.
QColor headColour();

// Why the picture would be too large to make, empty when it is not: a PNG of
// more than 64 million pixels, or an SVG of more than 4 million elements.
QString pictureTooLarge(const History &h, const HistoryLayout &layout, bool svg);

QImage drawHistory(const History &h, const HistoryLayout &layout);
QByteArray historySvg(const History &h, const HistoryLayout &layout);

// The lines under the picture: the stops, the machine's last state, and
// what the columns left of the rows hold when there are any.
QStringList historyCaption(const History &h, bool gutter);

} // namespace diagram
