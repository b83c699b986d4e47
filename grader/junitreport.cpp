#include "junitreport.h"

#include "generated.h"
#include "text.h"

#include "platform/codepage.h"
#include "platform/filename.h"

#include <QBuffer>
#include <QSysInfo>
#include <QXmlStreamWriter>

namespace grader {

QString JunitReport::xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') {
            out += QLatin1Char('^');
            // Adding 0x40 gives the caret letter: ESC, 0x1B, becomes 0x5B and is written ^[, and a
            // zero becomes ^@.
            out += QChar(char16_t(u + 0x40));
        } else if (u == 0xFFFE || u == 0xFFFF
                   || (QChar::isHighSurrogate(u) && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
                   || (QChar::isLowSurrogate(u) && !(i > 0 && text[i - 1].isHighSurrogate()))) {
            // The two noncharacters and a surrogate without its partner have no place in XML 1.0.
            // A proper pair fails these tests and is copied one unit at a time.
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += text[i];
        }
    }
    return out;
}

JunitReport::JunitReport(std::shared_ptr<OutputFile> file)
    : m_file(std::move(file))
{
    // A host name is a token of at least one character.
    m_hostname = QSysInfo::machineHostName().simplified();
    if (m_hostname.isEmpty() || m_hostname.contains(QLatin1Char(' ')))
        m_hostname = QStringLiteral("localhost");
}

void JunitReport::begin(const GradingRun &)
{
    // The element the Ant JUnit schema gives the suites of several test
    // classes; it has no attributes there, the totals stand on each suite.
    m_file->write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n"));
}

namespace {

// The suite's properties: where its cases come from and what it scored.
void writeProperties(QXmlStreamWriter &xml, const GradingRun &run, const ProgramResult &r)
{
    xml.writeStartElement(QStringLiteral("properties"));
    auto property = [&](const QString &name, const QString &value) {
        xml.writeEmptyElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeAttribute(QStringLiteral("value"), JunitReport::xmlText(value));
    };
    property(QStringLiteral("case_table"), run.caseFile);
    property(QStringLiteral("file"), platform::displayFileName(r.program.path));
    if (const Student *student = studentOf(run, r)) {
        property(QStringLiteral("student_number"), student->number);
        property(QStringLiteral("student_name"), student->name);
    }
    property(QStringLiteral("points"), pointsText(r.points, QLatin1Char('.')));
    property(QStringLiteral("total"), pointsText(run.total, QLatin1Char('.')));
    if (!run.reference.isEmpty())
        property(QStringLiteral("reference"), run.reference);
    if (run.random)
        property(QStringLiteral("random"), generatedSummary(run.randomCases));
    if (r.counterexample)
        property(QStringLiteral("counterexample"), repeatCommand(*r.counterexample, r.program.path));
    xml.writeEndElement();
}

// One test case: an error when the program could not be graded, a failure
// with the reason and the command that repeats it when the case failed.
void writeCase(QXmlStreamWriter &xml, const GradingRun &run, const ProgramResult &r, qsizetype i, const CaseResult &result,
               const QString &suite)
{
    const Case &c = run.cases[i];
    const bool graded = r.program.problem.isEmpty();
    xml.writeStartElement(QStringLiteral("testcase"));
    xml.writeAttribute(QStringLiteral("name"), JunitReport::xmlText(c.name));
    xml.writeAttribute(QStringLiteral("classname"), suite);
    xml.writeAttribute(QStringLiteral("time"), QStringLiteral("0"));
    const QString reason = graded ? result.reason : r.program.problem;
    if (!graded) {
        xml.writeStartElement(QStringLiteral("error"));
        xml.writeAttribute(QStringLiteral("message"), JunitReport::xmlText(reason));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("program"));
        xml.writeCharacters(JunitReport::xmlText(reason));
        xml.writeEndElement();
    } else if (result.verdict == Verdict::Fail) {
        xml.writeStartElement(QStringLiteral("failure"));
        xml.writeAttribute(QStringLiteral("message"), JunitReport::xmlText(reason));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("case"));
        QString body = reason + QLatin1Char('\n') + repeatCommand(c, result, r.program.path);
        if (const std::optional<Shrunk> &shrunk = result.shrunk) {
            // The random case as small as it would go, as the terminal shows
            // it.
            Case smaller = c;
            smaller.inscription = shrunk->inscription;
            body += QLatin1Char('\n')
                + Text::tr("made smaller to \"%1\": %2").arg(platform::fromCodePage(shrunk->inscription), shrunk->reason)
                + QLatin1Char('\n') + repeatCommand(smaller, result, r.program.path);
        }
        xml.writeCharacters(JunitReport::xmlText(body));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// The XML writer of the report's layout, writing into `bytes`.
struct Xml {
    explicit Xml(QByteArray *bytes)
        : buffer(bytes)
        , xml((buffer.open(QIODevice::WriteOnly), &buffer))
    {
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(2);
    }
    QBuffer buffer;
    QXmlStreamWriter xml;
};

} // namespace

