#include "junitreport.h"

#include "generated.h"
#include "text.h"

#include <QBuffer>
#include <QXmlStreamWriter>

namespace grade {

QString JunitReport::xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') {
            out += QLatin1Char('^');
            out += QChar(char16_t(u + 0x40));
        } else if (u == 0xFFFE || u == 0xFFFF
                   || (QChar::isHighSurrogate(u) && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
                   || (QChar::isLowSurrogate(u) && !(i > 0 && text[i - 1].isHighSurrogate()))) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += text[i];
        }
    }
    return out;
}

void JunitReport::begin(const GradingRun &)
{
    m_file->write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"varnok-grade\">\n"));
}

QByteArray JunitReport::render(const GradingRun &run, const ProgramResult &r) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);

    const QString suite = xmlText(r.program.path);
    const int failures = int(run.cases.size()) - r.passed;
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"), suite);
    xml.writeAttribute(QStringLiteral("tests"), QString::number(run.cases.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("time"), QString::number(double(r.nanoseconds) / 1e9, 'f', 3));

    xml.writeStartElement(QStringLiteral("properties"));
    auto property = [&](const QString &name, const QString &value) {
        xml.writeEmptyElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeAttribute(QStringLiteral("value"), xmlText(value));
    };
    property(QStringLiteral("case_table"), run.caseFile);
    property(QStringLiteral("points"), pointsText(r.points, QLatin1Char('.')));
    property(QStringLiteral("total"), pointsText(run.total, QLatin1Char('.')));
    if (!run.reference.isEmpty())
        property(QStringLiteral("reference"), run.reference);
    if (run.random)
        property(QStringLiteral("random"), generatedSummary(run.randomCases));
    if (r.counterexample)
        property(QStringLiteral("counterexample"), repeatCommand(*r.counterexample, r.program.path));
    xml.writeEndElement();

    for (qsizetype i = 0; i < run.cases.size(); ++i) {
        const Case &c = run.cases[i];
        xml.writeStartElement(QStringLiteral("testcase"));
        xml.writeAttribute(QStringLiteral("name"), xmlText(c.name));
        xml.writeAttribute(QStringLiteral("classname"), suite);
        xml.writeAttribute(QStringLiteral("time"), QStringLiteral("0"));
        const QString reason = i < r.cases.size() ? r.cases[i].reason : r.program.problem;
        if (i >= r.cases.size() || r.cases[i].verdict == Verdict::Fail) {
            xml.writeStartElement(QStringLiteral("failure"));
            xml.writeAttribute(QStringLiteral("message"), xmlText(reason));
            xml.writeAttribute(QStringLiteral("type"), i < r.cases.size() ? QStringLiteral("case") : QStringLiteral("program"));
            QString body = reason;
            if (i < r.cases.size())
                body += QLatin1Char('\n') + repeatCommand(c, r.cases[i], r.program.path);
            xml.writeCharacters(xmlText(body));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    buffer.close();
    return bytes + '\n';
}

void JunitReport::write(const GradingRun &, const ProgramResult &, const QByteArray &text)
{
    m_file->write(text);
}

void JunitReport::end(const GradingRun &)
{
    m_file->write(QByteArray("</testsuites>\n"));
}

} // namespace grade
