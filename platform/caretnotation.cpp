#include "caretnotation.h"

#include <algorithm>

namespace platform {

namespace {

bool shownAsIs(char16_t u, bool keepTabs)
{
    return (u >= 0x20 && u != 0x7f && (u < 0x80 || u >= 0xa0)) || (u == u'\t' && keepTabs);
}

} // namespace

QString caretNotation(const QString &text, bool keepTabs)
{
    // Most text has nothing to show otherwise: it is handed back as it is,
    // without a copy.
    if (std::all_of(text.begin(), text.end(), [keepTabs](QChar c) { return shownAsIs(c.unicode(), keepTabs); }))
        return text;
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
