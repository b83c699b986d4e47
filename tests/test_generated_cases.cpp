// The grader's proved loops and generated cases as a whole process: a loop
// as a case's verdict, every word of an alphabet in shortlex order, the
// shortest word each program fails on, random cases that are distinct and
// shrunk to a local minimum when they fail, and the same output whatever
// the number of threads. Expectations come from searches of the test's own
// over varnok-run and varnok-grade runs.

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

struct Result {
    QString out;
    QString err;
    int status = -1;
};

Result run(const QString &program, const QString &dir, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(program, args);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

Result grade(const QString &dir, const QStringList &args)
{
    return run(QStringLiteral(VARNOK_GRADE_PATH), dir, args);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QJsonObject parseJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("JSON: %s at %d", qPrintable(error.errorString()), error.offset);
    return doc.object();
}

// Over a and b: the reference swaps the letters; the students get it right
// another way, miss the second a of a pair, have no rule for the blank in
// their first state (so fail on the empty word), leave b from the third
// letter on, have no rule for a b after a b, or go back and forth for ever
// at a b after a b.
const QList<std::pair<QString, QByteArray>> kPrograms = {
    {QStringLiteral("reference.vnk"), "001,a,b,>,001\r\n001,b,a,>,001\r\n001,0,0,<,DUR\r\n"},
    {QStringLiteral("class/right.vnk"),
     "001,b,a,>,002\r\n001,a,b,>,002\r\n001,0,0,<,DUR\r\n002,a,b,>,001\r\n002,b,a,>,001\r\n002,0,0,<,DUR\r\n"},
    {QStringLiteral("class/pairs.vnk"),
     "001,a,b,>,002\r\n001,b,a,>,001\r\n001,0,0,<,DUR\r\n002,a,a,>,001\r\n002,b,a,>,001\r\n002,0,0,<,DUR\r\n"},
    {QStringLiteral("class/empty.vnk"), "001,a,b,>,002\r\n001,b,a,>,002\r\n002,a,b,>,002\r\n002,b,a,>,002\r\n002,0,0,<,DUR\r\n"},
    {QStringLiteral("class/third.vnk"),
     "001,a,b,>,002\r\n001,b,a,>,002\r\n001,0,0,<,DUR\r\n002,a,b,>,003\r\n002,b,a,>,003\r\n002,0,0,<,DUR\r\n"
     "003,a,b,>,003\r\n003,b,b,>,003\r\n003,0,0,<,DUR\r\n"},
    {QStringLiteral("class/double-b.vnk"), "001,a,b,>,001\r\n001,b,a,>,002\r\n001,0,0,<,DUR\r\n002,a,b,>,001\r\n002,0,0,<,DUR\r\n"},
    {QStringLiteral("class/bb-loop.vnk"),
     "001,a,b,>,001\r\n001,b,a,>,002\r\n001,0,0,<,DUR\r\n002,a,b,>,001\r\n002,b,b,<,003\r\n002,0,0,<,DUR\r\n003,a,a,>,002\r\n"},
};

bool makeClass(const QTemporaryDir &dir)
{
    if (!QDir(dir.path()).mkpath(QStringLiteral("class")))
        return false;
    for (const auto &[name, bytes] : kPrograms) {
        if (!writeFile(dir.filePath(name), bytes))
            return false;
    }
    return writeFile(dir.filePath(QStringLiteral("none.tsv")), "# name\tposition\tinscription\n# no case: every one is generated\n");
}

// Every word of `min` to `max` symbols over `alphabet`, sorted here by
// length and then by the alphabet's order of the symbols.
QStringList shortlex(const QString &alphabet, int min, int max)
{
    QStringList words{QString()};
    QStringList all;
    for (int length = 0; length <= max; ++length) {
        if (length >= min)
            all << words;
        QStringList longer;
        for (const QString &w : std::as_const(words)) {
            for (const QChar c : alphabet)
                longer << w + c;
        }
        words = longer;
    }
    auto key = [&](const QString &w) {
        std::vector<qsizetype> k{w.size()};
        for (const QChar c : w)
            k.push_back(alphabet.indexOf(c));
        return k;
    };
    std::stable_sort(all.begin(), all.end(), [&](const QString &a, const QString &b) { return key(a) < key(b); });
    return all;
}

// How a varnok-run output ends a run: the last stop and the used cells.
QString runEnd(const Result &r)
{
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString stop = r.err.trimmed();
    QString cells;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] == QStringLiteral("Program sonlandı:") && i + 1 < lines.size())
            stop = lines[i + 1].trimmed();
        if (lines[i].startsWith(QStringLiteral("Bant (")))
            cells = lines[i].section(QStringLiteral(": "), 1);
    }
    return stop + QLatin1Char('|') + cells;
}

