#pragma once
// The frames the controls draw themselves, each filling its rectangle to the
// last column and row.

class QPainter;
class QPalette;
class QRect;

namespace controls {

// A panel's one-pixel bevel: a light edge at the top left and a dark one at
// the bottom right when raised, the other way round when lowered. The colours
// are the application's, whatever the widget's palette says.
void drawBevel(QPainter &painter, const QRect &rect, bool lowered);

// The two-pixel frame of a push button over the button face: white and black
// outside, face and grey inside; pressed, the dark edges move to the top left.
void drawButtonFrame(QPainter &painter, const QRect &rect, const QPalette &palette, bool sunk);

} // namespace controls
