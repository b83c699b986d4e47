#pragma once
// What the machine says: the reset's line and the reasons of a stop in the
// message box, the two lines of a stop report, and the status line under the
// tape view. These texts are the program's contract with its users and with
// the scripts that read the runner's output: they are the same in every
// locale.

#include <QString>
#include <QStringList>

namespace machine {

// The reset's line in the message box.
inline QString startedMessage() { return QStringLiteral("Program çalıştırıldı."); }

// The reasons of a stop.
inline QString haltedReason() { return QStringLiteral("normal sonlanma."); }
inline QString userStopReason() { return QStringLiteral("durdurulma."); }
inline QString tapeEndReason() { return QStringLiteral("bant aşımı!"); }
// A proved loop: the run would never stop.
inline QString loopReason() { return QStringLiteral("sonsuz döngü."); }
inline QString stateNotFoundReason() { return QStringLiteral("belirtilen durum bulunamadı!"); }
// Follows the state's number: "7. durum için koşul eksik!".
inline QString missingRuleSuffix() { return QStringLiteral(". durum için koşul eksik!"); }

// The two lines a stop adds to the message box.
QStringList stopReport(const QString &reason);

// The status line: "Konum: 12   Durum: 3".
QString statusLine(qint32 headPos, qint32 state);

} // namespace machine