// How varnok-run --loops ends `program` on `word`.
QString runEnd(const QString &dir, const QString &program, int position, const QString &word)
{
    return runEnd(run(QStringLiteral(VARNOK_RUN_PATH), dir,
                      {QStringLiteral("--loops"), QStringLiteral("--position"), QString::number(position),
                       QStringLiteral("--tape"), word, program}));
}

// How a case failed, from the grader's JSON: the step limit, a loop, or the
// stop the program gave with the check it failed.
QString failure(const QJsonObject &c)
{
    if (c.value(QStringLiteral("verdict")).toString() == QStringLiteral("pass"))
        return QStringLiteral("pass");
    if (c.value(QStringLiteral("step_limit")).toBool())
        return QStringLiteral("step limit");
    if (c.value(QStringLiteral("loop")).isObject())
        return QStringLiteral("loop");
    const bool tape = c.value(QStringLiteral("reason")).toString().startsWith(QStringLiteral("the tape is"));
    return (tape ? QStringLiteral("tape, ") : QStringLiteral("stop, ")) + c.value(QStringLiteral("stop")).toString();
}

QJsonObject programResult(const QJsonObject &doc, const QString &file)
{
    for (const QJsonValue &p : doc.value(QStringLiteral("programs")).toArray()) {
        if (p.toObject().value(QStringLiteral("file")).toString() == file)
            return p.toObject();
    }
    return {};
}

} // namespace

class TestGeneratedCases : public QObject {
    Q_OBJECT

private slots:
    void loopVerdicts_data();
    void loopVerdicts();
    void allWords_data();
    void allWords();
    void counterexample();
    void randomCases_data();
    void randomCases();
    void shrinking_data();
    void shrinking();
    void sameOnAnyThreads_data();
    void sameOnAnyThreads();
};

namespace {

// Back and forth between two cells on a blank tape: back where it began
// after four steps.
const QByteArray kBackAndForth = "001,0,1,>,002\r\n001,1,0,>,002\r\n002,0,1,<,001\r\n002,1,0,<,001\r\n";
// To the end of its word, then back and forth over the last cell and the
// blank after it: the loop starts one step after the word's end.
const QByteArray kLate = "001,1,1,>,001\r\n001,0,0,<,002\r\n002,1,1,>,003\r\n003,0,0,<,002\r\n";
// Between the markers L and R, over every cell of the word and back.
const QByteArray kBetween = "001,L,L,>,001\r\n001,1,1,>,001\r\n001,R,R,<,002\r\n002,1,1,<,002\r\n002,L,L,>,001\r\n";
const QByteArray kHalts = "001,0,1,>,DUR\r\n";

} // namespace

void TestGeneratedCases::loopVerdicts_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("fromReference"); // the case expects what kBackAndForth does
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("start"); // the loop's first step, or -1 for a run that stops
    QTest::addColumn<int>("length");

    const QString never = QStringLiteral("never stops: from step \u03bc = %1 on, the machine comes back to the same state, "
                                         "head and tape every \u03bb = %2 steps");
    QTest::newRow("a loop expected, and proved") << kBackAndForth << QByteArray("c\t0\t\tloop") << false << true << "" << 0 << 4;
    QTest::newRow("döngü in capitals") << kBackAndForth << QByteArray("c\t0\t\tDÖNGÜ\t-") << false << true << "" << 0 << 4;
    QTest::newRow("the runner's words") << kBackAndForth << QByteArray("c\t0\t\tsonsuz döngü.") << false << true << "" << 0 << 4;
    QTest::newRow("a stop expected, a late loop") << kLate << QByteArray("c\t0\t1111111111\tnormal\t-") << false << false
                                                  << never.arg(11).arg(2) << 11 << 2;
    QTest::newRow("nothing checked, a long period")
        << kBetween << QByteArray("c\t0\tL11111111111111111111R\t\t-") << false << false << never.arg(1).arg(42) << 1 << 42;
    QTest::newRow("an error expected: a loop is none") << kBackAndForth << QByteArray("c\t0\t\terror\t-") << false << false
                                                       << never.arg(0).arg(4) << 0 << 4;
    QTest::newRow("a loop expected, a stop") << kHalts << QByteArray("c\t0\t\tloop") << false << false
                                             << "stopped with \"normal sonlanma.\", expected a loop" << -1 << 0;
    QTest::newRow("a loop expected, the step limit first")
        << kBackAndForth << QByteArray("c\t0\t\tloop\t\t2") << false << false
        << "step limit exceeded: 2 steps without a stop, and no loop proved" << -1 << 0;
    QTest::newRow("the reference loops, the program stops") << kHalts << QByteArray("c\t0\t") << true << false
                                                            << "stopped with \"normal sonlanma.\", expected a loop" << -1 << 0;
    QTest::newRow("the reference loops, the program loops otherwise")
        << kLate << QByteArray("c\t0\t1") << true << true << "" << 2 << 2;
}

