/*
 * Collects a class's results and writes them as a single HTML page. render packs a program's
 * verdicts, table row and section into one byte string without touching the report's state; write
 * unpacks it and adds to the counters, rows and sections. begin must come before the first write,
 * because it sizes the counters, and setCopies before end, which puts the page together. Nothing
 * goes to the file until end.
 */
#include "htmlreport.h"

#include "html.h"
#include "terminalreport.h"
#include "text.h"

#include "cli/checktext.h"
#include "platform/codepage.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

namespace grader {

namespace {

// Index 0 gives "p1". The row's link and the section's id both come from here, so they cannot
// drift apart.
QString anchor(int index)
{
    return QStringLiteral("p%1").arg(index + 1);
}

// Expects text that is already escaped; it escapes nothing itself.
QByteArray element(const char *tag, const QString &escapedText)
{
    return QByteArray("<") + tag + '>' + escapedText.toUtf8() + "</" + tag + ">\n";
}

} // namespace

void HtmlReport::begin(const GradingRun &run)
{
    // One counter for each case. write stops at this size, so without begin no pass would be
    // counted.
    m_passes.assign(size_t(run.cases.size()), 0);
}

namespace {

// The table of a program's failed cases: each with its inscription, what
// was expected, what happened and the command that repeats it; a random
// case as the smaller word that fails alike. Empty when none failed.
QString failedCasesTable(const GradingRun &run, const ProgramResult &r)
{
    QString failed;
    // Walks the results, not the run's cases: a program that never ran gets no table, and its
    // section names the problem instead. There must not be more results than cases.
    for (qsizetype i = 0; i < r.cases.size(); ++i) {
        const CaseResult &c = r.cases[i];
        if (c.verdict == Verdict::Pass)
            continue;
        // A copy, so that putting in the smaller word leaves the run's own case alone for the
        // other programs.
        Case k = run.cases[i];
        QString reason = c.reason;
        if (c.shrunk) {
            // Shown as the smaller word that fails in the same way.
            k.inscription = c.shrunk->inscription;
            reason = c.shrunk->reason;
        }
        // The number goes in first and all texts in one call, so a "%2" inside a name or a reason
        // is not taken for a placeholder. Hidden cases are shown in full here and only marked. For
        // a shrunk case the stored stop and tape belong to the original word, so the expectation
        // is given in general words.
        failed += QStringLiteral("<tr><th scope=\"row\">%1. %2%3</th><td>%4</td><td>%5</td><td>%6</td><td><code>%7</code></td></tr>\n")
                      .arg(i + 1)
                      .arg(html::escape(k.name),
                           k.hidden ? QStringLiteral(" <span class=\"hidden\">(%1)</span>").arg(html::escape(Text::tr("hidden"))) : QString(),
                           html::cells(k.inscription) + (k.position != 0 ? html::escape(Text::tr(", from position %1").arg(k.position)) : QString()),
                           c.shrunk ? html::escape(Text::tr("as the reference program ends")) : html::expected(k),
                           html::escape(reason), html::escape(repeatCommand(k, c, r.program.path)));
    }
    if (failed.isEmpty())
        return QString();
    // The rows are joined with +, outside the arg call, so percent signs in them stay as they are.
    return QStringLiteral("<table>\n<caption>%1</caption>\n<thead><tr><th scope=\"col\">%2</th><th scope=\"col\">%3</th>"
                            "<th scope=\"col\">%4</th><th scope=\"col\">%5</th><th scope=\"col\">%6</th></tr></thead>\n<tbody>\n")
                 .arg(html::escape(Text::tr("Failed cases")), html::escape(Text::tr("Case")), html::escape(Text::tr("Inscription")),
                      html::escape(Text::tr("Expected")), html::escape(Text::tr("What happened")),
                      html::escape(Text::tr("The command that repeats it")))
            + failed + QStringLiteral("</tbody>\n</table>\n");
}

} // namespace

// Returns the verdict digits, a line break, the row, a form feed and the section. write finds the
// parts by these two marks: the verdicts are digits alone, and escape shows control characters in
// caret notation, so no label can bring a form feed into the row.
QByteArray HtmlReport::render(const GradingRun &run, const ProgramResult &r) const
{
    const QChar comma = QLatin1Char(',');
    const QString label = rowLabel(run, r);
    QByteArray verdicts;
    QString row = QStringLiteral("<tr><th scope=\"row\"><a href=\"#%1\">%2</a></th>").arg(anchor(r.index), html::escape(label));
    for (qsizetype i = 0; i < run.cases.size(); ++i) {
        const bool passed = i < r.cases.size() && r.cases[i].verdict == Verdict::Pass;
        // One digit for each case in table order, from which write counts the passes; a missing
        // result is a 0.
        verdicts += passed ? '1' : '0';
        row += passed ? QStringLiteral("<td class=\"pass\">\u2713</td>") : QStringLiteral("<td class=\"fail\">\u2717</td>");
    }
    row += QStringLiteral("<td class=\"number\">%1/%2</td><td class=\"number\">%3</td></tr>\n")
               .arg(pointsText(r.points, comma), pointsText(run.total, comma), percentText(r.points, run.total, comma));

    // The student's section.
    QString s = QStringLiteral("<section id=\"%1\">\n<h2>%2</h2>\n").arg(anchor(r.index), html::escape(label));
    // The path is left out when it is the label already, or when there is no file.
    if (!r.program.path.isEmpty() && r.program.path != label)
        s += QStringLiteral("<p>%1 <code>%2</code></p>\n").arg(html::escape(Text::tr("File:")), html::escape(r.program.path));
    // arg replaces "%4" and leaves the percent sign before it, so 75 shows as "(%75)", the way
    // Turkish writes it.
    s += QStringLiteral("<p>%1 %2/%3 (%%4)</p>\n")
             .arg(html::escape(Text::tr("Points:")), pointsText(r.points, comma), pointsText(run.total, comma),
                  percentText(r.points, run.total, comma));
    if (!r.program.problem.isEmpty())
        s += QStringLiteral("<p><strong>%1</strong> %2</p>\n").arg(html::escape(Text::tr("Every case fails:")), html::escape(r.program.problem));
    if (!r.findings.isEmpty()) {
        s += QStringLiteral("<h3>%1</h3>\n<ul>\n").arg(html::escape(Text::tr("What the program check finds")));
        for (const machine::Finding &f : r.findings)
            s += QStringLiteral("<li>%1 %2, %3: %4</li>\n")
                     .arg(html::escape(Text::tr("Line")))
                     .arg(f.line)
                     .arg(html::escape(cli::severityText(f)), html::escape(cli::findingText(f)));
        s += QStringLiteral("</ul>\n");
    }
    s += failedCasesTable(run, r);
    s += QStringLiteral("</section>\n");
    // The verdicts, the row and the section, apart.
    return verdicts + '\n' + row.toUtf8() + '\f' + s.toUtf8();
}

// Undoes the packing of render. The shared totals change here, so calls must not overlap.
void HtmlReport::write(const GradingRun &run, const ProgramResult &r, const QByteArray &text)
{
    ++m_programs;
    if (r.allPassed(run))
        ++m_allPassed;
    // With verdicts "101" the line break is at 3. A row of 50 bytes then starts at 4, the form
    // feed is at 54 and the section starts at 55.
    const qsizetype lineEnd = text.indexOf('\n');
    const qsizetype rowEnd = text.indexOf('\f', lineEnd);
    for (qsizetype i = 0; i < lineEnd && i < qsizetype(m_passes.size()); ++i)
        m_passes[size_t(i)] += text[i] == '1' ? 1 : 0;
    m_rows += text.mid(lineEnd + 1, rowEnd - lineEnd - 1);
    m_sections += text.mid(rowEnd + 1);
}

// Groups and pairs hold indices into `programs`, so both arguments must come from the same list. A
// kind of copy without entries gets no heading, and with none at all the stored text stays empty,
// which makes end drop the whole part.
void HtmlReport::setCopies(const QList<Fingerprint> &programs, const Copies &copies)
{
    QString s;
    // Escapes each label, so the joined names go into the list items unchanged.
    auto names = [&](const QList<int> &group) {
        QStringList n;
        for (const int i : group)
            n << html::escape(programs[i].label);
        return n.join(QStringLiteral(", "));
    };
    if (!copies.sameMachine.isEmpty()) {
        s += QStringLiteral("<h3>%1</h3>\n<ul>\n").arg(html::escape(Text::tr("The same machine (states renumbered, rules reordered, comments dropped):")));
        for (const QList<int> &g : copies.sameMachine)
            s += QStringLiteral("<li>%1</li>\n").arg(names(g));
        s += QStringLiteral("</ul>\n");
    }
    if (!copies.near.isEmpty()) {
        s += QStringLiteral("<h3>%1</h3>\n<ul>\n")
                 .arg(html::escape(Text::tr("Nearly the same machine (at most %1 rules differ, counted after the renumbering):").arg(NearRules)));
        const QString one = Text::tr("%1 and %2: 1 rule differs");
        const QString more = Text::tr("%1 and %2: %3 rules differ");
        // Here the labels are filled in raw and the finished sentence is escaped once.
        for (const NearPair &p : copies.near)
            s += QStringLiteral("<li>") + html::escape(p.distance == 1 ? one.arg(programs[p.first].label, programs[p.second].label)
                                                                          : more.arg(programs[p.first].label, programs[p.second].label,
                                                                                     QString::number(p.distance)))
                + QStringLiteral("</li>\n");
        s += QStringLiteral("</ul>\n");
    }
    if (!copies.sameBytes.isEmpty()) {
        s += QStringLiteral("<h3>%1</h3>\n<ul>\n").arg(html::escape(Text::tr("Files with the same bytes:")));
        for (const QList<int> &g : copies.sameBytes)
            s += QStringLiteral("<li>%1</li>\n").arg(names(g));
        s += QStringLiteral("</ul>\n");
    }
    // Replaces what an earlier call stored.
    m_copies = s.toUtf8();
}

// Writes the page from top to bottom: head and class table, pass rates, copies, then the programs'
// sections. The pieces written to the file only form a valid page in this order.
void HtmlReport::end(const GradingRun &run)
{
    const QChar comma = QLatin1Char(',');
    QByteArray page = html::pageStart(Text::tr("Grades: %1").arg(run.caseFile));
    page += element("h1", html::escape(Text::tr("Grades: %1").arg(run.caseFile)));
    // Built as plain text, with the reference added below, and escaped as a whole when it becomes
    // a paragraph.
    QString about = Text::tr("%1 cases, %2 points in all; graded on %3 (UTC).")
                        .arg(run.cases.size())
                        .arg(pointsText(run.total, comma))
                        .arg(run.started.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    if (!run.reference.isEmpty())
        about += QLatin1Char(' ') + Text::tr("Reference: %1.").arg(run.reference);
    page += element("p", html::escape(about));
    if (run.random)
        page += element("p", html::escape(Text::tr("Generated cases: %1").arg(randomSettings(run.randomCases))));
    for (const QString &note : run.notes)
        page += "<p class=\"note\">" + html::escape(Text::tr("Note: %1").arg(note)).toUtf8() + "</p>\n";

    // The class table.
    QString head = QStringLiteral("<table>\n<caption>%1</caption>\n<thead><tr><th scope=\"col\">%2</th>")
                       .arg(html::escape(Text::tr("%1 of %2 programs passed every case.").arg(m_allPassed).arg(m_programs)),
                            html::escape(run.roster ? Text::tr("Student") : Text::tr("Program")));
    for (qsizetype i = 0; i < run.cases.size(); ++i)
        head += QStringLiteral("<th scope=\"col\" title=\"%1\">%2</th>").arg(html::escape(run.cases[i].name)).arg(i + 1);
    // The bare percent sign in the last heading is not followed by a digit, so arg leaves it.
    head += QStringLiteral("<th scope=\"col\">%1</th><th scope=\"col\">%</th></tr></thead>\n<tbody>\n").arg(html::escape(Text::tr("Points")));
    // The rows and the sections, megabytes for a large class, are written
    // as they are, not copied into the page.
    page += head.toUtf8();
    m_file->write(page);
    m_file->write(m_rows, m_rows);
    // Starts the page buffer afresh after the rows are out, beginning with the end of the table
    // they belong to.
    page = "</tbody>\n</table>\n";

    // Each case's pass rate, the hardest first.
    page += element("h2", html::escape(Text::tr("How many pass each case")));
    // Indices are sorted instead of the counters, so each row still finds its case's number and
    // name.
    std::vector<int> order(m_passes.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so cases with equal passes keep the table's order: passes of 5, 2 and 5 list case 2,
    // then 1, then 3.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return m_passes[size_t(a)] < m_passes[size_t(b)]; });
    QString rates = QStringLiteral("<table>\n<thead><tr><th scope=\"col\">%1</th><th scope=\"col\">%2</th><th scope=\"col\">%</th>"
                                   "<th scope=\"col\"><span class=\"note\">%3</span></th></tr></thead>\n<tbody>\n")
                        .arg(html::escape(Text::tr("Case")), html::escape(Text::tr("Passed")), html::escape(Text::tr("share")));
    for (const int i : order) {
        const int passes = m_passes[size_t(i)];
        // Without programs the share is 0 instead of a division by zero. For 3 of 4 it is 75, and
        // the bar, two pixels for each percent, is 150 wide; a full bar is 200.
        const double share = m_programs > 0 ? passes * 100.0 / m_programs : 0;
        rates += QStringLiteral("<tr><th scope=\"row\">%1. %2</th><td class=\"number\">%3/%4</td><td class=\"number\">%5</td>"
                                "<td><span class=\"bar\" style=\"width:%6px\"></span></td></tr>\n")
                     .arg(i + 1)
                     .arg(html::escape(run.cases[i].name))
                     .arg(passes)
                     .arg(m_programs)
                     .arg(percentText(passes, m_programs, comma))
                     .arg(int(share * 2));
    }
    page += rates.toUtf8() + "</tbody>\n</table>\n";

    if (!m_copies.isEmpty())
        page += element("h2", html::escape(Text::tr("Copies"))) + m_copies;
    m_file->write(page);
    // These hold the ids that the links in the class table point to, and must come before the body
    // is closed.
    m_file->write(m_sections, m_sections);
    m_file->write(html::pageEnd());
}

} // namespace grader
