/*
 * Draws both frames with Qt's own helpers and passes no fill brush, so what is already painted
 * inside the frame stays.
 */
#include "bevel.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace controls {

void drawBevel(QPainter &painter, const QRect &rect, bool lowered)
{
    qDrawShadePanel(&painter, rect, QApplication::palette(), lowered, 1);
}

void drawButtonFrame(QPainter &painter, const QRect &rect, const QPalette &palette, bool sunk)
{
    qDrawWinButton(&painter, rect, palette, sunk);
}

} // namespace controls