// A case's verdict on a run that never stops: a loop passes only where one
// is expected, from the stop column or from a reference that loops, and
// fails any other case at once with the loop's first step and length, which
// varnok-run --loops finds too, by the command the report gives.
void TestGeneratedCases::loopVerdicts()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, line);
    QFETCH(bool, fromReference);
    QFETCH(bool, passes);
    QFETCH(QString, reason);
    QFETCH(int, start);
    QFETCH(int, length);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("p.vnk")), program));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("ref.vnk")), kBackAndForth));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), line + '\n'));
    QStringList args{"--json", "r.json", "cases.tsv", "p.vnk"};
    if (fromReference)
        args = QStringList{"--reference", "ref.vnk"} + args;
    const Result r = grade(dir.path(), args);
    QVERIFY2(r.status == (passes ? 0 : 1), qPrintable(r.out + r.err));
    const QJsonObject doc = parseJson(readFile(dir.filePath(QStringLiteral("r.json"))));
    if (fromReference)
        QCOMPARE(doc.value(QStringLiteral("cases")).toArray()[0].toObject().value(QStringLiteral("stop")).toString(), QStringLiteral("loop"));
    const QJsonObject c = programResult(doc, QStringLiteral("p.vnk")).value(QStringLiteral("cases")).toArray()[0].toObject();
    QCOMPARE(c.value(QStringLiteral("reason")).toString(), reason);
    if (start < 0) {
        QVERIFY(c.value(QStringLiteral("loop")).isNull());
    } else {
        QCOMPARE(c.value(QStringLiteral("loop")).toObject(), (QJsonObject{{"start", start}, {"length", length}}));
        QCOMPARE(c.value(QStringLiteral("stop")).toString(), QStringLiteral("sonsuz döngü."));
        QCOMPARE(c.value(QStringLiteral("step_limit")).toBool(), false);
    }
    if (passes)
        return;
    // The command at the end of the failure line, run by a shell.
    const qsizetype dash = r.out.indexOf(QStringLiteral(" \u2014 "));
    QVERIFY2(dash > 0, qPrintable(r.out));
    const QString command = r.out.mid(dash + 3).section(QLatin1Char('\n'), 0, 0);
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(VARNOK_RUN_PATH)).path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    sh.setProcessEnvironment(env);
    sh.setWorkingDirectory(dir.path());
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    QVERIFY(sh.waitForFinished(30000));
    const QString out = QString::fromUtf8(sh.readAllStandardOutput());
    if (start >= 0) {
        QCOMPARE(sh.exitCode(), 5);
        QVERIFY2(out.endsWith(QStringLiteral("Döngü başlangıcı: %1\nDöngü uzunluğu: %2\n").arg(start).arg(length)), qPrintable(command + '\n' + out));
    } else {
        QVERIFY2(!out.contains(QStringLiteral("Döngü")), qPrintable(command + '\n' + out));
    }
}

void TestGeneratedCases::allWords_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<int>("position");
    QTest::newRow("ab, 0 to 3") << "ab" << 0 << 3 << QStringList() << 0;
    QTest::newRow("the alphabet's order, not the code's") << "ba" << 1 << 3 << QStringList{"--position", "2"} << 2;
    QTest::newRow("one symbol") << "a" << 0 << 5 << QStringList() << 0;
    QTest::newRow("three symbols, one length") << "cab" << 2 << 2 << QStringList() << 0;
    QTest::newRow("Turkish letters and the blank") << "şa0" << 2 << 3 << QStringList() << 0;
}

