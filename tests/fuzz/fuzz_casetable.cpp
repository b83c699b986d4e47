// The case table parser (varnok-grade's and varnok-graph's) on any bytes: it never crashes, every
// message names a line of the text, and every case it keeps lies inside the
// machine's limits.

#include "cli/casetable.h"

#include "machine/machine.h"

#include <QByteArray>
#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const cli::CaseTable table = cli::parseCaseTable(bytes, QStringLiteral("t"));
    if ((table.encoding == cli::Encoding::Utf8) != cli::isUtf8(bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes))
        std::abort();
    // Lines end at CR, LF or CR LF; a message's line number is one of them.
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    static const QRegularExpression message(QStringLiteral("^t:([0-9]+): \\S"));
    for (const QString &e : table.errors) {
        const QRegularExpressionMatch m = message.match(e);
        if (!m.hasMatch() || m.captured(1).toLongLong() < 1 || m.captured(1).toLongLong() > lines)
            std::abort();
    }
    for (const cli::Case &c : table.cases) {
        if (c.position < 0 || c.position >= machine::TapeSize || c.steps == 0 || c.points < 0 || c.name.isEmpty())
            std::abort();
        if (!c.tape.isEmpty() && (c.tape.front() == machine::Blank || c.tape.back() == machine::Blank))
            std::abort();
        if (c.stop == cli::StopCheck::Exact && !cli::isStopText(c.stopText))
            std::abort();
    }
    return 0;
}
