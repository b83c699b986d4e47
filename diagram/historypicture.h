#pragma once
// The picture of a run's history: a ruler of cell numbers on top, one row a
// step from the top down, one column a tape cell, each symbol in its own
// colour (and its character where the cells are big enough), the head's
// cell framed on every row (in the colour of the machine's state where the
// cells are too small for the state's number), a break where rows are left
// out, a proved loop's round marked beside the rows, and the stop under it
// with keys of the colours. Drawn into a QImage for PNG, or written as SVG,
// with the same geometry.

#include "history.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace diagram {

// One entry of the keys under the caption, where it stands: a title, a
// symbol with its swatch, or a state with the head's frame in its colour.
struct KeyItem {
    enum Kind { Title, Symbol, State };
    Kind kind = Title;
    char symbol = 0;
    qint32 state = 0;
    QString text;
    int x = 0; // the swatch's left edge, or the title's
    int y = 0; // the top of its line
};

struct HistoryLayout {
    int cell = 0;       // the side of a cell in pixels
    int margin = 8;
    int gutter = 0;     // the steps' and the states' columns left of the cells; 0 without text
    int stepColumn = 0; // the steps' part of the gutter
    int rulerTop = 0;
    int rulerStep = 1;  // a number on every rulerStep-th cell
    int gridTop = 0;
    int breakHeight = 0;     // 0 when no rows are left out
    bool breakText = false;  // the break's text fits in its band; otherwise it is a caption line
    int loopWidth = 0;       // the mark of a loop's round right of the cells; 0 without a loop
    int captionTop = 0;
    int keyTop = 0;
    int width = 0;
    int height = 0;
    bool text = false;           // characters in the cells and the states beside them
    bool statesInColour = false; // the head's frame in its state's colour, with a key of the states
    int lineHeight = 0;          // of the caption
    QList<KeyItem> key;

    // The rectangle of column `column` in picture row `row` (counted over
    // the rows shown, the first part before the last).
    int cellX(int column) const { return margin + gutter + column * cell; }
    int rowY(const History &h, int row) const;
    int gridRight(const History &h) const { return cellX(h.right - h.left + 1); }
};

// `cell` 0 chooses the largest cell (at most 16 pixels) that keeps the
// picture within about 8,000 by 4,000 pixels.
HistoryLayout historyLayout(const History &h, int cell = 0);

// The colour of a symbol among the symbols the history shows: the blank is
// white, the others take the colours of a fixed palette by code.
QColor symbolColour(const History &h, char symbol);
// The frame of the head's cell where the states stand beside the rows.
QColor headColour();
// The head's frame in state `state`, where the cells are too small for the
// states' numbers: dark colours by the order the rows meet the states in.
QColor stateColour(const History &h, qint32 state);

// The cells the ruler numbers: every `step`-th tape cell from the first
// shown, counted as the tape counts them.
QList<qint32> rulerCells(const History &h, const HistoryLayout &layout);

// Why the picture would be too large to make, empty when it is not: a PNG of
// more than 64 million pixels, or an SVG of more than 4 million elements.
QString pictureTooLarge(const History &h, const HistoryLayout &layout, bool svg);

QImage drawHistory(const History &h, const HistoryLayout &layout);
QByteArray historySvg(const History &h, const HistoryLayout &layout);

// The lines under the picture: the stops, a loop's round, the machine's
// last state, what the columns left of the rows hold when there are any,
// and the break's text when its band is too narrow for it.
QStringList historyCaption(const History &h, const HistoryLayout &layout);

// "1,234 steps not shown: 1,000 to 2,233", or the singular for one.
QString breakText(const History &h);

} // namespace diagram
