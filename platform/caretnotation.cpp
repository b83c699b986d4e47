#include "caretnotation.h"

namespace platform {

QString caretNotation(const QString &text, bool keepTabs)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t' && keepTabs) {
            out += c;
        } else if (u < 0x20) {
            out += QLatin1Char('^');
            out += QChar(char16_t(u + 0x40));
        } else if (u == 0x7f) {
            out += QLatin1String("^?");
        } else if (u >= 0x80 && u < 0xa0) {
            out += QLatin1String("M-^");
            out += QChar(char16_t(u - 0x80 + 0x40));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace platform
