#include "announcer.h"

#include "accessible.h"

#include <QAccessible>

namespace controls {

Announcer::Announcer(QWidget *window) : QWidget(window)
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No pixels of its own: nothing to see, nothing for a flat review to
    // find on the screen.
    setGeometry(0, 0, 0, 0);
    hide();
    m_later.setSingleShot(true);
    connect(&m_later, &QTimer::timeout, this, [this] {
        if (!m_pending.isEmpty())
            speak(std::exchange(m_pending, QString()));
    });
}

void Announcer::announce(const QString &text)
{
    m_later.stop();
    m_pending.clear();
    speak(text);
}

void Announcer::announceAtMost(const QString &text, int minimumMs)
{
    const qint64 age = m_clock.isValid() ? m_clock.elapsed() : minimumMs;
    if (age >= minimumMs && !m_later.isActive()) {
        announce(text);
        return;
    }
    m_pending = text;
    if (!m_later.isActive())
        m_later.start(int(qMax<qint64>(0, minimumMs - age)));
}

void Announcer::speak(const QString &text)
{
    m_last = text;
    m_clock.start();
    emit spoken(text);
    if (!QAccessible::isActive())
        return;
    // The reader hears the notice when the notification appears; it is
    // hidden first so that every notice is a new appearance, also the same
    // words twice.
    hide();
    setAccessibleName(text);
    show();
}

} // namespace controls
