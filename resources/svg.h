#pragma once
// Drawing the program's SVG artwork into pixmaps.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace resources {

// Renders an SVG resource to a pixmap of `size` logical pixels.
QPixmap renderSvg(const QString &resource, QSize size, qreal devicePixelRatio);

} // namespace resources