// The cases are every word of the lengths, in shortlex order, each expected
// as the reference ends; the table holds no case; the number of words is in
// every report.
void TestGeneratedCases::allWords()
{
    QFETCH(QString, alphabet);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QStringList, more);
    QFETCH(int, position);
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    const QStringList args = QStringList{"--ascii", "--json", "r.json", "--csv", "r.csv", "--junit", "r.xml", "--reference",
                                         "reference.vnk", "--all-words", "--alphabet", alphabet, "--length",
                                         QStringLiteral("%1-%2").arg(min).arg(max)}
        + more + QStringList{"none.tsv", "class/right.vnk"};
    const Result r = grade(dir.path(), args);
    // The students' verdicts on symbols other than a and b do not matter here.
    QVERIFY2(r.status == 0 || r.status == 1, qPrintable(r.out + r.err));
    const QStringList words = shortlex(alphabet, min, max);
    const QString settings = QStringLiteral("--all-words --alphabet %1 --length %2-%3 --position %4 (%5 words)")
                                 .arg(alphabet)
                                 .arg(min)
                                 .arg(max)
                                 .arg(position)
                                 .arg(words.size());
    QVERIFY2(r.out.startsWith(QStringLiteral("Cases: %1 from none.tsv, reference reference.vnk\nGenerated cases: %2\n")
                                  .arg(words.size())
                                  .arg(settings)),
             qPrintable(r.out));

    const QJsonObject doc = parseJson(readFile(dir.filePath(QStringLiteral("r.json"))));
    QStringList got;
    for (const QJsonValue &v : doc.value(QStringLiteral("cases")).toArray()) {
        const QJsonObject c = v.toObject();
        got << c.value(QStringLiteral("inscription")).toString();
        QCOMPARE(c.value(QStringLiteral("position")).toInt(), position);
    }
    QCOMPARE(got, words);
    QCOMPARE(doc.value(QStringLiteral("random")).toObject().value(QStringLiteral("count")).toInt(), words.size());
    QCOMPARE(doc.value(QStringLiteral("random")).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("all-words"));
    QVERIFY(QString::fromUtf8(readFile(dir.filePath(QStringLiteral("r.csv")))).endsWith(settings + QStringLiteral("\r\n")));
    QVERIFY(QString::fromUtf8(readFile(dir.filePath(QStringLiteral("r.xml")))).contains(QStringLiteral("value=\"") + settings));
}

// The shortest failing word of each program is the first word, in shortlex
// order, on which varnok-run ends the program otherwise than the reference;
// the command reported repeats that run.
void TestGeneratedCases::counterexample()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    const Result r = grade(dir.path(), {"--json", "r.json", "--reference", "reference.vnk", "--all-words", "--alphabet", "ab",
                                        "--length", "0-4", "none.tsv", "class"});
    QCOMPARE(r.status, 1);
    const QJsonObject doc = parseJson(readFile(dir.filePath(QStringLiteral("r.json"))));
    const QStringList words = shortlex(QStringLiteral("ab"), 0, 4);
    QStringList expected;
    for (const QString &w : words)
        expected << runEnd(dir.path(), QStringLiteral("reference.vnk"), 0, w);
    int found = 0;
    for (const auto &[file, bytes] : kPrograms) {
        if (!file.startsWith(QStringLiteral("class/")))
            continue;
        qsizetype first = -1;
        for (qsizetype i = 0; i < words.size() && first < 0; ++i) {
            if (runEnd(dir.path(), file, 0, words[i]) != expected[i])
                first = i;
        }
        const QJsonValue x = programResult(doc, file).value(QStringLiteral("counterexample"));
        if (first < 0) {
            QVERIFY2(x.isNull(), qPrintable(file));
            continue;
        }
        ++found;
        const QJsonObject c = x.toObject();
        QCOMPARE(c.value(QStringLiteral("inscription")).toString(), words[first]);
        QCOMPARE(c.value(QStringLiteral("case")).toString(), QStringLiteral("w%1").arg(first + 1));
        QCOMPARE(c.value(QStringLiteral("position")).toInt(), 0);
        const QString line = file + QStringLiteral(": the shortest failing word is ")
            + (words[first].isEmpty() ? QStringLiteral("the empty word") : QLatin1Char('"') + words[first] + QLatin1Char('"'));
        QVERIFY2(r.out.contains(line), qPrintable(file + QLatin1Char('\n') + r.out));

        // The command, run by a shell that finds varnok-run, ends as the
        // student's run ends, not as the reference's.
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(VARNOK_RUN_PATH)).path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        sh.setProcessEnvironment(env);
        sh.setWorkingDirectory(dir.path());
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), c.value(QStringLiteral("command")).toString()});
        QVERIFY(sh.waitForFinished(30000));
        const QString end = runEnd({QString::fromUtf8(sh.readAllStandardOutput()), QString::fromUtf8(sh.readAllStandardError()), 0});
        QCOMPARE(end, runEnd(dir.path(), file, 0, words[first]));
        QVERIFY(end != expected[first]);
    }
    QCOMPARE(found, 5);
}

