#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {
constexpr const char *kCodePage = "windows-1254";
}

QByteArray toCodePage(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder(text);
    if (!encoder.hasError())
        return bytes;
    // Some character has no place in the code page. The converter marks it
    // with a control byte that could also stand for itself, so encode code
    // point by code point and put "?" for each one that fails.
    bytes.clear();
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        QStringEncoder one(kCodePage);
        const QByteArray b = one(QStringView(text).mid(i, len));
        if (one.hasError() || b.size() != 1)
            bytes.append('?');
        else
            bytes.append(b);
        i += len;
    }
    return bytes;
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

} // namespace platform
