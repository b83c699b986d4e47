// Integer conversions and LineState on arbitrary bytes, checked against a
// reference reading built on std::from_chars and against the QString form;
// and what a field holds of arbitrary UTF-16 text (the bytes read as such)
// is what the code page gives back.

#include "machine/ruleline.h"
#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include "platform/conversions.h"
#include "platform/errors.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

std::optional<qint32> reference(std::string_view s)
{
    size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    s.remove_prefix(i);
    int base = 10;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    } else if (s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    // from_chars takes no sign of its own here: a second sign must fail.
    if (s.empty() || s[0] == '-' || s[0] == '+')
        return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return qint32(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto got = platform::tryStrToInt(text);
    if (got != reference(text))
        std::abort();
    // The editor's form must agree with the byte form on the same text.
    const QString decoded = platform::fromCodePage(reinterpret_cast<const char *>(data), qsizetype(size));
    if (platform::tryStrToInt(decoded) != got)
        std::abort();
    try {
        if (platform::strToInt(text) != *got)
            std::abort();
    } catch (const platform::EConvertError &) {
        if (got)
            std::abort();
    }
    const int state = machine::LineState(text);
    const auto first3 = platform::tryStrToInt(text.substr(0, 3));
    if (state != (first3 ? *first3 : -1))
        std::abort();
    (void)machine::isHaltingWord(machine::nextStateField(text));

    const QString utf16(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const QString held = platform::codePageText(utf16);
    if (!platform::fitsCodePage(held) || platform::codePageText(held) != held
        || platform::fromCodePage(platform::toCodePage(held)) != held
        || platform::toCodePage(held) != platform::toCodePage(utf16)
        || platform::fitsCodePage(utf16) != (held == utf16))
        std::abort();
    // The code page's tables give what the converter gives.
    QStringEncoder encoder("windows-1254");
    if (platform::toCodePage(utf16) != encoder(held)
        || decoded != QStringDecoder("windows-1254")(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        std::abort();
    return 0;
}
