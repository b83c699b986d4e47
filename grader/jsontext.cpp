/*
 * Builds JSON text by appending bytes to a buffer the caller owns, with no JSON tree in between.
 * appendCaseJson writes one graded case and sends each value to the helper for its kind: signed
 * numbers, large counts, Unicode strings or code-page bytes. String escaping rests on
 * appendJsonString, which also fills the table used for code-page bytes. Values the fast paths
 * can't reproduce go through qtText, so the output stays the same as Qt's own.
 */
#include "jsontext.h"

#include "platform/codepage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <array>

namespace grader {

namespace {

// What QJsonDocument writes for `v` on its own, for the rare values the fast
// paths below leave to it.
QByteArray qtText(const QJsonValue &v)
{
    // A QJsonDocument holds an array or an object at its top, so a lone value goes in as [v] and
    // the two brackets are cut off.
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

void appendNumber(QByteArray &out, qint64 n)
{
    // Room for the longest value: 19 digits and a sign.
    char digits[24];
    char *end = digits + sizeof digits;
    char *p = end;
    const bool negative = n < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and negating it
    // signed would overflow.
    quint64 u = negative ? quint64(0) - quint64(n) : quint64(n);
    // Digits come out last first, so they fill the buffer from its end; the body runs once even
    // for 0, which gives "0".
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

// A count kept as a double in the JSON value: exact, and written as an
// integer, below 2^53; beyond, as QJsonDocument writes the double.
void appendCount(QByteArray &out, quint64 n)
{
    if (n < (quint64(1) << 53))
        appendNumber(out, qint64(n));
    else
        out += qtText(QJsonValue(double(n)));
}

// The cells' bytes (the Turkish code page) as a JSON string, each byte's
// character escaped as appendJsonString escapes it: a byte stands for one
// character, so the string is the bytes' texts one after another.
void appendJsonBytes(QByteArray &out, const QByteArray &bytes)
{
    // Built on the first call and kept, so later calls only look bytes up. Each entry is the
    // escaped text without its quotes.
    static const std::array<QByteArray, 256> texts = [] {
        std::array<QByteArray, 256> t;
        for (int b = 0; b < 256; ++b) {
            QByteArray quoted;
            appendJsonString(quoted, platform::fromCodePage(QByteArray(1, char(b))));
            t[size_t(b)] = quoted.mid(1, quoted.size() - 2);
        }
        return t;
    }();
    out += '"';
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
        const QByteArray &text = texts[quint8(c)];
        if (text.size() == 1)
            out += text[0];
        else
            out += text;
    }
    out += '"';
}

// The key is not escaped, so it must hold no quote, backslash or control character.
void appendKey(QByteArray &out, const char *key)
{
    out += '"';
    out += key;
    out += "\":";
}

} // namespace

void appendJsonString(QByteArray &out, const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Where this string begins, so that the surrogate branch can take back just its own output.
    const qsizetype start = out.size();
    out += '"';
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                out += char(u);
                continue;
            }
            out += '\\';
            switch (u) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default: {
                const char escape[] = {'u', '0', '0', hex[u >> 4], hex[u & 0xf]};
                out.append(escape, sizeof escape);
            }
            }
        } else if (u < 0x800) {
            // Two UTF-8 bytes: U+0131 gives c4 b1.
            const char utf8[] = {char(0xc0 | (u >> 6)), char(0x80 | (u & 0x3f))};
            out.append(utf8, sizeof utf8);
        } else if (QChar::isSurrogate(u)) {
            // A pair, or a lone half: as QJsonDocument writes the whole
            // string, which is rare enough.
            out.truncate(start);
            // qtText brings its own quotes, hence the truncation above and the return before the
            // closing quote.
            out += qtText(QJsonValue(text));
            return;
        } else {
            // Three UTF-8 bytes: U+20AC gives e2 82 ac.
            const char utf8[] = {char(0xe0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3f)), char(0x80 | (u & 0x3f))};
            out.append(utf8, sizeof utf8);
        }
    }
    out += '"';
}

void appendCaseJson(QByteArray &out, const Case &k, const CaseResult &c)
{
    const Outcome &o = c.outcome;
    out += '{';
    // The keys are placed by hand in sorted order, here and in the nested objects ("length" before
    // "start"); a new key has to go in at its sorted place.
    appendKey(out, "loop");
    if (o.loop) {
        out += "{\"length\":";
        appendCount(out, o.loop->length);
        out += ",\"start\":";
        appendCount(out, o.loop->start);
        out += '}';
    } else {
        out += "null";
    }
    out += ',';
    appendKey(out, "name");
    appendJsonString(out, k.name);
    out += ',';
    appendKey(out, "position");
    appendNumber(out, o.position);
    out += ',';
    appendKey(out, "reason");
    // An empty reason becomes null, unlike the shrunk case's reason and "stop", which stay strings
    // even when empty.
    if (c.reason.isEmpty())
        out += "null";
    else
        appendJsonString(out, c.reason);
    out += ',';
    appendKey(out, "shrunk");
    if (c.shrunk) {
        out += "{\"inscription\":";
        appendJsonBytes(out, c.shrunk->inscription);
        out += ",\"reason\":";
        appendJsonString(out, c.shrunk->reason);
        out += '}';
    } else {
        out += "null";
    }
    out += ',';
    appendKey(out, "state");
    appendNumber(out, o.state);
    out += ',';
    appendKey(out, "step_limit");
    out += o.stepLimit ? "true" : "false";
    out += ',';
    appendKey(out, "steps");
    appendCount(out, o.steps);
    out += ',';
    appendKey(out, "stop");
    appendJsonString(out, o.stop);
    out += ',';
    appendKey(out, "stops");
    out += '[';
    for (qsizetype i = 0; i < o.stops.size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, o.stops[i]);
    }
    out += ']';
    out += ',';
    appendKey(out, "tape");
    // The tape is kept as code-page bytes, not as a QString, so it goes through the byte table.
    appendJsonBytes(out, o.tape);
    out += ',';
    appendKey(out, "tape_start");
    appendNumber(out, o.tapeStart);
    out += ',';
    appendKey(out, "verdict");
    out += c.verdict == Verdict::Pass ? "\"pass\"" : "\"fail\"";
    out += '}';
}

} // namespace grader
