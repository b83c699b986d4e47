#include "csvreport.h"

#include "generated.h"
#include "text.h"

#include "platform/filename.h"

namespace grader {

bool CsvReport::readAsFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // A leading = always starts a formula, and @ a function as Lotus wrote
    // it (Excel still reads it so); a tab or a carriage return hides what
    // follows it in the cell.
    if (first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
        return true;
    if (first != QLatin1Char('+') && first != QLatin1Char('-'))
        return false;
    // After + or - a spreadsheet computes what it can read as an
    // expression: a number, an operator, a bracket, a reference to another
    // sheet or program (! | :), a string. Letters alone ("-çıkarma") stay
    // text.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c.isLetter() || c.isMark() || c == QLatin1Char(' ') || c == QLatin1Char('_')))
            return true;
    }
    return false;
}

QString CsvReport::field(const QString &text)
{
    QString f = text;
    if (readAsFormula(f))
        f.prepend(QLatin1Char('\''));
    if (f.contains(QLatin1Char(';')) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n'))
        || f.contains(QLatin1Char('\r'))) {
        f.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        f = QLatin1Char('"') + f + QLatin1Char('"');
    }
    return f;
}

QByteArray CsvReport::row(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(';');
        line += field(fields[i]);
    }
    return (line + QStringLiteral("\r\n")).toUtf8();
}

void CsvReport::begin(const GradingRun &run)
{
    m_file->write(QByteArray("\xef\xbb\xbf"));
    QStringList header;
    if (run.roster)
        header << Text::tr("number") << Text::tr("name");
    header << Text::tr("program");
    // Written a thousand names at a time, so that a table of many cases is
    // never all in memory as text: the row is the fields joined, and a
    // field's quoting is its own.
    for (const Case &c : run.cases) {
        header << c.name;
        if (header.size() == 1000) {
            QByteArray part = row(header);
            part.chop(2);
            m_file->write(part + ';');
            header.clear();
        }
    }
    header << Text::tr("points") << Text::tr("percent") << Text::tr("problem");
    m_file->write(row(header));
}

QByteArray CsvReport::render(const GradingRun &run, const ProgramResult &r) const
{
    QStringList fields;
    if (run.roster) {
        const Student *s = studentOf(run, r);
        fields << (s ? s->number : QString()) << (s ? s->name : QString());
    }
    fields << platform::displayFileName(r.program.path);
    for (qsizetype i = 0; i < run.cases.size(); ++i)
        fields << (r.passedCase(i) ? QStringLiteral("1") : QStringLiteral("0"));
    fields << pointsText(r.points, QLatin1Char(',')) << percentText(r.points, run.total, QLatin1Char(','))
           << r.program.problem;
    return row(fields);
}

void CsvReport::write(const GradingRun &, const ProgramResult &, const QByteArray &text)
{
    m_file->write(text);
}

void CsvReport::end(const GradingRun &run)
{
    // The settings of the generated cases, so that the grade can be
    // repeated: after an empty row, as a comment line that no spreadsheet
    // takes for one more program and that a reader skipping "#" lines
    // leaves out.
    if (run.random)
        m_file->write(QStringLiteral("\r\n# %1: %2\r\n").arg(Text::tr("generated cases"), generatedSummary(run.randomCases)).toUtf8());
}

} // namespace grader
