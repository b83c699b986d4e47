#pragma once
// A host for a run without a window (a graded case, a run's history): the
// start position and inscription it is given, no message box and no view,
// the reasons of the run's stops kept in their order.

#include "machine.h"

#include <QStringList>
#include <utility>

namespace machine {

class QuietHost : public MachineHost {
public:
    QuietHost(const QString &position, const QByteArray &inscription)
        : m_position(position)
        , m_inscription(inscription)
    {
    }

    QString startPositionText() const override { return m_position; }
    QByteArray startInscription() const override { return m_inscription; }
    void appendMessage(const QString &) override {}
    bool hearsMessages() const override { return false; }
    void runStarted() override {}
    void machineStopped(const QString &reason) override { m_stops << reason; }
    void tapeChanged() override {}

    const QStringList &stops() const { return m_stops; }
    // Hands the stops over and forgets them, for the next run on the same
    // host.
    QStringList takeStops() { return std::exchange(m_stops, QStringList()); }

private:
    QString m_position;
    QByteArray m_inscription;
    QStringList m_stops;
};

} // namespace machine
