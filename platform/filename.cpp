/*
 * Turns file names from bytes into a QString and back, and writes them out for people and for a
 * shell. Decoding walks the bytes, converts runs of valid UTF-8 together and puts one unit from
 * U+DC80 to U+DCFF for each byte that fits no sequence; encoding finds those units and turns them
 * into bytes again. The display and shell forms look for the same units but are output only, as
 * nothing here reads them back.
 */
#include "filename.h"

namespace platform {

namespace {

// Byte 0xFC becomes U+DCFC. Bytes below 0x80 always decode, so no escape falls under U+DC80.
constexpr char16_t EscapeBase = 0xDC00;

bool isEscaped(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// The length of the valid UTF-8 sequence at `i`, or 0.
int sequenceLength(QByteArrayView b, qsizetype i)
{
    const uchar c = uchar(b[i]);
    int length;
    char32_t min;
    char32_t value;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        // The smallest value that needs this length: C0 AF would give 0x2F, which encodes as one
        // byte, not these two.
        min = 0x80;
        value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        value = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end counts as invalid from its first byte.
    if (i + length > b.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const uchar d = uchar(b[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode do not decode.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    // ED B3 BC never gets here: its value, U+DCFC, is the very unit that stands for byte FC.
    return length;
}

} // namespace

QString decodeFileName(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(start, i - start));
        name += QChar(char16_t(EscapeBase + uchar(bytes[i])));
        // Only one byte is consumed, so the bytes after a bad lead byte are tried afresh.
        start = ++i;
    }
    name += QString::fromUtf8(bytes.sliced(start));
    return name;
}

QByteArray encodeFileName(const QString &name)
{
    if (!hasEscapedBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscaped(name[i]))
            continue;
        // A lone low surrogate: a high one before it would make a pair.
        if (i > 0 && name[i - 1].isHighSurrogate())
            continue;
        bytes += QStringView(name).sliced(start, i - start).toUtf8();
        bytes += char(name[i].unicode() - EscapeBase);
        start = i + 1;
    }
    bytes += QStringView(name).sliced(start).toUtf8();
    return bytes;
}

bool hasEscapedBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        // The low half of a real pair can lie in the escape range: U+1F4FC is D83D DCFC.
        if (isEscaped(name[i]) && !(i > 0 && name[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

QString displayFileName(const QString &name)
{
    if (!hasEscapedBytes(name))
        return name;
    QString shown;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscaped(name[i]) && !(i > 0 && name[i - 1].isHighSurrogate()))
            shown += QStringLiteral("\\x") + QString::number(name[i].unicode() - EscapeBase, 16).toUpper();
        else
            shown += name[i];
    }
    return shown;
}

QString shellQuoted(const QString &name)
{
    // An empty name is quoted as '', since bare it would be no argument at all.
    bool plain = !name.isEmpty() && !name.startsWith(QLatin1Char('-'));
    bool printable = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/' || u == '.'
              || u == '_' || u == '-' || u == '+' || u == ',' || u == ':' || u == '=' || (u > 0x9f && !isEscaped(name[i]))))
            plain = false;
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f) || isEscaped(name[i]))
            printable = false;
    }
    if (plain)
        return name;
    if (printable) {
        QString quoted = name;
        // Nothing can be escaped inside single quotes, so the quote closes, an escaped one follows
        // and a new quote opens: a'b becomes 'a'\''b'.
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
    // Bash, zsh, ksh and busybox sh read $'...': every byte that is not a
    // printable character is written as \xHH.
    QString quoted = QStringLiteral("$'");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const char16_t u = c.unicode();
        if (isEscaped(c)) {
            quoted += QStringLiteral("\\x%1").arg(u - EscapeBase, 2, 16, QLatin1Char('0'));
        } else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f)) {
            // A control character above 0x7F takes two bytes: U+0085 is written \xc2\x85. Padding
            // to two digits keeps a following hex digit out of the escape.
            for (const char b : QString(c).toUtf8())
                quoted += QStringLiteral("\\x%1").arg(uchar(b), 2, 16, QLatin1Char('0'));
        } else if (u == '\'' || u == '\\') {
            quoted += QLatin1Char('\\') + c;
        } else {
            quoted += c;
        }
    }
    return quoted + QLatin1Char('\'');
}

} // namespace platform
