#pragma once
// A notice a screen reader speaks whatever has the keyboard focus: the
// result of a run or of a step, a command refused. It is an invisible
// object of the notification role, shown anew for every notice; a reader
// speaks a notification when it appears (Orca does), while it drops the
// changes of a control that does not have the focus.
//
// Nothing is done while no screen reader is there.

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace controls {

class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    // Speaks `text` now, in place of a notice not yet spoken.
    void announce(const QString &text);

    // Speaks `text` now if the last notice is at least `minimumMs` old,
    // otherwise when it is: a notice given more often than that replaces the
    // one waiting, so that the latest is the one heard.
    void announceAtMost(const QString &text, int minimumMs);

    // The last notice spoken, and the one waiting, if any.
    QString lastNotice() const { return m_last; }
    QString pendingNotice() const { return m_pending; }

signals:
    // A notice is given to the reader now.
    void spoken(const QString &text);

private:
    void speak(const QString &text);

    QString m_last;
    QString m_pending;
    QElapsedTimer m_clock;
    QTimer m_later;
};

} // namespace controls
