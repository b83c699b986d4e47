/*
 * Paints the button in two layers, a frame chosen from the pressed, checked, flat and hover states
 * and then the glyph on top. Setters and event handlers only record state and ask for a repaint.
 * The glyph pictures are rendered during painting and kept until the name or the screen's pixel
 * ratio changes.
 */
#include "speedbutton.h"

#include "bevel.h"
#include "resources/svg.h"

#include <QEvent>
#include <QPainter>

namespace controls {

SpeedButton::SpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::setGlyph(const QString &name)
{
    m_glyph = name;
    m_ratio = 0; // rendered on the next paint, at the screen's pixel ratio
    update();
}

void SpeedButton::setFlat(bool flat)
{
    m_flat = flat;
    update();
}

QPixmap SpeedButton::currentGlyph() const
{
    if (m_glyph.isEmpty())
        return {};
    const qreal ratio = devicePixelRatioF();
    auto *self = const_cast<SpeedButton *>(this);
    // No screen has a ratio of 0, so the reset in setGlyph() ends up here too and drops both
    // pictures, as a move to a screen with another ratio does.
    if (m_ratio != ratio) {
        self->m_normal = QPixmap();
        self->m_disabled = QPixmap();
        self->m_ratio = ratio;
    }
    // Each glyph is drawn the first time it is seen: most buttons are
    // never disabled, and those that are start out so.
    const bool enabled = isEnabled();
    QPixmap &glyph = enabled ? self->m_normal : self->m_disabled;
    // A picture that could not be rendered stays null and is tried again at the next paint.
    if (glyph.isNull())
        glyph = resources::renderSvg(
            QStringLiteral(":/glyphs/%1%2.svg").arg(m_glyph, enabled ? QString() : QStringLiteral("-disabled")),
            QSize(16, 16), ratio);
    return glyph;
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect();
    // Sunk wins over hover, and a flat button that is neither gets no frame.
    const bool sunk = isDown() || isChecked();
    if (!m_flat) {
        drawButtonFrame(painter, frame, palette(), sunk);
    } else if (sunk) {
        drawBevel(painter, frame, true);
    } else if (m_hover && isEnabled()) {
        drawBevel(painter, frame, false);
    }
    const QPixmap glyph = currentGlyph();
    if (!glyph.isNull()) {
        // Size in logical pixels, not the pixmap's own: a 16 by 16 glyph in a 25 by 24 button
        // starts at (4, 4), or (5, 5) when sunk.
        const QSize size = glyph.deviceIndependentSize().toSize();
        QPoint topLeft((width() - size.width()) / 2, (height() - size.height()) / 2);
        if (sunk)
            topLeft += QPoint(1, 1);
        painter.drawPixmap(topLeft, glyph);
    }
}

void SpeedButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SpeedButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SpeedButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace controls
