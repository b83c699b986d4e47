/*
 * Draws an SVG at device resolution; an unreadable resource gives a fully transparent pixmap of
 * the same size.
 */
#include "svg.h"

#include <QPainter>
#include <QSvgRenderer>

namespace resources {

QPixmap renderSvg(const QString &resource, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    // Set after painting, so the painter's viewport covers the whole pixmap in device pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace resources
