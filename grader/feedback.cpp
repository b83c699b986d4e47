#include "feedback.h"

#include "html.h"
#include "terminalreport.h"
#include "text.h"

#include "cli/checktext.h"
#include "diagram/history.h"
#include "diagram/historypicture.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cerrno>

namespace grader {

namespace {

// The history picture stays small enough for a page: at most this many
// rows (the first and the last of a long run), fewer for a run over many
// cells, so that it holds at most PictureCells cells; a run over more cells
// than PictureCells / MinPictureRows is not drawn. A run longer than
// PictureSteps is drawn up to there; a loop ends the run where it is
// proved.
constexpr int PictureRows = 300;
constexpr int MinPictureRows = 20;
constexpr qint64 PictureCells = 6'000;
constexpr quint64 PictureSteps = 1'000'000;

// A file name from a student number or a program's name: letters, digits,
// dots, dashes and underscores, the rest as underscores.
QString safeName(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-')
            || c == QLatin1Char('_');
        out += plain ? c : QLatin1Char('_');
    }
    while (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('-')))
        out[0] = QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// The SVG of the history of case `c`, without its XML declaration, or
// empty when it cannot be drawn.
QString historyPicture(const machine::LineSource &program, const Case &c, QStringList *caption)
{
    machine::RunSettings settings;
    settings.position = c.position;
    settings.inscription = c.inscription;
    settings.stepLimit = std::min<quint64>(c.steps, PictureSteps);
    settings.proveLoops = true;
    diagram::HistoryLimits limits;
    limits.maxRows = PictureRows;
    diagram::History h;
    try {
        h = diagram::recordHistory(program, settings, limits);
        const qint64 width = qint64(h.right) - h.left + 1;
        const qint64 rows = h.first.size() + h.last.size();
        if (width * rows > PictureCells) {
            if (width * MinPictureRows > PictureCells)
                return QString();
            limits.maxRows = int(PictureCells / width);
            h = diagram::recordHistory(program, settings, limits);
        }
    } catch (...) {
        return QString();
    }
    const diagram::HistoryLayout layout = diagram::historyLayout(h);
    if (!diagram::pictureTooLarge(h, layout, true).isEmpty())
        return QString();
    QString svg = QString::fromUtf8(diagram::historySvg(h, layout));
    const qsizetype start = svg.indexOf(QStringLiteral("<svg"));
    if (start < 0)
        return QString();
    *caption = diagram::historyCaption(h, layout);
    return svg.mid(start);
}

} // namespace

QString hiddenFailure(const Case &c, const CaseResult &r)
{
    const Outcome &o = r.outcome;
    if (o.stepLimit)
        return Text::tr("the program did not stop within the case's step limit");
    bool stopOk = true;
    switch (c.stop) {
    case StopCheck::None:
        break;
    case StopCheck::Normal:
        stopOk = o.stop == QLatin1String("normal sonlanma.") && !o.loop;
        break;
    case StopCheck::Error:
        stopOk = isErrorStop(o) && !o.loop;
        break;
    case StopCheck::Exact:
        stopOk = o.stops.contains(c.stopText);
        break;
    case StopCheck::Loop:
        stopOk = o.loop.has_value();
        break;
    }
    if (!stopOk)
        return o.loop ? Text::tr("the program runs in a loop and never stops") : Text::tr("the program stopped otherwise than expected");
    return Text::tr("the program stopped as expected, but the tape is not the one expected");
}

QStringList FeedbackReport::fileNames(const GradingRun &run)
{
    QStringList names;
    QSet<QString> taken;
    for (const Submission &row : run.rows) {
        const QString base = row.student ? safeName(row.student->number) : safeName(QFileInfo(row.path).completeBaseName());
        QString name = base + QStringLiteral(".html");
        for (int k = 2; taken.contains(name.toLower()); ++k)
            name = base + QStringLiteral("-%1.html").arg(k);
        taken.insert(name.toLower());
        names << name;
    }
    return names;
}

void FeedbackReport::begin(const GradingRun &run)
{
    if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isDir())
        throw WriteError(m_folder, errno ? errno : ENOTDIR);
    m_names = fileNames(run);
}

