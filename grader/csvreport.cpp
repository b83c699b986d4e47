#include "csvreport.h"

#include "generated.h"
#include "text.h"

namespace grade {

QString CsvReport::field(const QString &text)
{
    QString f = text;
    if (!f.isEmpty() && QStringLiteral("=+-@\t\r").contains(f.front()))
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
    QStringList header{T::tr("program")};
    for (const Case &c : run.cases)
        header << c.name;
    header << T::tr("points") << T::tr("percent") << T::tr("problem");
    m_file->write(row(header));
}

QByteArray CsvReport::render(const GradingRun &run, const ProgramResult &r) const
{
    QStringList fields{r.program.path};
    for (qsizetype i = 0; i < run.cases.size(); ++i)
        fields << (i < r.cases.size() && r.cases[i].verdict == Verdict::Pass ? QStringLiteral("1") : QStringLiteral("0"));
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
    // The settings of the generated cases, so that the grade can be repeated.
    if (run.random)
        m_file->write(row({generatedSummary(run.randomCases)}));
}

} // namespace grade
