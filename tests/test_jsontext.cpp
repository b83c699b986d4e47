// The JSON report's cases and the copies found are written as text
// straight away: the text must be QJsonDocument's for the same object, byte
// for byte, whatever the strings hold (quotes, control characters, Turkish
// letters, characters beyond the BMP, lone surrogates) and whatever the
// numbers.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include "grader/jsonreport.h"
#include "grader/jsontext.h"
#include "platform/codepage.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// QJsonDocument takes only an array or an object at its top, so the string goes into an array of
// one and the two brackets are cut off again: a"b becomes ["a\"b"], 8 bytes, of which the middle 6
// are the string with its quotes.
QByteArray qtString(const QString &s)
{
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// The expected text of one case. QJsonObject keeps its keys sorted, so the order of the list below
// has no effect: the text begins with "loop" and ends with "verdict", and the writer has to put
// its keys in that same sorted order.
QByteArray qtCase(const grader::Case &k, const grader::CaseResult &c)
{
    const grader::Outcome &o = c.outcome;
    // The counts are 64 bits wide and go in as doubles, so above 2^53 they are rounded:
    // 9007199254740993 is expected as 9007199254740992. A case without a loop has null here, and
    // the key stays.
    const QJsonValue loop = o.loop ? QJsonValue(QJsonObject{{QStringLiteral("start"), double(o.loop->start)},
                                                            {QStringLiteral("length"), double(o.loop->length)}})
                                   : QJsonValue(QJsonValue::Null);
    // An empty reason inside "shrunk" stays an empty string, unlike the case's own reason below,
    // which becomes null when it is empty.
    const QJsonValue shrunk = c.shrunk ? QJsonValue(QJsonObject{
                                             {QStringLiteral("inscription"), platform::fromCodePage(c.shrunk->inscription)},
                                             {QStringLiteral("reason"), c.shrunk->reason},
                                         })
                                       : QJsonValue(QJsonValue::Null);
    const QJsonObject object{
        {QStringLiteral("name"), k.name},
        {QStringLiteral("verdict"), c.verdict == grader::Verdict::Pass ? QStringLiteral("pass") : QStringLiteral("fail")},
        {QStringLiteral("stop"), o.stop},
        {QStringLiteral("stops"), QJsonArray::fromStringList(o.stops)},
        {QStringLiteral("step_limit"), o.stepLimit},
        {QStringLiteral("loop"), loop},
        {QStringLiteral("steps"), double(o.steps)},
        {QStringLiteral("position"), o.position},
        {QStringLiteral("state"), o.state},
        {QStringLiteral("tape"), platform::fromCodePage(o.tape)},
        {QStringLiteral("tape_start"), o.tapeStart},
        {QStringLiteral("reason"), c.reason.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(c.reason)},
        {QStringLiteral("shrunk"), shrunk},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Characters of every kind the writer tells apart.
QString randomText(QRandomGenerator &g)
{
    // The values sit on both sides of the borders in UTF-8 length: 0x7f takes one byte and 0x80
    // two, 0x7ff takes two and 0x800 three. The last two are surrogate halves, which come out
    // alone unless the draws happen to put them side by side.
    static const char16_t kinds[] = {u'a', u'Z', u' ', u'"', u'\\', u'/', 0x01, 0x08, 0x09, 0x0a, 0x0c, 0x0d, 0x1f, 0x7f,
                                     0x80, 0xe7, 0x11f, 0x130, 0x7ff, 0x800, 0x2026, 0xfffd, 0xffff, 0xd83d, 0xde00};
    QString s;
    // Nought to seven draws, so an empty text comes up too.
    for (int n = int(g.bounded(8)); n > 0; --n) {
        // One more than the 25 kinds: the draw of 25 stands for a whole surrogate pair, which adds
        // two units to the string.
        const int k = int(g.bounded(int(std::size(kinds)) + 1));
        if (k == int(std::size(kinds))) {
            s += QChar(0xd83d); // a whole pair
            s += QChar(0xde00);
        } else {
            s += QChar(kinds[k]);
        }
    }
    return s;
}

// The copies as QJsonDocument writes them, in the report's frame.
QByteArray qtCopies(const QStringList &files, const grader::Copies &copies)
{
    auto compact = [](const QJsonArray &a) { return QJsonDocument(a).toJson(QJsonDocument::Compact); };
    // Turns groups of indices into groups of names: {{0, 1}} gives [["a.vnk","b.vnk"]]. The
    // indices must lie within files.
    auto groups = [&](const QList<QList<int>> &all) {
        QJsonArray a;
        for (const QList<int> &g : all) {
            QJsonArray names;
            for (const int i : g)
                names.append(files[i]);
            a.append(names);
        }
        return a;
    };
    QJsonArray near;
    for (const grader::NearPair &p : copies.near)
        near.append(QJsonObject{{QStringLiteral("files"), QJsonArray{files[p.first], files[p.second]}},
                                {QStringLiteral("distance"), p.distance}});
    return "\"similar\":" + compact(groups(copies.sameMachine)) + ",\n\"near\":" + compact(near) + ",\n\"same_bytes\":"
        + compact(groups(copies.sameBytes)) + ",\n";
}

} // namespace

// Each test compares one writer with its model above: strings with qtString, cases with qtCase,
// copies with qtCopies. A new key or a changed order in the writer needs the same change in the
// model.
class TestJsonText : public QObject {
    Q_OBJECT
private slots:
    void strings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain") << QStringLiteral("normal sonlanma.");
        QTest::newRow("quote and backslash") << QStringLiteral("'a\"b\\c' is not a valid integer value.");
        QTest::newRow("Turkish") << QStringLiteral("ğüşöçİıĞÜŞÖÇ bant aşımı!");
        QTest::newRow("three bytes") << QStringLiteral("…€\uFFFD\uFFFF");
        QTest::newRow("beyond the BMP") << QString::fromUtf8("\xF0\x9F\x98\x80 x");
        QTest::newRow("a lone high surrogate") << (QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"));
        QTest::newRow("a lone low surrogate at the end") << (QStringLiteral("a") + QChar(0xdfff));
        QTest::newRow("DEL") << QStringLiteral("\x7f");
        // Built unit by unit from 0, so the string holds the zero character as well and is 32
        // long.
        QString controls;
        for (char16_t u = 0; u < 0x20; ++u)
            controls += QChar(u);
        QTest::newRow("every control character") << controls;
    }
    void strings()
    {
        QFETCH(QString, text);
        // The text already there must survive: the writer appends and does not replace.
        QByteArray got = "x";
        grader::appendJsonString(got, text);
        QCOMPARE(got, "x" + qtString(text));
    }

    // Random cases, with loops and counts beyond what a double holds
    // exactly, negative numbers, bytes of every value on the tape.
    void cases()
    {
        // A fixed seed gives the same 3000 cases on every run, so a failure can be repeated.
        // Adding, removing or reordering a draw changes all the cases after it.
        QRandomGenerator g(30);
        for (int i = 0; i < 3000; ++i) {
            grader::Case k;
            k.name = randomText(g);
            grader::CaseResult c;
            c.verdict = g.bounded(2) ? grader::Verdict::Pass : grader::Verdict::Fail;
            grader::Outcome &o = c.outcome;
            o.stop = randomText(g);
            for (int n = int(g.bounded(4)); n > 0; --n)
                o.stops << randomText(g);
            o.stepLimit = g.bounded(2);
            // 2^53 - 1 and 2^53 are exact as doubles and 2^53 + 1 is not; 2^63 is one more than a
            // qint64 holds, and the largest quint64 rounds up to 2^64.
            const quint64 big[] = {0, 1, 45, 10000000, (quint64(1) << 53) - 1, quint64(1) << 53, (quint64(1) << 53) + 1,
                                   quint64(1) << 63, ~quint64(0)};
            auto count = [&] { return g.bounded(2) ? big[g.bounded(int(std::size(big)))] : g.generate64(); };
            if (g.bounded(3) == 0)
                o.loop = machine::Loop{count(), count()};
            o.steps = count();
            // Half of the 32-bit values turn negative in this conversion.
            o.position = qint32(g.generate());
            o.state = g.bounded(2) ? qint32(g.bounded(1000)) : qint32(g.generate());
            for (int n = int(g.bounded(10)); n > 0; --n)
                o.tape += char(g.bounded(256));
            o.tapeStart = qint32(g.generate());
            // The reason is null in more than half of the cases, since a random text may be empty
            // as well.
            if (g.bounded(2))
                c.reason = randomText(g);
            if (g.bounded(3) == 0) {
                grader::Shrunk s;
                for (int n = int(g.bounded(5)); n > 0; --n)
                    s.inscription += char(g.bounded(256));
                s.reason = randomText(g);
                c.shrunk = s;
            }
            QByteArray got;
            grader::appendCaseJson(got, k, c);
            QCOMPARE(got, qtCase(k, c));
        }
    }

    // The copies of a class: groups of the same machine and of the same
    // bytes, and near pairs of one and two rules, between files of every
    // kind of name.
    void copies_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("nothing found") << QStringList();
        QTest::newRow("one pair") << QStringList{QStringLiteral("a.vnk"), QStringLiteral("b.vnk")};
        QTest::newRow("plain names") << QStringList{QStringLiteral("sınıf/p1.vnk"), QStringLiteral("sınıf/p2.vnk"),
                                                    QStringLiteral("sınıf/p3.vnk"), QStringLiteral("sınıf/p4.vnk"),
                                                    QStringLiteral("sınıf/p5.vnk")};
        QTest::newRow("hard names") << QStringList{
            QString(),
            QStringLiteral("\"tırnak\".vnk"),
            QStringLiteral("ters\\bölü.vnk"),
            QStringLiteral("ĞÜŞİÖÇ ğüşıöç.vnk"),
            QStringLiteral("sekme\tsatır\nsonu\x01\x1f\x7f.vnk"),
            QStringLiteral("\u0085\u2028…€.vnk"),
            QString::fromUtf8("\xF0\x9F\x98\x80.vnk"),
            QStringLiteral("yarım") + QChar(0xd800) + QStringLiteral(".vnk"),
        };
    }
    void copies()
    {
        QFETCH(QStringList, files);
        QList<grader::Fingerprint> prints;
        // The prints follow the order of files, so an index in the copies means the same file in
        // the report and in the model.
        for (const QString &f : files)
            prints.append({f, f, {}, {}});
        grader::Copies copies;
        // Groups of three, with a pair for the last two files: 8 files give {0,1,2}, {3,4,5} and
        // {6,7}, 5 files give {0,1,2} and {3,4}.
        for (int i = 0; i + 1 < int(files.size()); i += 3)
            copies.sameMachine.append(i + 2 < int(files.size()) ? QList<int>{i, i + 1, i + 2} : QList<int>{i, i + 1});
        for (int i = 0; i + 1 < int(files.size()); i += 2)
            copies.sameBytes.append({i, i + 1});
        // Every pair once, the lower index first, at distance 1 or 2: files 0 and 1 get 2, files 0
        // and 2 get 1.
        for (int i = 0; i < int(files.size()); ++i) {
            for (int j = i + 1; j < int(files.size()); ++j)
                copies.near.append({i, j, 1 + (i + j) % 2});
        }

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.json"));
        const auto out = std::make_shared<grader::OutputFile>(path);
        grader::JsonReport report(out);
        report.setCopies(prints, copies);
        report.end(grader::GradingRun());
        // Closed before the file is opened again for reading below.
        out->close();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray got = file.readAll();
        // The report's end: the programs closed, the copies, the summary.
        QVERIFY2(got.startsWith("\n],\n"), got.constData());
        // The 4 skips the "\n],\n" checked above, and the part compared ends where the summary's
        // key begins. A file name cannot end it early, as quotes within a name are escaped.
        QCOMPARE(got.sliced(4, got.indexOf("\"summary\":") - 4), qtCopies(files, copies));
    }
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "test_jsontext.moc"
