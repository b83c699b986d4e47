#include "panel.h"

#include "accessible.h"
#include "bevel.h"

#include <QAccessible>
#include <QApplication>
#include <QMetaMethod>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <utility>

namespace controls {

namespace {

// The frame during which the panels' changes are gathered.
constexpr int FrameMs = 16;

// Gathers the panels changed since the last frame and shows their changes
// all at once. The first change after a quiet frame shows at once and opens
// a frame; so does every other change until the event loop turns again, so
// that everything one handler changes appears together. The changes made
// during the following FrameMs appear together when it ends.
class RepaintFrame {
public:
    void changed(Panel *panel)
    {
        switch (m_state) {
        case State::Quiet:
            m_state = State::Opening;
            timer().start(0);
            panel->showChanges();
            break;
        case State::Opening:
            panel->showChanges();
            break;
        case State::Open:
            m_pending.insert(panel);
            break;
        }
    }

    void forget(Panel *panel) { m_pending.remove(panel); }

private:
    enum class State { Quiet, Opening, Open };

    QTimer &timer()
    {
        if (!m_timer) {
            m_timer = new QTimer(QCoreApplication::instance());
            m_timer->setSingleShot(true);
            QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { frameEnded(); });
            QObject::connect(m_timer, &QObject::destroyed, [this] {
                m_timer = nullptr;
                m_state = State::Quiet;
                m_pending.clear();
            });
        }
        return *m_timer;
    }

    void frameEnded()
    {
        if (m_state == State::Open) {
            if (m_pending.isEmpty()) {
                m_state = State::Quiet;
                return;
            }
            const QSet<Panel *> panels = std::exchange(m_pending, {});
            for (Panel *panel : panels)
                panel->showChanges();
        }
        m_state = State::Open;
        m_timer->start(FrameMs);
    }

    State m_state = State::Quiet;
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

void Panel::setBlank(bool blank)
{
    if (blank == m_blank)
        return;
    m_blank = blank;
    changed();
}

void Panel::changed()
{
    // Off the screen there is no frame to keep whole: shown at once, so that
    // a window shows its panels as set up when it first appears.
    if (!isVisible())
        showChanges();
    else
        repaintFrame().changed(this);
}

void Panel::showChanges()
{
    if (m_shown.caption == m_caption && m_shown.bevel == m_bevel && m_shown.blank == m_blank)
        return;
    if (m_shown.blank != m_blank) {
        // A blank panel lets its parent show through and the mouse pass to
        // it, as a hidden one would.
        setAttribute(Qt::WA_OpaquePaintEvent, !m_blank);
        setAttribute(Qt::WA_TransparentForMouseEvents, m_blank);
    }
    const bool appeared = m_shown.blank != m_blank;
    m_shown = Look{m_caption, m_bevel, m_blank};
    update();
    // A reader keeps what it was told of a control's states: a panel that
    // turns blank or comes back says so, or the reader would go on taking
    // it for hidden (or shown) as it was first seen.
    if (appeared && QAccessible::isActive()) {
        QAccessibleEvent shown(this, m_blank ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        QAccessible::State changed;
        changed.invisible = true;
        QAccessibleStateChangeEvent state(this, changed);
        QAccessible::updateAccessibility(&state);
    }
}

void Panel::drawPanel(QPainter &painter) const
{
    draw(painter, Look{m_caption, m_bevel, false});
}

void Panel::draw(QPainter &painter, const Look &look) const
{
    const QRect all = rect();
    painter.fillRect(all, palette().color(backgroundRole()));
    if (look.bevel != bvNone)
        drawBevel(painter, all, look.bevel == bvLowered);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(all.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, look.caption);
}

void Panel::paintEvent(QPaintEvent *)
{
    if (m_shown.blank)
        return;
    QPainter painter(this);
    draw(painter, m_shown);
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
    if (!m_shown.blank && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace controls
