#include "bevel.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace controls {

void drawBevel(QPainter &painter, const QRect &rect, bool lowered)
{
    const QPalette palette = QApplication::palette();
    QColor light = palette.color(QPalette::Light);
    QColor dark = palette.color(QPalette::Dark);
    if (lowered)
        std::swap(light, dark);
    painter.save();
    painter.setPen(light);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

} // namespace controls

namespace controls {

void drawButtonFrame(QPainter &painter, const QRect &rect, const QPalette &pal, bool sunk)
{
    const QRect outer = rect.adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    auto edges = [&painter](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    painter.save();
    if (sunk) {
        edges(outer, pal.color(QPalette::Shadow), pal.color(QPalette::Light));
        edges(inner, pal.color(QPalette::Dark), pal.color(QPalette::Button));
    } else {
        edges(outer, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        edges(inner, pal.color(QPalette::Button), pal.color(QPalette::Dark));
    }
    painter.restore();
}

} // namespace controls