namespace {

// The file, the points, and what the program check finds.
QString summaryText(const GradingRun &run, const ProgramResult &r)
{
    const QChar comma = QLatin1Char(',');
    QString s;
    if (!r.program.path.isEmpty())
        s += QStringLiteral("<p>%1 <code>%2</code></p>\n").arg(html::escape(Text::tr("File:")), html::escape(r.program.path));
    s += QStringLiteral("<p><strong>%1 %2/%3 (%%4)</strong></p>\n")
             .arg(html::escape(Text::tr("Points:")), pointsText(r.points, comma), pointsText(run.total, comma),
                  percentText(r.points, run.total, comma));
    if (!r.program.problem.isEmpty())
        s += QStringLiteral("<p>%1 %2</p>\n").arg(html::escape(Text::tr("Every case fails:")), html::escape(r.program.problem));
    if (!r.findings.isEmpty()) {
        s += QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n<ul>\n")
                 .arg(html::escape(Text::tr("What the program check finds")),
                      html::escape(Text::tr("The same as varnok-run --check says; the cause of a failure is often here.")));
        for (const machine::Finding &f : r.findings)
            s += QStringLiteral("<li>%1 %2, %3: %4</li>\n")
                     .arg(html::escape(Text::tr("Line")))
                     .arg(f.line)
                     .arg(html::escape(cli::severityText(f)), html::escape(cli::findingText(f)));
        s += QStringLiteral("</ul>\n");
    }
    return s;
}

// The failed cases, each with its inscription, what was expected, what
// happened and the command that repeats it; a hidden case only by its
// number and the kind of its failure. `pictured` is set to the first case
// shown in full, and `pictureCase` to it as shown.
QString failedCasesText(const GradingRun &run, const ProgramResult &r, int *pictured, Case *pictureCase)
{
    QString failed;
    for (qsizetype i = 0; i < r.cases.size(); ++i) {
        const CaseResult &c = r.cases[i];
        if (c.verdict == Verdict::Pass)
            continue;
        const Case &k = run.cases[i];
        if (k.hidden) {
            failed += QStringLiteral("<li><strong>%1</strong> %2</li>\n")
                          .arg(html::escape(Text::tr("Case %1, a hidden case:").arg(i + 1)), html::escape(hiddenFailure(k, c)));
            continue;
        }
        if (*pictured < 0)
            *pictured = int(i);
        // A generated case made smaller is shown as the smaller word, which
        // fails in the same way; its expectation is the reference's.
        Case shown = k;
        QString reason = c.reason;
        QString expectation = html::expected(k);
        if (c.shrunk) {
            shown.inscription = c.shrunk->inscription;
            reason = c.shrunk->reason;
            expectation = html::escape(Text::tr("as the reference program ends"));
        }
        if (int(i) == *pictured)
            *pictureCase = shown;
        failed += QStringLiteral("<li><strong>%1</strong>\n<ul><li>%2 %3%4</li>\n<li>%5 %6</li>\n<li>%7 %8</li>\n"
                                 "<li>%9 <code>%10</code></li></ul></li>\n")
                      .arg(html::escape(Text::tr("Case %1 (%2):").arg(i + 1).arg(k.name)), html::escape(Text::tr("Inscription:")),
                           html::cells(shown.inscription),
                           k.position != 0 ? html::escape(Text::tr(", from position %1").arg(k.position)) : QString(),
                           html::escape(Text::tr("Expected:")), expectation, html::escape(Text::tr("What happened:")),
                           html::escape(reason), html::escape(Text::tr("Repeat it with:")))
                      .arg(html::escape(repeatCommand(shown, c, r.program.path)));
    }
    return failed;
}

// The shortest failing word, when one is known.
QString counterexampleText(const ProgramResult &r)
{
    QString s;
    if (r.counterexample) {
        const Counterexample &x = *r.counterexample;
        s += QStringLiteral("<h2>%1</h2>\n<p>%2 %3</p>\n<p>%4 <code>%5</code></p>\n")
                 .arg(html::escape(Text::tr("The shortest failing word")),
                      x.inscription.isEmpty() ? html::escape(Text::tr("the empty word")) : QStringLiteral("<code>%1</code>").arg(html::cells(x.inscription)),
                      html::escape(x.reason), html::escape(Text::tr("Repeat it with:")), html::escape(repeatCommand(x, r.program.path)));
    }

    return s;
}

// The picture of the run of case `pictured`, with its caption in words.
QString pictureText(const ProgramResult &r, int pictured, const Case &pictureCase)
{
    QString s;
    if (pictured >= 0 && r.program.lines) {
        QStringList caption;
        const QString svg = historyPicture(*r.program.lines, pictureCase, &caption);
        s += QStringLiteral("<h2>%1</h2>\n").arg(html::escape(Text::tr("The run of case %1, step by step").arg(pictured + 1)));
        if (svg.isEmpty()) {
            s += QStringLiteral("<p>%1</p>\n").arg(html::escape(Text::tr("The run is too large to draw.")));
        } else {
            // The picture holds its own caption: the stops, the last state
            // and the key of the colours; the figure's text says it again
            // for a reader that does not see the picture.
            s += QStringLiteral("<figure>\n") + svg + QStringLiteral("\n<figcaption class=\"note\">")
                + html::escape(caption.join(QLatin1Char(' '))) + QStringLiteral("</figcaption>\n</figure>\n");
        }
    }
    return s;
}

} // namespace

QByteArray FeedbackReport::render(const GradingRun &run, const ProgramResult &r) const
{
    const QString label = rowLabel(run, r);
    QByteArray page = html::pageStart(Text::tr("Feedback: %1").arg(label));
    QString s = QStringLiteral("<h1>%1</h1>\n").arg(html::escape(Text::tr("Feedback: %1").arg(label)));
    s += summaryText(run, r);
    int pictured = -1;
    Case pictureCase;
    const QString failed = failedCasesText(run, r, &pictured, &pictureCase);
    if (!failed.isEmpty())
        s += QStringLiteral("<h2>%1</h2>\n<ol>\n").arg(html::escape(Text::tr("Failed cases"))) + failed + QStringLiteral("</ol>\n");
    else if (r.program.problem.isEmpty())
        s += QStringLiteral("<p>%1</p>\n").arg(html::escape(Text::tr("Every case passed.")));
    s += counterexampleText(r);
    s += pictureText(r, pictured, pictureCase);
    page += s.toUtf8() + html::pageEnd();
    return page;
}

void FeedbackReport::write(const GradingRun &, const ProgramResult &r, const QByteArray &text)
{
    m_pages.add(m_folder + QLatin1Char('/') + m_names[r.index], text);
}

void FeedbackReport::end(const GradingRun &)
{
    m_pages.finish();
}

} // namespace grader
