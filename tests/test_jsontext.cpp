// The JSON report's cases are written as text straight away: the text must
// be QJsonDocument's for the same object, byte for byte, whatever the
// strings hold (quotes, control characters, Turkish letters, characters
// beyond the BMP, lone surrogates) and whatever the numbers.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include "grader/jsontext.h"
#include "platform/codepage.h"

namespace {

QByteArray qtString(const QString &s)
{
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

QByteArray qtCase(const grader::Case &k, const grader::CaseResult &c)
{
    const grader::Outcome &o = c.outcome;
    const QJsonValue loop = o.loop ? QJsonValue(QJsonObject{{QStringLiteral("start"), double(o.loop->start)},
                                                            {QStringLiteral("length"), double(o.loop->length)}})
                                   : QJsonValue(QJsonValue::Null);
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
    static const char16_t kinds[] = {u'a', u'Z', u' ', u'"', u'\\', u'/', 0x01, 0x08, 0x09, 0x0a, 0x0c, 0x0d, 0x1f, 0x7f,
                                     0x80, 0xe7, 0x11f, 0x130, 0x7ff, 0x800, 0x2026, 0xfffd, 0xffff, 0xd83d, 0xde00};
    QString s;
    for (int n = int(g.bounded(8)); n > 0; --n) {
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

} // namespace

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
        QString controls;
        for (char16_t u = 0; u < 0x20; ++u)
            controls += QChar(u);
        QTest::newRow("every control character") << controls;
    }
    void strings()
    {
        QFETCH(QString, text);
        QByteArray got = "x";
        grader::appendJsonString(got, text);
        QCOMPARE(got, "x" + qtString(text));
    }

    // Random cases, with loops and counts beyond what a double holds
    // exactly, negative numbers, bytes of every value on the tape.
    void cases()
    {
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
            const quint64 big[] = {0, 1, 45, 10000000, (quint64(1) << 53) - 1, quint64(1) << 53, (quint64(1) << 53) + 1,
                                   quint64(1) << 63, ~quint64(0)};
            auto count = [&] { return g.bounded(2) ? big[g.bounded(int(std::size(big)))] : g.generate64(); };
            if (g.bounded(3) == 0)
                o.loop = machine::Loop{count(), count()};
            o.steps = count();
            o.position = qint32(g.generate());
            o.state = g.bounded(2) ? qint32(g.bounded(1000)) : qint32(g.generate());
            for (int n = int(g.bounded(10)); n > 0; --n)
                o.tape += char(g.bounded(256));
            o.tapeStart = qint32(g.generate());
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
};

QTEST_GUILESS_MAIN(TestJsonText)
#include "test_jsontext.moc"
