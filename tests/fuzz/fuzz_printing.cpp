// The line printer's text layout on the recording fake device, with arbitrary
// text, tab sizes, widths, margins and column formats. Besides not crashing
// or hanging, a wrapped plain line must print every one of its non-blank
// characters, in order, across its pieces.
//
// Input: 8 bytes of settings, then text split at "\n" into: the lines to
// print, and after a line "|" the table format, header and footer.

#include "support/fakedevice.h"
#include "printing/lineprnt.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

using namespace printing;

namespace {

QString nonBlank(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (c.unicode() >= 33)
            out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8 || size > 4096)
        return 0;
    FakeDevice *device = installFakePrinter();
    // Some characters much wider than others, one wider than any body.
    device->wideChars.insert(QLatin1Char('W'), 90 * (1 + data[7] % 4));
    device->wideChars.insert(QLatin1Char('X'), 100000);
    {
        TLinePrinter lp;
        lp.setTabSize(data[0] % 17);
        lp.setWordWrap(data[1] & 1);
        lp.setAlignment(TAlignment((data[1] >> 1) % 3));
        lp.setLineSpacing(TLineSpacing((data[1] >> 3) % 4));
        lp.setPageBorders(TPageBorders(int(data[1] >> 5)));
        lp.setMeasureUnit((data[2] & 1) ? muMillimeters : muInches);
        const float scale = (data[2] & 1) ? 25.4f : 1.0f;
        lp.setMarginLeft(float(data[3]) / 32.0f * scale);
        lp.setMarginRight(float(data[4]) / 32.0f * scale);
        lp.setMarginTop(float(data[5]) / 16.0f * scale);
        lp.setMarginBottom(float(data[6]) / 16.0f * scale);
        lp.setDefaultColWidth(float(data[7] % 8) / 4.0f * scale);
        // Mostly small offsets around the body, now and then a huge one.
        const float offset = float(int(data[2] >> 2) - 32) / 32.0f;
        lp.setBorderOffset((data[2] & 2) ? offset * 1e9f : offset);
        lp.setTitle(QStringLiteral("{$PAGE} job"));

        const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data) + 8, qsizetype(size - 8));
        QStringList parts = text.split(QLatin1Char('\n'));
        const qsizetype bar = parts.indexOf(QStringLiteral("|"));
        QStringList lines = bar < 0 ? parts : parts.mid(0, bar);
        const QStringList extra = bar < 0 ? QStringList() : parts.mid(bar + 1);
        if (extra.size() > 0)
            lp.setTableFormat(extra[0]);
        if (extra.size() > 1)
            lp.setHeader(extra[1]);
        if (extra.size() > 2)
            lp.setFooter(extra[2]);
        lp.setHeaderFormat(lp.tableFormat());
        lp.setFooterFormat(lp.tableFormat());

        (void)printing::expandTabs(text, int(data[0] % 17));
        (void)printing::cutAtLastBlank(text);
        (void)printing::splitColumns(text);

        try {
            lp.beginDoc();
            for (const QString &line : lines) {
                const qsizetype before = device->ops.size();
                lp.writeLine(line);
                if (lp.wordWrap()) {
                    QString printed;
                    for (qsizetype i = before; i < device->ops.size(); ++i)
                        if (device->ops[i].kind == FakeOp::Text && device->ops[i].at.y() >= 0)
                            printed += device->ops[i].text;
                    // Header and footer cells are drawn too; they come from the
                    // table format, so only check when there are none.
                    if (lp.header().isEmpty() && lp.footer().isEmpty() &&
                        nonBlank(printed) != nonBlank(printing::expandTabs(line, lp.tabSize())))
                        std::abort();
                }
                if (device->page > 100000)
                    std::abort();
            }
            if (!lp.tableFormat().isEmpty())
                for (const QString &line : lines)
                    lp.writeTableLine(line);
            lp.endDoc();
        } catch (const ELinePrinter &) {
        }
    }
    removeFakePrinter();
    return 0;
}
