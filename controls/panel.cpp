#include "panel.h"

#include "bevel.h"

#include <QMouseEvent>
#include <QPainter>

namespace controls {

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Panel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void Panel::setBevelOuter(Bevel bevel)
{
    m_bevel = bevel;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_bevel != bvNone)
        drawBevel(painter, rect().adjusted(0, 0, -1, -1), m_bevel == bvLowered);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void Panel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace controls
