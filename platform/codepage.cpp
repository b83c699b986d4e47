#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <bitset>
#include <memory>

namespace platform {

namespace {
constexpr const char *kCodePage = "windows-1254";
}

namespace {

// The characters of the code page: those that one of its bytes stands for
// and that turn back into that byte.
const std::bitset<0x10000> &codePageCharacters()
{
    static const std::unique_ptr<const std::bitset<0x10000>> held = [] {
        auto set = std::make_unique<std::bitset<0x10000>>();
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = QStringDecoder(kCodePage)(QByteArray(&byte, 1));
            if (decoded.size() != 1 || decoded[0] == QChar::ReplacementCharacter)
                continue;
            QStringEncoder encoder(kCodePage);
            const QByteArray back = encoder(decoded);
            if (!encoder.hasError() && back.size() == 1 && back[0] == byte)
                set->set(decoded[0].unicode());
        }
        return std::unique_ptr<const std::bitset<0x10000>>(std::move(set));
    }();
    return *held;
}

} // namespace

bool fitsCodePage(const QString &text)
{
    const std::bitset<0x10000> &held = codePageCharacters();
    for (QChar c : text) {
        if (!held.test(c.unicode()))
            return false;
    }
    return true;
}

QString codePageText(const QString &text)
{
    if (fitsCodePage(text))
        return text;
    const std::bitset<0x10000> &held = codePageCharacters();
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (held.test(c.unicode())) {
            result.append(c);
            continue;
        }
        result.append(u'?');
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return result;
}

// The converter would mark a character the code page lacks with a control
// byte that could also stand for itself, and would keep a high surrogate at
// the end back, waiting for its other half: each such character is "?"
// before the text is encoded, so that every character left is one byte.
QByteArray toCodePage(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    return encoder(codePageText(text));
}

QString fromCodePage(const QByteArray &bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder(bytes);
}

QString fromCodePage(const char *data, qsizetype size)
{
    return fromCodePage(QByteArray::fromRawData(data, size));
}

int utf8SequenceAt(std::string_view text, size_t i)
{
    auto at = [&](size_t k) { return k < text.size() ? quint8(text[k]) : quint8(0); };
    auto cont = [&](size_t k, quint8 lo = 0x80, quint8 hi = 0xBF) { return at(k) >= lo && at(k) <= hi; };
    const quint8 b = at(i);
    if (b >= 0xC2 && b <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (b == 0xE0)
        return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    if (b == 0xED)
        return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (b == 0xF0)
        return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b == 0xF4)
        return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
}

} // namespace platform
