#include "panel.h"

#include "accessible.h"
#include "bevel.h"

#include <QAccessible>
#include <QApplication>
#include <QMetaMethod>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QTimer>

namespace controls {

namespace {

// The frame during which the panels' changes are gathered.
constexpr int FrameMs = 16;

// Gathers the panels changed since the last repaint. The first change after
// a quiet frame repaints at once and opens a frame; the changes inside it
// are repainted when it closes.
class RepaintFrame {
public:
    void changed(Panel *panel)
    {
        if (!timer().isActive()) {
            panel->update();
            timer().start();
        } else {
            m_pending.insert(panel);
        }
    }

    void forget(Panel *panel) { m_pending.remove(panel); }

private:
    QTimer &timer()
    {
        if (!m_timer) {
            m_timer = new QTimer(QCoreApplication::instance());
            m_timer->setSingleShot(true);
            m_timer->setInterval(FrameMs);
            QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { closeFrame(); });
            QObject::connect(m_timer, &QObject::destroyed, [this] {
                m_timer = nullptr;
                m_pending.clear();
            });
        }
        return *m_timer;
    }

    void closeFrame()
    {
        if (m_pending.isEmpty())
            return;
        for (Panel *panel : std::as_const(m_pending))
            panel->update();
        m_pending.clear();
        m_timer->start();
    }

    QTimer *m_timer = nullptr;
    QSet<Panel *> m_pending;
};

RepaintFrame &repaintFrame()
{
    static RepaintFrame frame;
    return frame;
}

} // namespace

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The panel covers every pixel of itself, so nothing behind it is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installAccessibleInterfaces();
}

Panel::~Panel()
{
    repaintFrame().forget(this);
}

void Panel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    changed();
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void Panel::setBevelOuter(Bevel bevel)
{
    if (bevel == m_bevel)
        return;
    m_bevel = bevel;
    changed();
}

void Panel::changed()
{
    m_drawing = QPixmap();
    repaintFrame().changed(this);
}

void Panel::drawPanel(QPainter &painter) const
{
    const QRect all = rect();
    painter.fillRect(all, palette().color(backgroundRole()));
    if (m_bevel != bvNone)
        drawBevel(painter, all, m_bevel == bvLowered);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(all.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

// The drawing of this panel, from the shared cache where another panel (or
// this one, earlier) has drawn the same.
QPixmap Panel::drawing() const
{
    const qreal ratio = devicePixelRatioF();
    if (!m_drawing.isNull() && m_drawing.devicePixelRatio() == ratio)
        return m_drawing;
    const QPalette &own = palette();
    const QPalette app = QApplication::palette();
    const QString key = QStringLiteral("controls::Panel|%1|%2|%3x%4|%5|%6|%7|%8|%9")
                            .arg(int(m_bevel))
                            .arg(ratio)
                            .arg(width())
                            .arg(height())
                            .arg(font().key())
                            .arg(own.color(backgroundRole()).rgba())
                            .arg(own.color(QPalette::WindowText).rgba())
                            .arg(QString::number(app.color(QPalette::Light).rgba()) + u'/'
                                 + QString::number(app.color(QPalette::Dark).rgba()))
                            .arg(m_caption);
    if (!QPixmapCache::find(key, &m_drawing)) {
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        {
            QPainter painter(&pixmap);
            drawPanel(painter);
        }
        QPixmapCache::insert(key, pixmap);
        m_drawing = pixmap;
    }
    return m_drawing;
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, drawing());
}

void Panel::resizeEvent(QResizeEvent *event)
{
    m_drawing = QPixmap();
    QWidget::resizeEvent(event);
}

void Panel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        m_drawing = QPixmap();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

bool Panel::isClickable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&Panel::clicked));
}

void Panel::click()
{
    emit clicked();
}

void Panel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace controls