void TestGeneratedCases::randomCases_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    // The position most table cases start at.
    QTest::newRow("five of 254, at the usual position") << QByteArray("x\t3\ta\ny\t3\tab\nz\t5\tb\n")
                                                         << QStringList{"--random", "5", "--length", "1-7"} << 5 << 3;
    QTest::newRow("ten of fourteen") << QByteArray("x\t0\tab\n") << QStringList{"--random", "10", "--length", "1-3"} << 10 << 0;
    QTest::newRow("more asked than there are") << QByteArray("x\t1\tb\n") << QStringList{"--random", "20", "--length", "1-3"}
                                               << 13 << 1;
    QTest::newRow("the position given") << QByteArray("x\t3\ta\n") << QStringList{"--random", "6", "--length", "0-2", "--position", "4"}
                                        << 6 << 4;
}

// Random words are distinct, differ from the table's inscriptions at the
// same position, keep to the alphabet and the lengths, and start at the
// position most of the table's cases use.
void TestGeneratedCases::randomCases()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, args);
    QFETCH(int, count);
    QFETCH(int, position);
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), table));
    const Result r = grade(dir.path(), QStringList{"--json", "r.json", "--reference", "reference.vnk", "--alphabet", "ab", "--seed", "11"}
                                           + args + QStringList{"cases.tsv", "class/right.vnk"});
    QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    const QJsonObject doc = parseJson(readFile(dir.filePath(QStringLiteral("r.json"))));
    QSet<QString> seen;
    QSet<QString> tableWords;
    int generated = 0;
    const int min = args[args.indexOf(QStringLiteral("--length")) + 1].section(QLatin1Char('-'), 0, 0).toInt();
    const int max = args[args.indexOf(QStringLiteral("--length")) + 1].section(QLatin1Char('-'), 1, 1).toInt();
    for (const QJsonValue &v : doc.value(QStringLiteral("cases")).toArray()) {
        const QJsonObject c = v.toObject();
        const QString word = c.value(QStringLiteral("inscription")).toString();
        if (!c.value(QStringLiteral("line")).isNull()) {
            if (c.value(QStringLiteral("position")).toInt() == position)
                tableWords << word;
            continue;
        }
        ++generated;
        QCOMPARE(c.value(QStringLiteral("position")).toInt(), position);
        QVERIFY2(!seen.contains(word) && !tableWords.contains(word), qPrintable(word));
        seen << word;
        QVERIFY(word.size() >= min && word.size() <= max);
        QVERIFY(std::all_of(word.begin(), word.end(), [](QChar c) { return c == QLatin1Char('a') || c == QLatin1Char('b'); }));
    }
    QCOMPARE(generated, count);
    QCOMPARE(doc.value(QStringLiteral("random")).toObject().value(QStringLiteral("count")).toInt(), count);
}

void TestGeneratedCases::shrinking_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("kind");
    QTest::newRow("a tape wrong") << "class/pairs.vnk"
                                  << "tape, normal sonlanma.";
    QTest::newRow("a stop wrong") << "class/double-b.vnk"
                                  << "stop, 2. durum için koşul eksik!";
    QTest::newRow("from the third letter on") << "class/third.vnk"
                                              << "tape, normal sonlanma.";
    QTest::newRow("a loop") << "class/bb-loop.vnk"
                            << "loop";
}

