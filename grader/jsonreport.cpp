#include "jsonreport.h"

#include "jsontext.h"

#include "cli/checktext.h"
#include "platform/codepage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <vector>

namespace grader {

namespace {

// QJsonDocument takes only an object or an array at its top, hence the three ways. The string a
// becomes ["a"], five bytes, and the middle three, quotes included, are returned; a null becomes
// [null] and then null.
QByteArray compact(const QJsonValue &v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // A single value: wrapped in an array and unwrapped again.
    QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

QJsonValue stopValue(const Case &c)
{
    switch (c.stop) {
    case StopCheck::Normal:
        return QStringLiteral("normal");
    case StopCheck::Error:
        return QStringLiteral("error");
    case StopCheck::Exact:
        return c.stopText;
    case StopCheck::Loop:
        return QStringLiteral("loop");
    case StopCheck::None:
        break;
    }
    return QJsonValue::Null;
}

QJsonValue counterexampleValue(const ProgramResult &r)
{
    if (!r.counterexample)
        return QJsonValue::Null;
    const Counterexample &x = *r.counterexample;
    return QJsonObject{
        {QStringLiteral("case"), x.name},
        {QStringLiteral("inscription"), platform::fromCodePage(x.inscription)},
        {QStringLiteral("position"), x.position},
        {QStringLiteral("reason"), x.reason},
        {QStringLiteral("command"), repeatCommand(x, r.program.path)},
    };
}

} // namespace

void JsonReport::begin(const GradingRun &run)
{
    // Each case is made into text on its own and written a few at a time,
    // so that a table of many cases is never all in memory as JSON.
    QByteArray cases = "[";
    bool first = true;
    for (const Case &c : run.cases) {
        if (!first)
            cases += ',';
        first = false;
        if (cases.size() >= 64 * 1024) {
            writeHead(run, cases);
            cases.clear();
        }
        cases += compact(QJsonObject{
            {QStringLiteral("name"), c.name},
            {QStringLiteral("line"), c.line > 0 ? QJsonValue(c.line) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("position"), c.position},
            {QStringLiteral("inscription"), platform::fromCodePage(c.inscription)},
            {QStringLiteral("stop"), stopValue(c)},
            {QStringLiteral("tape"), c.checkTape ? QJsonValue(platform::fromCodePage(c.tape)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("steps"), double(c.steps)},
            {QStringLiteral("points"), c.points},
        });
    }
    cases += ']';
    writeHead(run, cases);
    m_file->write(QByteArray(",\n\"programs\":["));
}

void JsonReport::writeHead(const GradingRun &run, const QByteArray &cases)
{
    if (m_headWritten) {
        m_file->write(cases);
        return;
    }
    m_headWritten = true;
    QJsonValue random = QJsonValue::Null;
    if (run.random) {
        const RandomCases &r = run.randomCases;
        random = QJsonObject{
            {QStringLiteral("kind"), r.allWords ? QStringLiteral("all-words") : QStringLiteral("random")},
            {QStringLiteral("count"), double(r.made)},
            {QStringLiteral("asked"), r.allWords ? QJsonValue(QJsonValue::Null) : QJsonValue(r.count)},
            {QStringLiteral("alphabet"), r.alphabet},
            {QStringLiteral("length"), QStringLiteral("%1-%2").arg(r.minLength).arg(r.maxLength)},
            {QStringLiteral("position"), r.position},
            // As text: a 64-bit seed does not fit a JSON number exactly.
            {QStringLiteral("seed"), r.allWords ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::number(r.seed))},
            {QStringLiteral("options"), randomSettings(r)},
        };
    }
    QByteArray head = "{\"case_table\":" + compact(run.caseFile) + ",\"reference\":"
        + compact(run.reference.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(run.reference)) + ",\"random\":"
        + compact(random) + ",\"notes\":" + compact(QJsonArray::fromStringList(run.notes)) + ",\"total\":"
        + compact(run.total) + ",\n\"cases\":" + cases;
    m_file->write(head);
}

namespace {

// A case of a program that could not be graded: failed, with the problem.
QJsonObject ungradedCaseValue(const Case &k, const QString &problem)
{
    return QJsonObject{
        {QStringLiteral("name"), k.name},
        {QStringLiteral("verdict"), QStringLiteral("fail")},
        {QStringLiteral("stop"), QJsonValue::Null},
        {QStringLiteral("stops"), QJsonArray()},
        {QStringLiteral("step_limit"), false},
        {QStringLiteral("loop"), QJsonValue::Null},
        {QStringLiteral("steps"), 0},
        {QStringLiteral("position"), QJsonValue::Null},
        {QStringLiteral("state"), QJsonValue::Null},
        {QStringLiteral("tape"), QJsonValue::Null},
        {QStringLiteral("tape_start"), QJsonValue::Null},
        {QStringLiteral("reason"), problem},
        {QStringLiteral("shrunk"), QJsonValue::Null},
    };
}

// What the program check finds in it.
QJsonArray checkValues(const ProgramResult &r)
{
    QJsonArray check;
    for (const machine::Finding &f : r.findings) {
        check.append(QJsonObject{
            {QStringLiteral("line"), f.line},
            {QStringLiteral("severity"), machine::severityOf(f.problem) == machine::Severity::Error ? QStringLiteral("error")
                                                                                                   : QStringLiteral("note")},
            {QStringLiteral("text"), cli::findingText(f)},
        });
    }
    return check;
}

} // namespace

void JsonReport::renderCase(const GradingRun &run, const ProgramResult &r, qsizetype i, const CaseResult &c, QByteArray &out) const
{
    // Each case as text on its own: a program of 100,000 cases as one JSON
    // tree would take hundreds of megabytes.
    if (i > 0)
        out += ',';
    if (c.ran)
        appendCaseJson(out, run.cases[i], c);
    else
        out += compact(ungradedCaseValue(run.cases[i], r.program.problem));
}

void JsonReport::openProgram(const ProgramResult &r)
{
    if (m_open == r.index)
        return;
    m_open = r.index;
    // "cases" is the first of the program object's keys, which are written
    // in their sorted order.
    m_file->write((m_programs > 0 ? QByteArray(",\n") : QByteArray("\n")) + "{\"cases\":[");
}

void JsonReport::writeCases(const GradingRun &, const ProgramResult &r, const QByteArray &owner, QByteArrayView text)
{
    openProgram(r);
    m_file->write(owner, text);
}

QByteArray JsonReport::render(const GradingRun &run, const ProgramResult &r) const
{
    const QJsonArray check = checkValues(r);
    const Student *student = studentOf(run, r);
    const QJsonObject program{
        {QStringLiteral("file"), r.program.path.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(r.program.path)},
        {QStringLiteral("student"), student ? QJsonValue(QJsonObject{{QStringLiteral("number"), student->number},
                                                                   {QStringLiteral("name"), student->name}})
                                            : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("extra"), run.rows[r.index].extra},
        {QStringLiteral("problem"), r.program.problem.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(r.program.problem)},
        {QStringLiteral("points"), r.points},
        {QStringLiteral("total"), run.total},
        {QStringLiteral("percent"), roundedPercent(r.points, run.total)},
        {QStringLiteral("passed"), r.passed},
        {QStringLiteral("counterexample"), counterexampleValue(r)},
        {QStringLiteral("check"), check},
    };
    // The keys after "cases".
    return "]," + compact(program).mid(1);
}

void JsonReport::write(const GradingRun &run, const ProgramResult &r, const QByteArray &text)
{
    openProgram(r);
    m_file->write(text);
    ++m_programs;
    if (r.allPassed(run))
        ++m_allPassed;
}

void JsonReport::setCopies(const QList<Fingerprint> &programs, const Copies &copies)
{
    // Written as text straight away: a class of thousands of programs has
    // groups of thousands of files and tens of thousands of near pairs, and
    // a JSON tree of them took longer to build than the rest of the end.
    // Each file's name is made into JSON once, however many pairs name it,
    // and the text is given its whole size at once.
    std::vector<QByteArray> quoted(size_t(programs.size()));
    auto name = [&](int i) -> const QByteArray & {
        QByteArray &q = quoted[size_t(i)];
        if (q.isEmpty())
            appendJsonString(q, programs[i].file);
        return q;
    };
    qsizetype size = 64;
    for (const QList<QList<int>> *all : {&copies.sameMachine, &copies.sameBytes}) {
        for (const QList<int> &g : *all) {
            size += 3;
            for (const int i : g)
                size += name(i).size() + 1;
        }
    }
    for (const NearPair &p : copies.near)
        size += 40 + name(p.first).size() + name(p.second).size();

    QByteArray out;
    out.reserve(size);
    auto groups = [&](const QList<QList<int>> &all) {
        out += '[';
        for (qsizetype g = 0; g < all.size(); ++g) {
            if (g > 0)
                out += ',';
            out += '[';
            for (qsizetype k = 0; k < all[g].size(); ++k) {
                if (k > 0)
                    out += ',';
                out += name(all[g][k]);
            }
            out += ']';
        }
        out += ']';
    };
    out += "\"similar\":";
    groups(copies.sameMachine);
    // The keys of a pair in their sorted order, as QJsonDocument writes
    // them.
    out += ",\n\"near\":[";
    for (qsizetype k = 0; k < copies.near.size(); ++k) {
        const NearPair &p = copies.near[k];
        if (k > 0)
            out += ',';
        out += "{\"distance\":";
        out += QByteArray::number(p.distance);
        out += ",\"files\":[";
        out += name(p.first);
        out += ',';
        out += name(p.second);
        out += "]}";
    }
    out += "],\n\"same_bytes\":";
    groups(copies.sameBytes);
    out += ",\n";
    m_copies = std::move(out);
}

void JsonReport::end(const GradingRun &)
{
    const QJsonObject summary{{QStringLiteral("programs"), m_programs}, {QStringLiteral("all_passed"), m_allPassed}};
    // In pieces: the copies may be megabytes.
    m_file->write(QByteArrayView("\n],\n"));
    m_file->write(m_copies.isEmpty() ? QByteArray("\"similar\":[],\n\"near\":[],\n\"same_bytes\":[],\n") : m_copies);
    m_file->write("\"summary\":" + compact(summary) + "}\n");
}

} // namespace grader
