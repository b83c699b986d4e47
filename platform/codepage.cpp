#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <bitset>
#include <memory>

namespace platform {

namespace {
constexpr const char *kCodePage = "windows-1254";
}

namespace {

// The code page in tables, built once from the converter: every byte's
// characters, and for each character of the code page (one that a byte
// stands for and that turns back into that byte) its byte. A conversion is
// then a look-up per character, with no converter and no lock.
struct Tables {
    QString decoded[256];
    bool single = true; // every byte stands for exactly one UTF-16 unit
    char16_t unit[256] = {};
    std::bitset<0x10000> held;
    std::array<quint8, 0x10000> byteOf{};
};

const Tables &tables()
{
    static const std::unique_ptr<const Tables> built = [] {
        auto t = std::make_unique<Tables>();
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = QStringDecoder(kCodePage)(QByteArray(&byte, 1));
            t->decoded[b] = decoded;
            if (decoded.size() == 1)
                t->unit[b] = decoded[0].unicode();
            else
                t->single = false;
            if (decoded.size() != 1 || decoded[0] == QChar::ReplacementCharacter)
                continue;
            QStringEncoder encoder(kCodePage);
            const QByteArray back = encoder(decoded);
            if (!encoder.hasError() && back.size() == 1 && back[0] == byte) {
                t->held.set(decoded[0].unicode());
                t->byteOf[decoded[0].unicode()] = quint8(b);
            }
        }
        return std::unique_ptr<const Tables>(std::move(t));
    }();
    return *built;
}

const std::bitset<0x10000> &codePageCharacters()
{
    return tables().held;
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

// Each character the code page lacks is "?" (a character outside the Basic
// Multilingual Plane, a surrogate pair, counting as one), every other one
// its byte: what the converter gives for the text after codePageText.
QByteArray toCodePage(const QString &text)
{
    const Tables &t = tables();
    QByteArray result(text.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (t.held.test(c.unicode())) {
            result[n++] = char(t.byteOf[c.unicode()]);
            continue;
        }
        result[n++] = '?';
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    result.truncate(n);
    return result;
}

QString fromCodePage(const QByteArray &bytes)
{
    return fromCodePage(bytes.constData(), bytes.size());
}

QString fromCodePage(const char *data, qsizetype size)
{
    const Tables &t = tables();
    if (!t.single) {
        QString result;
        for (qsizetype i = 0; i < size; ++i)
            result += t.decoded[quint8(data[i])];
        return result;
    }
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(t.unit[quint8(data[i])]);
    return result;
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
