#pragma once
// The one-pixel bevel of the old platform's panels: a light edge at the top
// left and a dark one at the bottom right when raised, the other way round
// when lowered.

class QPainter;
class QPalette;
class QRect;

namespace controls {

void drawBevel(QPainter &painter, const QRect &rect, bool lowered);

// The two-pixel frame of a push button: white and black outside, face and
// grey inside; pressed, the dark edges move to the top left.
void drawButtonFrame(QPainter &painter, const QRect &rect, const QPalette &palette, bool sunk);

} // namespace controls
