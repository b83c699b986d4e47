#pragma once
// Text to integer and back, with the rules the program's fields and rule lines
// rely on: leading spaces (not tabs) are skipped, then one "+" or "-", or
// instead of a sign a "$" before hexadecimal digits; anything else fails,
// trailing blanks and an empty text included, and so does a value outside
// signed 32 bits.

#include <QString>
#include <optional>
#include <string_view>

namespace platform {

// Without an exception: no value when the text is not an integer.
std::optional<qint32> tryStrToInt(std::string_view text);
std::optional<qint32> tryStrToInt(const QString &text);

// With an exception: throw EConvertError("'TEXT' is not a valid integer value").
// The byte form decodes the text from the Turkish code page for the message.
qint32 strToInt(std::string_view text);
qint32 strToInt(const QString &text);

QString intToStr(qint64 value);

QString notAnIntegerMessage(const QString &text);

} // namespace platform