void JunitReport::renderCase(const GradingRun &run, const ProgramResult &r, qsizetype i, const CaseResult &c, QByteArray &out) const
{
    // Written inside an element of the suite's depth, whose start is left
    // out, so that the case is laid out as within its suite.
    QByteArray bytes;
    {
        Xml x(&bytes);
        x.xml.writeStartElement(QStringLiteral("s"));
        writeCase(x.xml, run, r, i, c, xmlText(rowLabel(run, r)));
    }
    out += QByteArrayView(bytes).sliced(bytes.indexOf("<s>") + 3);
}

void JunitReport::writeCases(const GradingRun &, const ProgramResult &, const QByteArray &, QByteArrayView text)
{
    // Set aside a buffer at a time.
    m_pending.append(text);
    if (m_pending.size() >= 64 * 1024) {
        if (!m_cases.append(m_pending))
            throw WriteError(Spool::folder());
        m_pending.clear();
    }
}

QByteArray JunitReport::render(const GradingRun &run, const ProgramResult &r) const
{
    QByteArray bytes;
    qsizetype casesAt = 0;
    {
        Xml x(&bytes);
        QXmlStreamWriter &xml = x.xml;
        const QString suite = xmlText(rowLabel(run, r));
        // A program that could not be graded is an error in each case, not a
        // failure: no case ran.
        const bool graded = r.program.problem.isEmpty();
        const int failures = graded ? int(run.cases.size()) - r.passed : 0;
        const int errors = graded ? 0 : int(run.cases.size());
        xml.writeStartElement(QStringLiteral("testsuite"));
        xml.writeAttribute(QStringLiteral("name"), suite);
        xml.writeAttribute(QStringLiteral("package"), xmlText(run.caseFile));
        xml.writeAttribute(QStringLiteral("id"), QString::number(r.index));
        xml.writeAttribute(QStringLiteral("timestamp"), run.started.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        xml.writeAttribute(QStringLiteral("hostname"), m_hostname);
        xml.writeAttribute(QStringLiteral("tests"), QString::number(run.cases.size()));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
        xml.writeAttribute(QStringLiteral("errors"), QString::number(errors));
        xml.writeAttribute(QStringLiteral("time"), QString::number(double(r.nanoseconds) / 1e9, 'f', 3));
        writeProperties(xml, run, r);
        // The test cases go here.
        casesAt = bytes.size();
        // The schema asks for both, empty when nothing was written.
        xml.writeEmptyElement(QStringLiteral("system-out"));
        xml.writeEmptyElement(QStringLiteral("system-err"));
        xml.writeEndElement();
    }
    // Where the cases go, then the suite.
    return QByteArray::number(casesAt) + ' ' + bytes + '\n';
}

void JunitReport::write(const GradingRun &, const ProgramResult &, const QByteArray &text)
{
    const qsizetype space = text.indexOf(' ');
    const QByteArrayView suite = QByteArrayView(text).sliced(space + 1);
    const qsizetype casesAt = text.left(space).toLongLong();
    m_file->write(suite.first(casesAt));
    if (!m_cases.readAll([&](QByteArrayView bytes) { m_file->write(bytes); }))
        throw WriteError(Spool::folder());
    m_cases.clear();
    m_file->write(m_pending);
    m_pending.clear();
    m_file->write(suite.sliced(casesAt));
}

void JunitReport::end(const GradingRun &)
{
    m_file->write(QByteArray("</testsuites>\n"));
}

} // namespace grader
