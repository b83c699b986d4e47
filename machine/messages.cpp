/*
 * Formats the stop report and the status line as text; showing them is left to callers.
 */
#include "messages.h"

#include "platform/conversions.h"

namespace machine {

QStringList stopReport(const QString &reason)
{
    // Machine::Stop appends these in list order, one message each.
    return {QStringLiteral("Program sonlandı:"), QStringLiteral("   ") + reason};
}

QString statusLine(qint32 headPos, qint32 state)
{
    return QStringLiteral("Konum: %1   Durum: %2").arg(platform::intToStr(headPos), platform::intToStr(state));
}

} // namespace machine