// Every failed random case is reported shrunk to a word that fails in the
// same way, no longer than it, on which no single drop of a symbol and no
// replacement of one by the alphabet's first still fails that way. The
// shortest failing word is the smallest of them.
void TestGeneratedCases::shrinking()
{
    QFETCH(QString, program);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    const Result r = grade(dir.path(), {"--json", "r.json", "--junit", "r.xml", "--reference", "reference.vnk", "--random", "25",
                                        "--alphabet", "ab", "--length", "6-14", "--seed", "3", "none.tsv", program});
    const QString junit = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("r.xml"))));
    QCOMPARE(r.status, 1);
    const QJsonObject doc = parseJson(readFile(dir.filePath(QStringLiteral("r.json"))));
    const QJsonArray cases = doc.value(QStringLiteral("cases")).toArray();
    const QJsonObject result = programResult(doc, program);
    const QJsonArray results = result.value(QStringLiteral("cases")).toArray();

    // Each shrunk word and its neighbours, graded again as table cases.
    QByteArray table;
    QStringList rows;
    QString smallest;
    int shrunk = 0;
    for (qsizetype i = 0; i < results.size(); ++i) {
        const QJsonObject c = results[i].toObject();
        if (c.value(QStringLiteral("verdict")).toString() == QStringLiteral("pass"))
            continue;
        QCOMPARE(failure(c), kind);
        const QString original = cases[i].toObject().value(QStringLiteral("inscription")).toString();
        QString word = original;
        if (c.value(QStringLiteral("shrunk")).isObject()) {
            word = c.value(QStringLiteral("shrunk")).toObject().value(QStringLiteral("inscription")).toString();
            ++shrunk;
            QVERIFY2(r.out.contains(QStringLiteral("made smaller from \"%1\" to \"%2\"").arg(original, word)), qPrintable(r.out));
            QVERIFY2(junit.contains(QStringLiteral("made smaller to &quot;%1&quot;: ").arg(word)), qPrintable(junit));
        }
        QVERIFY(word.size() <= original.size());
        if (smallest.isNull() || word.size() < smallest.size() || (word.size() == smallest.size() && word < smallest))
            smallest = word;
        QStringList candidates{word};
        for (qsizetype k = 0; k < word.size(); ++k) {
            candidates << QString(word).remove(k, 1);
            if (word[k] != QLatin1Char('a'))
                candidates << QString(word).replace(k, 1, QStringLiteral("a"));
        }
        for (const QString &w : candidates) {
            rows << w;
            table += "n" + QByteArray::number(rows.size()) + "\t0\t" + w.toUtf8() + "\n";
        }
    }
    QVERIFY(shrunk > 0);
    QCOMPARE(result.value(QStringLiteral("counterexample")).toObject().value(QStringLiteral("inscription")).toString(), smallest);

    QVERIFY(writeFile(dir.filePath(QStringLiteral("again.tsv")), table));
    const Result again = grade(dir.path(), {"--json", "again.json", "--reference", "reference.vnk", "again.tsv", program});
    QVERIFY2(again.status == 1, qPrintable(again.err));
    const QJsonObject redone = parseJson(readFile(dir.filePath(QStringLiteral("again.json"))));
    const QJsonArray verdicts = programResult(redone, program).value(QStringLiteral("cases")).toArray();
    QCOMPARE(verdicts.size(), rows.size());
    // Walk the groups: a word, then its neighbours.
    qsizetype at = 0;
    while (at < rows.size()) {
        const QString w = rows[at];
        QCOMPARE(failure(verdicts[at].toObject()), kind);
        qsizetype neighbours = w.size() + w.count(QLatin1Char('b'));
        for (qsizetype k = 1; k <= neighbours; ++k)
            QVERIFY2(failure(verdicts[at + k].toObject()) != kind, qPrintable(w + QStringLiteral(" -> ") + rows[at + k]));
        at += 1 + neighbours;
    }
}

void TestGeneratedCases::sameOnAnyThreads_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("random cases, shrunk") << QStringList{"--random", "40", "--length", "3-12", "--seed", "9"};
    QTest::newRow("every word") << QStringList{"--all-words", "--length", "0-6"};
}

void TestGeneratedCases::sameOnAnyThreads()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    for (int i = 0; i < 12; ++i) {
        const QByteArray bytes = kPrograms[1 + i % (kPrograms.size() - 1)].second;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("class/copy%1.vnk").arg(i, 2, 10, QLatin1Char('0'))), bytes));
    }
    const QStringList common = QStringList{"--json", "r.json", "--reference", "reference.vnk", "--alphabet", "ab"} + args
        + QStringList{"none.tsv", "class"};
    const Result one = grade(dir.path(), QStringList{"-j", "1"} + common);
    const QByteArray json = readFile(dir.filePath(QStringLiteral("r.json")));
    const Result many = grade(dir.path(), QStringList{"-j", "8"} + common);
    QCOMPARE(one.status, 1);
    QCOMPARE(many.status, 1);
    QCOMPARE(many.out, one.out);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("r.json"))), json);
}

QTEST_GUILESS_MAIN(TestGeneratedCases)
#include "test_generated_cases.moc"
