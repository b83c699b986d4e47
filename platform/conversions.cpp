/*
 * Turns text into signed 32-bit integers by one set of parsing rules and formats integers back
 * into text. The byte form of tryStrToInt does all the parsing; the QString form narrows its text
 * to bytes and hands it on. Both strToInt forms call the matching tryStrToInt and throw
 * EConvertError where it gives no value.
 */
#include "conversions.h"

#include "codepage.h"
#include "errors.h"

namespace platform {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> tryStrToInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    int base = 10;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    } else if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    // Nothing is left after the spaces and the prefix, so "", "-" and "$" fail here. Only one
    // prefix is taken: in "-$10" the "$" reaches the digit loop and fails as a non-digit.
    if (i == text.size())
        return std::nullopt;
    // The magnitude may reach 2^31 for a negative decimal number.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const int d = base == 16 ? hexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // Tested after each digit, so value stays far inside 64 bits however long the text is.
        // "$FFFFFFFF" passes 2147483647 at its eighth digit and fails rather than wrapping to -1.
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

std::optional<qint32> tryStrToInt(const QString &text)
{
    // Only ASCII can form a number; any other character fails the conversion,
    // so mapping it to a non-digit byte keeps the rules intact.
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bytes[i] = c < 0x80 ? char(c) : '\x7f';
    }
    return tryStrToInt(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString notAnIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

qint32 strToInt(std::string_view text)
{
    if (auto v = tryStrToInt(text))
        return *v;
    throw EConvertError(notAnIntegerMessage(fromCodePage(QByteArray(text.data(), qsizetype(text.size())))));
}

qint32 strToInt(const QString &text)
{
    if (auto v = tryStrToInt(text))
        return *v;
    throw EConvertError(notAnIntegerMessage(text));
}

QString intToStr(qint64 value)
{
    return QString::number(value);
}

} // namespace platform
