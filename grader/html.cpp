/*
 * Makes the escaped text and the page frame that HTML output is put together from. User text
 * passes through escape once: cells, expected and pageStart call it themselves, so their results
 * go into a page as they are, and escaping them again would show the entities as text. The page's
 * content belongs between pageStart, which leaves the body open, and pageEnd, which closes it.
 */
#include "html.h"

#include "text.h"

#include "cli/output.h"
#include "platform/codepage.h"

namespace grader::html {

// Control characters are made visible first, then markup is replaced in one pass, so an ampersand
// that a replacement brings in is not replaced again. The single quote is left alone; attributes
// that hold this text must use double quotes.
QString escape(const QString &text)
{
    const QString shown = cli::visible(text);
    QString out;
    out.reserve(shown.size());
    for (const QChar c : shown) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString cells(const QByteArray &codePage)
{
    if (codePage.isEmpty())
        return Text::tr("(blank)");
    return escape(platform::fromCodePage(codePage));
}

QByteArray pageStart(const QString &title)
{
    // Colours that still read in grey print: a pass is pale with a tick, a
    // failure dark with a cross and white text.
    static const char style[] = R"(
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; margin: 1.5em; color: #111; background: #fff; }
h1 { font-size: 1.5em; } h2 { font-size: 1.2em; margin-top: 2em; border-bottom: 1px solid #888; }
table { border-collapse: collapse; margin: 0.5em 0 1em; }
caption { text-align: left; font-weight: bold; padding: 0.2em 0; }
th, td { border: 1px solid #777; padding: 0.15em 0.4em; text-align: left; vertical-align: top; }
thead th { background: #e4e4e4; }
td.pass, td.fail { text-align: center; font-weight: bold; min-width: 1.2em; }
td.pass { background: #dcf0dc; color: #063; }
td.fail { background: #7a1010; color: #fff; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
.bar { display: inline-block; height: 0.8em; background: #555; vertical-align: middle; }
code, pre { font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; white-space: pre-wrap; word-break: break-all; }
.note { color: #444; }
.hidden { font-style: italic; }
@media print { a { color: inherit; text-decoration: none; } }
)";
    return "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escape(title).toUtf8()
        + "</title>\n<style>" + style + "</style>\n</head>\n<body>\n";
}

QByteArray pageEnd()
{
    return "</body>\n</html>\n";
}

QString expected(const Case &c)
{
    QString stop;
    switch (c.stop) {
    case StopCheck::Normal:
        // The text is written out here, while judge takes it from machine::haltedReason(); the two
        // must agree.
        stop = Text::tr("stops with \"%1\"").arg(QStringLiteral("normal sonlanma."));
        break;
    case StopCheck::Error:
        stop = Text::tr("stops with an error");
        break;
    case StopCheck::Exact:
        stop = Text::tr("stops with \"%1\"").arg(c.stopText);
        break;
    case StopCheck::Loop:
        stop = Text::tr("never stops");
        break;
    case StopCheck::None:
        break;
    }
    QString tape;
    // An expected empty tape is a real expectation and shows as blank, unlike a tape that is not
    // checked, which adds nothing.
    if (c.checkTape)
        tape = Text::tr("the tape %1").arg(platform::fromCodePage(c.tape).isEmpty() ? Text::tr("(blank)") : platform::fromCodePage(c.tape));
    if (!stop.isEmpty() && !tape.isEmpty())
        return escape(stop + QStringLiteral(", ") + tape);
    // At most one part is left here, so no comma is needed; a case that checks neither gives an
    // empty text.
    return escape(stop + tape);
}

} // namespace grader::html
