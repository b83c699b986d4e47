/*
 * Turns arrow clicks, the repeat timer and the buddy's arrow keys into calls of stepBy(), which
 * holds the result in range and hands it to setPosition(). That stores it, rewrites the buddy's
 * text and informs a screen reader. m_pressed links mouse, timer and painting: it is both the
 * direction being repeated and the arrow drawn sunk.
 */
#include "updown.h"

#include "accessible.h"
#include "bevel.h"
#include "platform/conversions.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace controls {

UpDown::UpDown(QWidget *parent) : QWidget(parent), m_repeat(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    installAccessibleInterfaces();
    // Holding an arrow repeats it, first after a pause, then quickly.
    connect(m_repeat, &QTimer::timeout, this, [this] {
        // The first timeout comes 400 ms after the press, the later ones every 50 ms; the next
        // press sets 400 again.
        m_repeat->setInterval(50);
        stepBy(m_pressed);
    });
}

// Stores the number as given, without holding it to min and max. The buddy is rewritten even when
// the position is unchanged, which replaces whatever was typed there.
void UpDown::setPosition(int position)
{
    m_position = position;
    writeBuddy();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, m_position);
        QAccessible::updateAccessibility(&event);
    }
}

void UpDown::setAssociate(QLineEdit *buddy)
{
    // The same buddy may be given again: Qt does not install a filter twice on one object, and the
    // position is still written back. Null detaches the buddy.
    if (m_buddy && m_buddy != buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
    writeBuddy();
}

void UpDown::writeBuddy()
{
    if (m_buddy)
        m_buddy->setText(platform::intToStr(m_position));
}

void UpDown::stepBy(int direction)
{
    if (direction == 0 || !isEnabled())
        return;
    // Computed in 64 bits so that a step near the limits of int cannot overflow before it is
    // clamped. At 90 with increment 30 and max 100, a step up gives 120, held to 100.
    const qint64 next = qint64(m_position) + qint64(direction) * m_increment;
    setPosition(int(std::clamp<qint64>(next, m_min, m_max)));
}

void UpDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An odd height gives the lower arrow the extra row: 23 splits into 11 and 12.
    // mousePressEvent() divides at the same height.
    const int half = height() / 2;
    const QRect upper(0, 0, width(), half);
    const QRect lower(0, half, width(), height() - half);
    const QColor arrow = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    for (int direction : {1, -1}) {
        const QRect r = direction > 0 ? upper : lower;
        const bool sunk = m_pressed == direction;
        drawButtonFrame(painter, r, palette(), sunk);
        // A small solid triangle, three pixels high, in the middle.
        const int cx = r.center().x() + (sunk ? 1 : 0) + (r.width() % 2 == 0 ? 1 : 0);
        const int cy = r.center().y() + (sunk ? 1 : 0);
        painter.setPen(arrow);
        for (int row = 0; row < 3; ++row) {
            // Row 0 is the tip, one pixel wide, followed by three and five; the lower arrow is
            // built upwards from its tip.
            const int y = direction > 0 ? cy - 1 + row : cy + 1 - row;
            painter.drawLine(cx - row, y, cx + row, y);
        }
    }
}

void UpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = event->position().y() < height() / 2 ? 1 : -1;
    stepBy(m_pressed);
    m_repeat->start(400);
    update();
}

void UpDown::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = 0;
    m_repeat->stop();
    update();
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed, so the edit itself never handles Up or Down.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
