// The grading command as a whole process: a small class of right and broken
// programs against a case table, in every report format; bad case tables
// with their line-numbered messages; a hostile student folder; the
// reference program and generated cases; the same output whatever the
// number of threads; the Turkish texts.

#include "support/devicenode.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <QRandomGenerator>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <vector>
#include <termios.h>
#include <unistd.h>

namespace {

// What one run of the grader left behind. The default status of -1 can't be an exit code, so a run
// that timed out, crashed or never started fails a comparison with the 0, 1 or 2 that the tests
// expect.
struct Result {
    QString out;
    QString err;
    int status = -1;
};

// Runs the grader in `dir` in the English or Turkish locale.
Result grade(const QString &dir, const QStringList &args, const QString &lang = QStringLiteral("C.UTF-8"))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These three variables take precedence over LANG when the message language is chosen. With
    // one of them inherited from the developer's shell, the `lang` argument would have no effect
    // and the text comparisons would depend on the machine.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral(VARNOK_GRADE_PATH), args);
    // Closes the child's standard input, so that a grader that tried to read it would see the end
    // of the input at once and not wait until the timeout.
    p.closeWriteChannel();
    // False both after 60 seconds without an exit and when the program could not be started. The
    // second wait collects the killed child, and the default Result returned keeps status -1 and
    // empty texts.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // Both streams are decoded as UTF-8, so the tests can compare them with Turkish and Greek
    // letters directly. An exit by a signal has no usable exit code and is reported as -1.
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

// Replaces the file if it is there already, which the tests use to put their own cases.tsv over
// the one from makeClass(). A short write counts as a failure, not only a failed open. Missing
// parent folders are not created, so the caller makes them first.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty result as an empty one. The callers compare
// the contents with a text that is not empty, so a report that was never written still fails the
// test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The class: a program that appends a 1 to a unary number, and three broken
// ones (a wrong symbol written, a next state that has no rules, a loop).
const QList<std::pair<QString, QByteArray>> kClass = {
    {QStringLiteral("loop.vnk"), "001,0,1,>,002\r\n001,1,1,>,002\r\n002,0,0,<,001\r\n002,1,1,<,001\r\n"},
    {QStringLiteral("missing-state.vnk"), "001,1,1,>,002\r\n001,0,1,<,DUR\r\n"},
    {QStringLiteral("right.vnk"), "001,1,1,>,001\r\n001,0,1,<,DUR\r\n"},
    {QStringLiteral("wrong-symbol.vnk"), "001,1,1,>,001\r\n001,0,2,<,DUR\r\n"},
};

// The halting rule of "edge" moves off the tape: the run reports "bant
// aşımı!" and then "normal sonlanma.".
const QByteArray kCases = "# name\tposition\tinscription\tstop\ttape\tsteps\tpoints\n"
                          "blank\t3\t\tnormal\t1\t1000\n"
                          "three\t0\t111\tnormal\t1111\t1000\n"
                          "\n"
                          "offset\t10\t11\tnormal\t111\t1000\t2\n"
                          "edge\t0\t\tbant aşımı!\t-\t1000\n";

// The expected terminal table for kCases run over kClass. The cases are worth 1, 1, 2 and 1
// points, so missing-state.vnk, which passes blank and edge, has 2 of 5 or 40.0 %. In the loop
// lines, case blank writes its 1 in the first step, so the repeated configuration starts at step
// 1; case three changes no cell and repeats from step 0. The command at the end of a line leaves
// out a position of 0 and an empty tape.
const QString kTable = QStringLiteral(
    "Cases: 4 from cases.tsv\n"
    "\n"
    "Program                 1 2 3 4  Points      %\n"
    "class/loop.vnk          - - - -     0/5    0.0\n"
    "class/missing-state.vnk + - - +     2/5   40.0\n"
    "class/right.vnk         + + + +     5/5  100.0\n"
    "class/wrong-symbol.vnk  - - - +     1/5   20.0\n"
    "\n"
    "Failed cases, the first reason of each:\n"
    "class/loop.vnk, case 1 (blank): never stops: from step \u03bc = 1 on, the machine comes back to the same state, head and tape every \u03bb = 2 steps \u2014 varnok-run --loops --position 3 --max-steps 1000 class/loop.vnk\n"
    "class/loop.vnk, case 2 (three): never stops: from step \u03bc = 0 on, the machine comes back to the same state, head and tape every \u03bb = 2 steps \u2014 varnok-run --loops --tape 111 --max-steps 1000 class/loop.vnk\n"
    "class/loop.vnk, case 3 (offset): never stops: from step \u03bc = 0 on, the machine comes back to the same state, head and tape every \u03bb = 2 steps \u2014 varnok-run --loops --position 10 --tape 11 --max-steps 1000 class/loop.vnk\n"
    "class/loop.vnk, case 4 (edge): never stops: from step \u03bc = 1 on, the machine comes back to the same state, head and tape every \u03bb = 2 steps \u2014 varnok-run --loops --max-steps 1000 class/loop.vnk\n"
    "class/missing-state.vnk, case 2 (three): stopped with \"belirtilen durum bulunamadı!\", expected \"normal sonlanma.\" \u2014 varnok-run --tape 111 --max-steps 1000 class/missing-state.vnk\n"
    "    class/missing-state.vnk:1: error: state 2, the next state, has no rules: a run that takes this rule stops there\n"
    "class/missing-state.vnk, case 3 (offset): stopped with \"belirtilen durum bulunamadı!\", expected \"normal sonlanma.\" \u2014 varnok-run --position 10 --tape 11 --max-steps 1000 class/missing-state.vnk\n"
    "class/wrong-symbol.vnk, case 1 (blank): the tape is 2, expected 1 (the first difference at cell 3) \u2014 varnok-run --position 3 --max-steps 1000 class/wrong-symbol.vnk\n"
    "class/wrong-symbol.vnk, case 2 (three): the tape is 1112, expected 1111 (the first difference at cell 3) \u2014 varnok-run --tape 111 --max-steps 1000 class/wrong-symbol.vnk\n"
    "class/wrong-symbol.vnk, case 3 (offset): the tape is 112, expected 111 (the first difference at cell 12) \u2014 varnok-run --position 10 --tape 11 --max-steps 1000 class/wrong-symbol.vnk\n"
    "\n"
    "1 of 4 programs passed every case.\n");

// A folder with the class and the case table in it.
bool makeClass(const QTemporaryDir &dir)
{
    // Returns false at the first step that fails, so every caller wraps the call in QVERIFY. The
    // programs go into the subfolder class and the table beside it, which is why reports name them
    // as class/right.vnk when the grader runs in `dir`.
    if (!QDir(dir.path()).mkpath(QStringLiteral("class")) || !writeFile(dir.filePath(QStringLiteral("cases.tsv")), kCases))
        return false;
    // All four programs are written in the order of kClass, which is also their order by name.
    // Tests that pick one by index, such as kClass[2] for right.vnk, depend on that order staying
    // as it is.
    for (const auto &[name, bytes] : kClass) {
        if (!writeFile(dir.filePath(QStringLiteral("class/") + name), bytes))
            return false;
    }
    return true;
}

// Never fails by itself: bytes that are not JSON, or whose top level is not an object, give an
// empty object after at most a warning. The values read from it are then empty or zero, and the
// caller's comparisons report the failure.
QJsonObject parseJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("JSON: %s at %d", qPrintable(error.errorString()), error.offset);
    return doc.object();
}

} // namespace

// The tests of the grading command. Qt Test calls each private slot as a test, and a slot ending
// in _data first fills the table of rows that the slot of the same name then runs through, one
// call a row. The class has no fields: a test builds what it needs in its own temporary folder, so
// the tests don't depend on each other or on their order.
class TestGrader : public QObject {
    Q_OBJECT

private slots:
    void terminalTable();
    void csv();
    void json_data();
    void json();
    void junit();
    void badTables_data();
    void badTables();
    void usage_data();
    void usage();
    void hostileFolder_data();
    void hostileFolder();
    void reference();
    void sameOutputOnAnyThreads();
    void turkish();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void examples_data();
    void examples();
    void unreadableAsNobody();
    void progressBar_data();
    void progressBar();
    void controlCharacters();
    void agreesWithTheRunner();
};

void TestGrader::terminalTable()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // With --ascii the marks are + and -, and the whole output is compared with kTable, spaces
    // included. A change to a heading, a column width or the wording of a reason has to be made
    // there too.
    const Result r = grade(dir.path(), {QStringLiteral("--ascii"), QStringLiteral("cases.tsv"), QStringLiteral("class")});
    QCOMPARE(r.out, kTable);
    // Into a pipe: no progress bar, nothing on standard error.
    QCOMPARE(r.err, QString());
    // Status 1 means that the grading ran and at least one program failed a case. Status 0 is for
    // a class where every program passed, and 2 for a run that could not be carried out.
    QCOMPARE(r.status, 1);

    // The same table as a Windows editor saves it: a byte order mark and CR LF.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), "\xef\xbb\xbf" + QByteArray(kCases).replace("\n", "\r\n")));
    // The carriage returns must not end up in the last column and the byte order mark must not
    // hide the # of the header line; either would change the table or stop the run with messages.
    QCOMPARE(grade(dir.path(), {QStringLiteral("--ascii"), QStringLiteral("cases.tsv"), QStringLiteral("class")}).out, kTable);

    // Every case of the right program alone: status 0, the marks of a
    // terminal that shows them.
    const Result right = grade(dir.path(), {QStringLiteral("cases.tsv"), QStringLiteral("class/right.vnk")});
    QCOMPARE(right.status, 0);
    QVERIFY2(right.out.contains(QStringLiteral("class/right.vnk \u2713 \u2713 \u2713 \u2713     5/5  100.0\n")), qPrintable(right.out));
    QVERIFY(right.out.endsWith(QStringLiteral("\n1 of 1 programs passed every case.\n")));

    // More than 20 cases: side by side in groups of ten.
    QByteArray many;
    // Case c has c ones on the tape from cell 3 on and expects c + 1 of them, which right.vnk
    // produces. Only c = 21 expects 22 zeros instead, so the 22nd case fails: the second mark of
    // the third group. That leaves 22 of 23 points, 95.65 %, shown as 95.7.
    for (int c = 0; c < 23; ++c)
        many += "c" + QByteArray::number(c) + "\t3\t" + QByteArray(c, '1') + "\tnormal\t" + QByteArray(c + 1, c == 21 ? '0' : '1') + "\n";
    QVERIFY(writeFile(dir.filePath(QStringLiteral("many.tsv")), many));
    const Result grouped = grade(dir.path(), {QStringLiteral("--ascii"), QStringLiteral("many.tsv"), QStringLiteral("class/right.vnk")});
    QCOMPARE(grouped.status, 1);
    QVERIFY2(grouped.out.contains(QStringLiteral("\n"
                                                 "Program         1          11         21   Points      %\n"
                                                 "class/right.vnk ++++++++++ ++++++++++ +-+   22/23   95.7\n")),
             qPrintable(grouped.out));
}

void TestGrader::csv()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // The report goes into the file named after --csv, relative to the working folder that grade()
    // sets. The exit status still tells about the grading, as it does without a report.
    const Result r = grade(dir.path(), {QStringLiteral("--csv"), QStringLiteral("notlar.csv"), QStringLiteral("cases.tsv"),
                                        QStringLiteral("class")});
    QCOMPARE(r.status, 1);
    // Compared byte for byte: a byte order mark, semicolons between the fields, CR LF after each
    // line and a comma as the decimal sign, although the run is in an English locale. A case is 1
    // when passed and 0 when failed, and the last field is empty for a program that could be
    // graded.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("notlar.csv"))),
             QByteArray("\xef\xbb\xbfprogram;blank;three;offset;edge;points;percent;problem\r\n"
                        "class/loop.vnk;0;0;0;0;0;0,0;\r\n"
                        "class/missing-state.vnk;1;0;0;1;2;40,0;\r\n"
                        "class/right.vnk;1;1;1;1;5;100,0;\r\n"
                        "class/wrong-symbol.vnk;0;0;0;1;1;20,0;\r\n"));

    // Names a spreadsheet would take for a formula or split, and fractional
    // points.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), "a;b\t3\t\tnormal\t1\t1000\t1,5\n\"q\"\t3\t\tnormal\t2\t1000\t0.25\n"));
    // This is right.vnk under a name that starts with an equals sign. It leaves the tape 1, so it
    // passes the first case and fails the second, which expects 2.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("=cmd.vnk")), kClass[2].second));
    const Result odd = grade(dir.path(), {QStringLiteral("--csv"), QStringLiteral("o.csv"), QStringLiteral("cases.tsv"),
                                          QStringLiteral("=cmd.vnk")});
    QCOMPARE(odd.status, 1);
    // A field with a semicolon or a quotation mark is put in quotation marks with inner ones
    // doubled, and the leading equals sign gets an apostrophe before it. The points were written
    // as 1,5 and 0.25, so both decimal signs are read: 1.5 of 1.75 is 85.7 %.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("o.csv"))),
             QByteArray("\xef\xbb\xbfprogram;\"a;b\";\"\"\"q\"\"\";points;percent;problem\r\n"
                        "'=cmd.vnk;1;0;1,5;85,7;\r\n"));
}

void TestGrader::json_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("verdicts"); // one letter a case: p passed, f failed
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("failedCase");   // the case whose reason is checked, or -1
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("reason");

    // On the blank tape the first step writes a 1 at cell 3, and from then on the head goes back
    // and forth between cells 3 and 4. The configuration after step 1 comes back after step 3,
    // which gives the start 1 and the length 2.
    QTest::newRow("loop") << "class/loop.vnk" << "ffff" << 0.0 << 0 << "sonsuz döngü." << "1"
                          << "never stops: from step \u03bc = 1 on, the machine comes back to the same state, head and tape every \u03bb = 2 steps";
    // The rule for 1 rewrites the 1 and goes to state 2, which has no rules, so the run stops
    // after one step with the tape still 111. The cases blank and edge begin on a blank cell and
    // never take that rule.
    QTest::newRow("missing state") << "class/missing-state.vnk" << "pffp" << 2.0 << 1 << "belirtilen durum bulunamadı!"
                                   << "111" << "stopped with \"belirtilen durum bulunamadı!\", expected \"normal sonlanma.\"";
    QTest::newRow("right") << "class/right.vnk" << "pppp" << 5.0 << -1 << "" << "" << "";
    // The inscription fills cells 10 and 11, and the program writes its 2 at cell 12. That is why
    // the reason names cell 12, counted from the start of the tape and not from the inscription.
    // Case edge passes, since its - means that the tape is not compared.
    QTest::newRow("wrong symbol") << "class/wrong-symbol.vnk" << "fffp" << 1.0 << 2 << "normal sonlanma." << "112"
                                  << "the tape is 112, expected 111 (the first difference at cell 12)";
}

void TestGrader::json()
{
    QFETCH(QString, program);
    QFETCH(QString, verdicts);
    QFETCH(double, points);
    QFETCH(int, failedCase);
    QFETCH(QString, stop);
    QFETCH(QString, tape);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // Every row grades the whole class again and then looks at one program only, so the totals
    // over the class below are the same for all rows.
    const Result r = grade(dir.path(), {QStringLiteral("--json"), QStringLiteral("r.json"), QStringLiteral("cases.tsv"),
                                        QStringLiteral("class")});
    QCOMPARE(r.status, 1);
    const QJsonObject doc = parseJson(readFile(dir.filePath(QStringLiteral("r.json"))));
    QCOMPARE(doc.value(QStringLiteral("cases")).toArray().size(), 4);
    QCOMPARE(doc.value(QStringLiteral("summary")).toObject().value(QStringLiteral("all_passed")).toInt(), 1);
    QJsonObject found;
    for (const QJsonValue &p : doc.value(QStringLiteral("programs")).toArray()) {
        if (p.toObject().value(QStringLiteral("file")).toString() == program)
            found = p.toObject();
    }
    // Without this check a program missing from the report would show up as a puzzling mismatch of
    // its points; here the message is the name that was not found.
    QVERIFY2(!found.isEmpty(), qPrintable(program));
    QCOMPARE(found.value(QStringLiteral("points")).toDouble(), points);
    QCOMPARE(found.value(QStringLiteral("total")).toDouble(), 5.0);
    const QJsonArray cases = found.value(QStringLiteral("cases")).toArray();
    QString got;
    // Joins the first letters of the verdicts in case order, so that one comparison such as pffp
    // covers the number of cases, their order and their results.
    for (const QJsonValue &c : cases)
        got += c.toObject().value(QStringLiteral("verdict")).toString().left(1);
    QCOMPARE(got, verdicts);
    // Rows with -1 have no failed case to look at, and their stop, tape and reason columns are
    // empty.
    if (failedCase >= 0) {
        const QJsonObject c = cases[failedCase].toObject();
        QCOMPARE(c.value(QStringLiteral("stop")).toString(), stop);
        QCOMPARE(c.value(QStringLiteral("tape")).toString(), tape);
        QCOMPARE(c.value(QStringLiteral("reason")).toString(), reason);
        // A proved loop's first step and length; null for every other run.
        if (stop == QStringLiteral("sonsuz döngü."))
            QCOMPARE(c.value(QStringLiteral("loop")).toObject(), (QJsonObject{{"start", 1}, {"length", 2}}));
        else
            QVERIFY(c.value(QStringLiteral("loop")).isNull());
    }
    // The edge case stops twice; its stops are all there.
    const QJsonArray edgeStops = cases[3].toObject().value(QStringLiteral("stops")).toArray();
    if (program == QLatin1String("class/right.vnk")) {
        // The size is checked first, so that the index on the next line is within the array.
        QCOMPARE(edgeStops.size(), 2);
        QCOMPARE(edgeStops[0].toString(), QStringLiteral("bant aşımı!"));
    }
}

void TestGrader::junit()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // A tape with a control character and a program named with XML's own
    // characters: the file must stay well-formed.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("class/a&<b>.vnk")), "001,0,\x01,>,DUR\r\n"));
    const Result r = grade(dir.path(), {QStringLiteral("--junit"), QStringLiteral("r.xml"), QStringLiteral("cases.tsv"),
                                        QStringLiteral("class")});
    QCOMPARE(r.status, 1);

    // What is read back for one testsuite element. `tests` and `failures` are the counts the file
    // states, while `cases` and `messages` are collected from the elements inside it, so the two
    // can be compared.
    struct Suite {
        QString name;
        int tests = 0;
        int failures = 0;
        int cases = 0;
        QStringList messages = {};
    };
    QList<Suite> suites;
    QXmlStreamReader xml(readFile(dir.filePath(QStringLiteral("r.xml"))));
    // The names of the elements open at this point, outermost first. A name is added only after
    // the checks for its start tag, so during those checks the last entry is the parent element.
    QStringList path;
    // The loop also ends at the first error in the XML, because atEnd() is then true. An error
    // therefore has to be looked for after the loop, or half a file could pass for a whole one.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("testsuite")) {
                QCOMPARE(path, QStringList{QStringLiteral("testsuites")});
                suites.append({xml.attributes().value(QStringLiteral("name")).toString(),
                               xml.attributes().value(QStringLiteral("tests")).toInt(),
                               xml.attributes().value(QStringLiteral("failures")).toInt()});
                QVERIFY(xml.attributes().hasAttribute(QStringLiteral("time")));
            } else if (name == QLatin1String("testcase")) {
                // Relies on a testsuite having been opened before: last() must not be called on an
                // empty list.
                ++suites.last().cases;
                QCOMPARE(xml.attributes().value(QStringLiteral("classname")).toString(), suites.last().name);
            } else if (name == QLatin1String("failure")) {
                QCOMPARE(path.last(), QStringLiteral("testcase"));
                // The reader has already turned the escaped characters back, so the messages and
                // names compared below are in their plain form.
                suites.last().messages << xml.attributes().value(QStringLiteral("message")).toString();
            }
            path << name;
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    // A raw control character or an unescaped & or < from the added program would be an error
    // here, since XML 1.0 does not allow them in an attribute.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The four programs of the class and the added one. The loop below takes expected[i] for each
    // suite, so it needs this count to hold, and the list has to follow the order of the names.
    QCOMPARE(suites.size(), 5);
    const QList<std::tuple<QString, int, QString>> expected = {
        {QStringLiteral("class/a&<b>.vnk"), 4, QStringLiteral("the tape is ^A, expected 1 (the first difference at cell 3)")},
        {QStringLiteral("class/loop.vnk"), 4,
         QStringLiteral("never stops: from step \u03bc = 1 on, the machine comes back to the same state, head and tape every \u03bb = 2 steps")},
        {QStringLiteral("class/missing-state.vnk"), 2, QStringLiteral("stopped with \"belirtilen durum bulunamadı!\", expected \"normal sonlanma.\"")},
        {QStringLiteral("class/right.vnk"), 0, QString()},
        {QStringLiteral("class/wrong-symbol.vnk"), 3, QStringLiteral("the tape is 2, expected 1 (the first difference at cell 3)")},
    };
    // The failures are counted twice, as the number the suite states and as the failure elements
    // found in it. Only the first message is compared, and a program with no failure has none,
    // hence the condition before first().
    for (qsizetype i = 0; i < suites.size(); ++i) {
        const auto &[name, failures, first] = expected[i];
        QCOMPARE(suites[i].name, name);
        QCOMPARE(suites[i].tests, 4);
        QCOMPARE(suites[i].cases, 4);
        QCOMPARE(suites[i].failures, failures);
        QCOMPARE(suites[i].messages.size(), failures);
        if (failures > 0)
            QCOMPARE(suites[i].messages.first(), first);
    }
}

void TestGrader::badTables_data()
{
    // `messages` is the whole of standard error, in order, so a row also shows that the good lines
    // in its table draw no message.
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("messages");

    QTest::newRow("every bad line, numbered")
        << QByteArray("# a header line\n"
                      "ok\t0\t1\tnormal\t1\n"
                      "a b c 0 normal\n"
                      "pos\tx\t1\n"
                      "far\t4096\t1\n"
                      "\n"
                      "stop\t0\t1\tfinished\n"
                      "many\t0\t1\tnormal\t1\t5\t1\tgizli\textra\n"
                      "steps\t0\t1\tnormal\t1\t0\n"
                      "points\t0\t1\tnormal\t1\t5\t-1\n"
                      "paused\t0\t1\tdurdurulma.\n"
                      "two\tx\t\tbad\n"
                      "looping\t0\t1\tloop\t11\n"
                      "hide\t0\t1\tnormal\t1\t5\t1\tsecret\n")
        << "cases.tsv:3: only one column: the columns are separated by tabs, not spaces\n"
           "cases.tsv:4: the position \"x\" is not a whole number from 0 to 4095\n"
           "cases.tsv:5: the position \"4096\" is not a whole number from 0 to 4095\n"
           "cases.tsv:7: the stop \"finished\" is neither normal, error, loop nor one of the machine's stop texts\n"
           "cases.tsv:8: 9 columns, at most 8 are allowed\n"
           "cases.tsv:9: the step limit \"0\" is not a whole number greater than 0\n"
           "cases.tsv:10: the points \"-1\" are not a number of 0 or more\n"
           "cases.tsv:11: the stop \"durdurulma.\" is neither normal, error, loop nor one of the machine's stop texts\n"
           "cases.tsv:12: the position \"x\" is not a whole number from 0 to 4095\n"
           "cases.tsv:12: the stop \"bad\" is neither normal, error, loop nor one of the machine's stop texts\n"
           "cases.tsv:13: a case that expects a loop checks no tape: leave its tape column empty or -\n"
           "cases.tsv:14: the eighth column \"secret\" is neither gizli (hidden) nor empty\n"
           "cases.tsv: read as UTF-8\n";
    // The bytes FE F0 cannot occur in UTF-8, so the whole table is read as windows-1254. The first
    // line is then correct, and the second is wrong on purpose so that the run stops and names the
    // encoding.
    QTest::newRow("windows-1254, a letter outside the code page")
        << QByteArray("\xfe\xf0\t0\t\xfe\xf0\xdd\tnormal\n" // şğ şğİ: read as the code page
                      "bad\tq\n")
        << "cases.tsv:2: the position \"q\" is not a whole number from 0 to 4095\n"
           "cases.tsv: read as windows-1254, since it is not valid UTF-8\n";
    QTest::newRow("UTF-8, a character the tape cannot hold")
        << QByteArray("ş\t0\t\xe2\x82\xac\tnormal\n" // the euro sign is in the code page
                      "x\t0\t\xe2\x98\x83\n") // a snowman is not
        << "cases.tsv:2: the inscription holds \"\u2603\", which the Turkish code page has no cell for\n"
           "cases.tsv: read as UTF-8\n";
    // A NUL would be repeated as a blank by the command line, and an
    // inscription that runs off the tape's end is cut without a word.
    QTest::newRow("control characters and an inscription off the tape")
        << QByteArray("nul\t0\t1") + '\0' + QByteArray("1\tnormal\n"
                      "esc\t0\t\x1b\n"
                      "del\t0\tab\x7f\n"
                      "fits\t4094\t11\tnormal\n"
                      "long\t4095\t11\tnormal\n"
                      "4097\t\t" + QByteArray(4097, '1') + "\n")
        << "cases.tsv:1: the inscription holds the control character ^@ at character 2\n"
           "cases.tsv:2: the inscription holds the control character ^[ at character 1\n"
           "cases.tsv:3: the inscription holds the control character ^? at character 3\n"
           "cases.tsv:5: the inscription of 2 cells does not fit on the tape from position 4095: the tape has 1 cells from there to its end\n"
           "cases.tsv:6: the inscription of 4097 cells does not fit on the tape from position 0: the tape has 4096 cells from there to its end\n"
           "cases.tsv: read as UTF-8\n";
    // A table without a single case is an error of its own. Its message begins with the name of
    // the program and not with a line number, as there is no line to point to.
    QTest::newRow("no case") << QByteArray("# only a header\n\n") << "varnok-grade: cases.tsv holds no case\n";
}

void TestGrader::badTables()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, messages);
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // Replaces the good table from makeClass(). The class folder stays as it was, so whatever is
    // reported comes from the table.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), table));
    const Result r = grade(dir.path(), {QStringLiteral("cases.tsv"), QStringLiteral("class")});
    // Compared before the status, so that a failure shows the messages that differ and not just a
    // number.
    QCOMPARE(r.err, messages);
    QCOMPARE(r.out, QString()); // nothing ran
    QCOMPARE(r.status, 2);
}

void TestGrader::usage_data()
{
    // `message` is the first line of standard error without the program's name, which usage() puts
    // in front where it belongs.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << "no case table given";
    QTest::newRow("no programs") << QStringList{"cases.tsv"} << "no program file or folder given";
    QTest::newRow("unknown option") << QStringList{"--colour", "cases.tsv", "class"} << "unexpected argument '--colour'";
    QTest::newRow("jobs zero") << QStringList{"-j", "0", "cases.tsv", "class"} << "--jobs needs a whole number from 1 to 1024";
    QTest::newRow("random without reference") << QStringList{"--random", "5", "cases.tsv", "class"}
                                              << "--random needs --reference: the generated cases expect what the reference does";
    QTest::newRow("seed without random") << QStringList{"--seed", "5", "cases.tsv", "class"}
                                         << "--seed has no use without --random or --all-words";
    QTest::newRow("all words without reference") << QStringList{"--all-words", "cases.tsv", "class"}
                                                 << "--all-words needs --reference: the generated cases expect what the reference does";
    QTest::newRow("all words and random") << QStringList{"--reference", "class/right.vnk", "--all-words", "--random", "5", "cases.tsv", "class"}
                                          << "--random and --all-words cannot be used together: --all-words already has every word";
    QTest::newRow("all words with a seed") << QStringList{"--reference", "class/right.vnk", "--all-words", "--seed", "5", "cases.tsv", "class"}
                                           << "--seed has no use with --all-words: its words are not drawn at random";
    QTest::newRow("a symbol twice") << QStringList{"--reference", "class/right.vnk", "--all-words", "--alphabet", "aba", "cases.tsv", "class"}
                                    << "--alphabet names the symbol a twice";
    // The words of 0 to 7 symbols over ten digits number 1 + 10 + 100 and so on up to 10,000,000,
    // together 11,111,111. The empty word is one of them.
    QTest::newRow("too many words") << QStringList{"--reference", "class/right.vnk", "--all-words", "--alphabet", "0123456789",
                                                   "--length", "0-7", "cases.tsv", "class"}
                                    << "--all-words would make 11,111,111 cases (every word of 0 to 7 symbols over 0123456789), more than the 2,000,000 allowed";
    // Over two symbols the words of 4000 symbols alone number 2 to the power 4000. A count kept in
    // 64 bits would wrap round and might fall below the limit, so this case has a message that
    // gives no exact number.
    QTest::newRow("words beyond counting") << QStringList{"--reference", "class/right.vnk", "--all-words", "--alphabet", "ab",
                                                          "--length", "4000-4096", "cases.tsv", "class"}
                                           << "--all-words would make more than 2^64 cases (every word of 4000 to 4096 symbols over ab), more than the 2,000,000 allowed";
    QTest::newRow("bad length") << QStringList{"--reference", "class/right.vnk", "--random", "5", "--length", "5-2", "cases.tsv", "class"}
                                << "--length needs MIN-MAX, two whole numbers from 0 to 4096, MIN not above MAX";
    QTest::newRow("alphabet with a control character")
        << QStringList{"--reference", "class/right.vnk", "--random", "5", "--alphabet", "1\x01", "cases.tsv", "class"}
        << "--alphabet holds a control character";
    // Only the longest word matters: from cell 4090 to the last cell, 4095, there is room for 6
    // symbols, and 10 are asked for.
    QTest::newRow("generated inscriptions off the tape")
        << QStringList{"--reference", "class/right.vnk", "--random", "5", "--length", "1-10", "--position", "4090", "cases.tsv", "class"}
        << "--length and --position: an inscription of 10 cells from position 4090 does not fit on the tape of 4096 cells";
    QTest::newRow("roster, a line without a name") << QStringList{"--roster", "bad-roster.txt", "cases.tsv", "class"}
                                                   << "bad-roster.txt:2: 1 fields: a student's line has a number, a name and, if need be, a file name or pattern, separated by tabs or semicolons";
    QTest::newRow("roster, a number twice") << QStringList{"--roster", "twice-roster.txt", "cases.tsv", "class"}
                                            << "twice-roster.txt:3: the student number 7 is on the list twice";
    // The same check and message as varnok-run's --position.
    QTest::newRow("position off the tape")
        << QStringList{"--reference", "class/right.vnk", "--random", "5", "--position", "4096", "cases.tsv", "class"}
        << "--position needs a whole number from 0 to 4095, not '4096'";
    QTest::newRow("missing table") << QStringList{"nothere.tsv", "class"} << "cannot open nothere.tsv: no such file or folder";
    // Opening a FIFO for reading waits until someone opens it for writing, which nobody does here.
    // The grader has to look at the kind of file first; otherwise the run would only end at the
    // timeout in grade().
    QTest::newRow("table is a FIFO") << QStringList{"fifo.tsv", "class"} << "cannot open fifo.tsv: it is a FIFO, not a file";
    // The name class exists but is a folder. The reason is the same as for any other file that
    // cannot be opened, after a beginning that says which of the files is meant.
    QTest::newRow("reference unreadable") << QStringList{"--reference", "class", "cases.tsv", "class"}
                                          << "the reference program cannot be used: cannot open class: it is a folder, not a file";
    QTest::newRow("empty folder") << QStringList{"cases.tsv", "empty"} << "no program files: the folders given hold no *.vnk file";
}

void TestGrader::usage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.tsv"))).constData(), 0600), 0);
    // One list separates its fields with semicolons and the other with tabs; both are accepted.
    // All of these files are made for every row, whether its arguments name them or not.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("bad-roster.txt")), "No;Ad\n12345\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("twice-roster.txt")), "7\tAli\n8\tAyşe\n7\tVeli\n"));
    const Result r = grade(dir.path(), args);
    // The class list's lines are named like the case table's.
    const QString prefix = message.contains(QLatin1String("roster.txt:")) ? QString() : QStringLiteral("varnok-grade: ");
    // Only the first line is compared, as more text may follow it.
    QCOMPARE(r.err.section(QLatin1Char('\n'), 0, 0), prefix + message);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.status, 2);
}

void TestGrader::hostileFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("problem"); // empty: graded
    QTest::addColumn<QString>("verdicts");

    // Sorted by name, as the folder gives them.
    QTest::newRow("binary") << "binary.vnk" << "cannot open class/binary.vnk: a binary file, not a program: a zero byte at offset 13" << "ffff";
    QTest::newRow("empty") << "empty.vnk" << "the file holds no program: it is empty" << "ffff";
    // Tests run as root, who may read any file: a FIFO and a folder are the
    // files this process truly cannot read.
    QTest::newRow("FIFO") << "fifo.vnk" << "cannot open class/fifo.vnk: it is a FIFO, not a file" << "ffff";
    QTest::newRow("folder") << "folder.vnk" << "cannot open class/folder.vnk: it is a folder, not a file" << "ffff";
    // This program can be opened, so it has no problem text, but it must still fail every case
    // without stopping the grader.
    QTest::newRow("random bytes") << "random.vnk" << "" << "ffff";
    QTest::newRow("right") << "right.vnk" << "" << "pppp";
    // The file has 2 to the power 30 bytes. The limit is on the size of the file, and the reason
    // states both numbers.
    QTest::newRow("1 GB sparse") << "sparse.vnk" << "cannot open class/sparse.vnk: 1073741824 bytes, more than the 262144 a program file may hold" << "ffff";
    QTest::newRow("Turkish name") << "şık ğüİ.vnk" << "" << "pppp";
    QTest::newRow("4096 cells and every byte") << "wide.vnk" << "" << "ffff";
}

void TestGrader::hostileFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, problem);
    QFETCH(QString, verdicts);

    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    const QString cls = dir.filePath(QStringLiteral("class"));
    // Takes away the four programs of makeClass(), so that the folder holds just the files made
    // below. The next step creates the folder again along with a subfolder whose name ends in
    // .vnk.
    QDir(cls).removeRecursively();
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("class/folder.vnk")));
    QVERIFY(writeFile(cls + QStringLiteral("/right.vnk"), kClass[2].second));
    QVERIFY(writeFile(cls + QStringLiteral("/şık ğüİ.vnk"), kClass[2].second));
    // The rule takes 13 bytes, which puts the zero byte at offset 13, as the expected message
    // says. The length of 20 is given because the text would otherwise end at that byte, and the
    // literal is split after \x7f because the E would be read as another hexadecimal digit.
    QVERIFY(writeFile(cls + QStringLiteral("/binary.vnk"), QByteArray("001,0,1,>,DUR\0\x7f" "ELF\x01\x02", 20)));
    // Not a file of zero bytes: line ends and spaces alone are also reported as an empty program.
    QVERIFY(writeFile(cls + QStringLiteral("/empty.vnk"), "\r\n  \r\n"));
    QCOMPARE(::mkfifo(QFile::encodeName(cls + QStringLiteral("/fifo.vnk")).constData(), 0600), 0);
    {
        // At 200,000 bytes the file stays below the limit of 262,144. The values run from 1 to
        // 255, as a zero byte would have it refused as a binary file, and the fixed seed gives the
        // same bytes in every run.
        QByteArray random(200000, '\0');
        QRandomGenerator rng(11);
        for (char &c : random)
            c = char(1 + rng.bounded(255));
        QVERIFY(writeFile(cls + QStringLiteral("/random.vnk"), random));
    }
    QVERIFY(writeFile(cls + QStringLiteral("/sparse.vnk"), QByteArray()));
    // Extending the file leaves a hole, so it has the size of 1 GB but takes up hardly any disk
    // space.
    QCOMPARE(::truncate(QFile::encodeName(cls + QStringLiteral("/sparse.vnk")).constData(), off_t(1) << 30), 0);
    {
        // Every byte value but the zero byte as a symbol, and a run over the
        // whole tape: state 1 writes every symbol it reads on the way right.
        QByteArray wide;
        for (int b = 1; b < 256; ++b) {
            // CR and LF would end the line in the middle of a rule. The 0 is the blank and gets a
            // rule of its own after the loop.
            if (b == '\r' || b == '\n' || b == '0')
                continue;
            wide += "001," + QByteArray(1, char(b)) + ',' + QByteArray(1, char(b)) + ",>,001\r\n";
        }
        // A blank turns into an escape character and the head moves on, so a run on an empty tape
        // fills every cell to its right with one.
        wide += "001,0,\x1b,>,001\r\n";
        QVERIFY(writeFile(cls + QStringLiteral("/wide.vnk"), wide));
    }
    // A file in a folder below is not graded.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("class/sub")));
    QVERIFY(writeFile(cls + QStringLiteral("/sub/below.vnk"), kClass[2].second));

    // Room for a run over the whole tape in the first case.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), QByteArray(kCases).replace("normal\t1\t1000", "normal\t1\t5000")));
    // Programs that cannot be opened don't stop the grading: the status is 1, as for any class
    // with failures, and not 2.
    const Result r = grade(dir.path(), {QStringLiteral("--json"), QStringLiteral("r.json"), QStringLiteral("cases.tsv"),
                                        QStringLiteral("class")});
    QCOMPARE(r.status, 1);
    const QJsonArray programs = parseJson(readFile(dir.filePath(QStringLiteral("r.json")))).value(QStringLiteral("programs")).toArray();
    QStringList files;
    QJsonObject found;
    for (const QJsonValue &p : programs) {
        files << p.toObject().value(QStringLiteral("file")).toString();
        if (files.last() == QStringLiteral("class/") + file)
            found = p.toObject();
    }
    // The whole list is compared, which also shows that sub/below.vnk is left out and that the
    // folder named folder.vnk is not. The name with Turkish letters comes last, after wide.vnk,
    // since its first letter lies outside ASCII.
    QCOMPARE(files, (QStringList{"class/binary.vnk", "class/empty.vnk", "class/fifo.vnk", "class/folder.vnk", "class/random.vnk",
                                 "class/right.vnk", "class/sparse.vnk", "class/wide.vnk", "class/şık ğüİ.vnk"}));
    QVERIFY2(!found.isEmpty(), qPrintable(file));
    QCOMPARE(found.value(QStringLiteral("problem")).toString(), problem);
    QString got;
    // An unreadable program still has an entry for each case, failed, with the problem of the file
    // as its reason.
    for (const QJsonValue &c : found.value(QStringLiteral("cases")).toArray()) {
        got += c.toObject().value(QStringLiteral("verdict")).toString().left(1);
        if (!problem.isEmpty())
            QCOMPARE(c.toObject().value(QStringLiteral("reason")).toString(), problem);
    }
    QCOMPARE(got, verdicts);
    if (file == QLatin1String("wide.vnk")) {
        const QJsonObject blank = found.value(QStringLiteral("cases")).toArray()[0].toObject();
        QCOMPARE(blank.value(QStringLiteral("stop")).toString(), QStringLiteral("bant aşımı!"));
        // The run starts at cell 3 and fills cells 3 to 4095, which makes 4093 symbols. The report
        // leaves out the blanks before them and has one character a cell. It takes over 4000
        // steps, which is why the limit of this case was raised to 5000.
        QCOMPARE(blank.value(QStringLiteral("tape")).toString().size(), 4096 - 3);
    }
    // The terminal table has a row for it.
    const Result table = grade(dir.path(), {QStringLiteral("--ascii"), QStringLiteral("cases.tsv"), QStringLiteral("class")});
    QVERIFY(table.out.contains(QStringLiteral("\nclass/") + file + QLatin1Char(' ')));
}

void TestGrader::reference()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // Cases without a stop and a tape take them from the reference; one
    // with a step limit the reference reaches is left out.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), "one\t0\t1\nshort\t0\t11111\t\t\t3\nstated\t3\t\tnormal\t1\n"));
    const QStringList args = {QStringLiteral("--json"), QStringLiteral("r.json"), QStringLiteral("--reference"),
                              QStringLiteral("class/right.vnk"), QStringLiteral("--random"), QStringLiteral("20"),
                              QStringLiteral("--seed"), QStringLiteral("77"), QStringLiteral("--length"), QStringLiteral("0-6"),
                              QStringLiteral("--position"), QStringLiteral("2"), QStringLiteral("cases.tsv"), QStringLiteral("class")};
    const Result r = grade(dir.path(), args);
    // right.vnk is both the reference and one of the programs graded. The status is 1 because of
    // the other programs in the folder.
    QCOMPARE(r.status, 1);
    // Over the alphabet "1" there are only seven words of 0 to 6 symbols:
    // each is one case, none twice.
    QVERIFY2(r.out.startsWith(QStringLiteral("Cases: 9 from cases.tsv, reference class/right.vnk\n"
                                             "Generated cases: --random 20 --alphabet 1 --length 0-6 --position 2 --seed 77 (7 words: no more distinct ones)\n"
                                             "Note: case short (line 2) left out: the reference reaches the step limit of 3 steps\n")),
             qPrintable(r.out));
    const QJsonObject doc = parseJson(readFile(dir.filePath(QStringLiteral("r.json"))));
    const QJsonArray cases = doc.value(QStringLiteral("cases")).toArray();
    // Two cases from the table, one and stated, and the seven generated ones. The case short is
    // not counted: with five ones the reference needs six steps, and its limit is 3.
    QCOMPARE(cases.size(), 9);
    // The reference adds a 1 to the inscription 1, which becomes the expected tape 11. The stop it
    // reached is written as the word normal, as in a case table.
    QCOMPARE(cases[0].toObject().value(QStringLiteral("tape")).toString(), QStringLiteral("11"));
    QCOMPARE(cases[0].toObject().value(QStringLiteral("stop")).toString(), QStringLiteral("normal"));
    QStringList inscriptions;
    for (const QJsonValue &c : cases)
        inscriptions << c.toObject().value(QStringLiteral("inscription")).toString();
    // The generated cases come after the two from the table. They are sorted before the comparison
    // because their order depends on the seed.
    QStringList generated = inscriptions.mid(2);
    generated.sort();
    QCOMPARE(generated, (QStringList{"", "1", "11", "111", "1111", "11111", "111111"}));
    for (const QJsonValue &p : doc.value(QStringLiteral("programs")).toArray()) {
        const QJsonObject o = p.toObject();
        if (o.value(QStringLiteral("file")) == QStringLiteral("class/right.vnk"))
            QCOMPARE(o.value(QStringLiteral("passed")).toInt(), 9);
        if (o.value(QStringLiteral("file")) == QStringLiteral("class/wrong-symbol.vnk"))
            QVERIFY(o.value(QStringLiteral("passed")).toInt() < 9);
    }
    // The seed is a string in the report; toString() would give an empty text for a JSON number.
    QCOMPARE(doc.value(QStringLiteral("random")).toObject().value(QStringLiteral("seed")).toString(), QStringLiteral("77"));

    // The same seed, the same cases.
    QVERIFY(grade(dir.path(), args).status == 1);
    QStringList again;
    for (const QJsonValue &c : parseJson(readFile(dir.filePath(QStringLiteral("r.json")))).value(QStringLiteral("cases")).toArray())
        again << c.toObject().value(QStringLiteral("inscription")).toString();
    QCOMPARE(again, inscriptions);
}

void TestGrader::sameOutputOnAnyThreads()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // Together with the class this makes 44 programs and 176 runs, enough for eight threads to
    // finish them in varying order. The copies take turns between looping, stopping and passing
    // programs, and the two-digit numbers keep the order of the names equal to that of the
    // numbers.
    for (int i = 0; i < 40; ++i)
        QVERIFY(writeFile(dir.filePath(QStringLiteral("class/copy%1.vnk").arg(i, 2, 10, QLatin1Char('0'))), kClass[i % 4].second));
    const QStringList args = {QStringLiteral("--json"), QStringLiteral("r.json"), QStringLiteral("--csv"), QStringLiteral("r.csv"),
                              QStringLiteral("cases.tsv"), QStringLiteral("class")};
    const Result one = grade(dir.path(), QStringList{QStringLiteral("-j"), QStringLiteral("1")} + args);
    // Has to be read before the second run, which writes to the same two files.
    const QByteArray json = readFile(dir.filePath(QStringLiteral("r.json")));
    const QByteArray csv = readFile(dir.filePath(QStringLiteral("r.csv")));
    const Result many = grade(dir.path(), QStringList{QStringLiteral("-j"), QStringLiteral("8")} + args);
    QCOMPARE(many.status, 1);
    // The table, the JSON and the CSV must be equal to the last byte, so nothing in them may
    // depend on which thread finished first, nor name the number of threads or a running time.
    QCOMPARE(many.out, one.out);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("r.json"))), json);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("r.csv"))), csv);
}

void TestGrader::turkish()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    const Result r = grade(dir.path(), {QStringLiteral("--ascii"), QStringLiteral("cases.tsv"), QStringLiteral("class")},
                           QStringLiteral("tr_TR.UTF-8"));
    QCOMPARE(r.status, 1);
    // The points column is two characters narrower than in kTable, and the percentage has a
    // decimal comma.
    QVERIFY2(r.out.contains(QStringLiteral("class/right.vnk         + + + +   5/5  100,0\n")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("hiç sonlanmaz: \u03bc = 1. adımdan başlayarak")), qPrintable(r.out));
    QVERIFY2(!r.out.contains(QStringLiteral("never stops")), qPrintable(r.out));
    // The machine's own texts are the same in every language.
    QVERIFY(r.out.contains(QStringLiteral("\"belirtilen durum bulunamadı!\"")));
    // An error in the arguments has to be translated as well, so the beginning of the English
    // message must not appear.
    const Result usage = grade(dir.path(), {QStringLiteral("cases.tsv")}, QStringLiteral("tr_TR.UTF-8"));
    QCOMPARE(usage.status, 2);
    QVERIFY2(!usage.err.contains(QStringLiteral("no program")), qPrintable(usage.err));
    // Help that was asked for is not an error: it goes to standard output with status 0.
    const Result help = grade(dir.path(), {QStringLiteral("--help")}, QStringLiteral("tr_TR.UTF-8"));
    QCOMPARE(help.status, 0);
    QVERIFY2(help.out.contains(QStringLiteral("Çıkış durumu")), qPrintable(help.out));
}

void TestGrader::outputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // A full device of the test's own, never the system's.
    QTest::newRow("CSV on a full device") << QStringList{"--csv", "full", "cases.tsv", "class"}
                                          << "varnok-grade: full: Stream yazma hatası.\n";
    // `message` is the whole of standard error here, including the name of the program. The
    // missing folder is not created for the report.
    QTest::newRow("JSON into a missing folder") << QStringList{"--json", "no/such/r.json", "cases.tsv", "class"}
                                                << "varnok-grade: cannot create no/such/r.json: no such file or folder\n";
}

void TestGrader::outputThatCannotBeWritten()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // Only the row that writes to "full" needs the device. make() returns an empty text on success
    // and otherwise the reason, with which the row is skipped, as not every user or system can
    // create a device.
    if (args.contains(QStringLiteral("full"))) {
        if (const QString why = devicenode::make(dir.filePath(QStringLiteral("full")), devicenode::Device::Full);
            !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    const Result r = grade(dir.path(), args);
    QCOMPARE(r.err, message);
    // A report that could not be written gives status 2 even though the programs were graded, so a
    // script cannot take the run for an ordinary one with failures.
    QCOMPARE(r.status, 2);
}

void TestGrader::examples_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("status");
    // Every sample has a table of its own, named after it.
    const QStringList samples = QDir(QStringLiteral(VARNOK_SOURCE_DIR "/examples"))
                                    .entryList({QStringLiteral("*.vnk")}, QDir::Files, QDir::Name);
    // Without this row an empty or wrong folder would leave only the palindrome row below, and
    // nothing would say that the samples are gone. The made-up table name does not exist, so
    // examples() fails at its first check.
    if (samples.isEmpty())
        QTest::newRow("no samples") << "no table" << "no sample" << 0;
    for (const QString &sample : samples) {
        // For example, palindrom.vnk is graded with palindrom-durumlar.tsv.
        const QString table = QString(sample).replace(QLatin1String(".vnk"), QLatin1String("-durumlar.tsv"));
        QTest::newRow(qPrintable(sample)) << table << sample << 0;
    }
    // Shows that a table can tell programs apart: a table that any program passed would satisfy
    // the rows above as well.
    QTest::newRow("the counter on the palindromes") << "palindrom-durumlar.tsv" << "sayac.vnk" << 1;
}

// Each sample passes every case of its own table (at least four of them);
// another sample fails it.
void TestGrader::examples()
{
    QFETCH(QString, table);
    QFETCH(QString, program);
    QFETCH(int, status);
    QVERIFY2(QFile::exists(QStringLiteral(VARNOK_SOURCE_DIR "/examples/") + table), qPrintable(table));
    // Runs in the source folder itself, so no report options are given and nothing is written
    // there.
    const Result r = grade(QStringLiteral(VARNOK_SOURCE_DIR "/examples"), {QStringLiteral("--ascii"), table, program});
    QVERIFY2(r.status == status, qPrintable(r.out + r.err));
    QCOMPARE(r.err, QString());
    const QRegularExpression cases(QStringLiteral("^Cases: (\\d+) from "));
    const QRegularExpressionMatch count = cases.match(r.out);
    // Has to come before captured(1), which is empty without a match and would be reported as too
    // few cases.
    QVERIFY2(count.hasMatch(), qPrintable(r.out));
    QVERIFY2(count.captured(1).toInt() >= 4, qPrintable(r.out));
    const QString summary = status == 0 ? QStringLiteral("\n1 of 1 programs passed every case.\n")
                                        : QStringLiteral("\n0 of 1 programs passed every case.\n");
    QVERIFY2(r.out.contains(summary), qPrintable(r.out));
    // The heading of the failure list has to be there when a case failed and absent when all
    // passed.
    QVERIFY2(r.out.contains(QStringLiteral("Failed cases")) == (status != 0), qPrintable(r.out));
}

// A file the process cannot read: root reads any file whatever its
// permissions, so the grader then runs as nobody, from a copy that nobody
// can reach wherever the build lies.
void TestGrader::unreadableAsNobody()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    const QString secret = dir.filePath(QStringLiteral("class/secret.vnk"));
    QVERIFY(writeFile(secret, kClass[2].second));
    // Leaves the owner permission to write only. For an ordinary user that is enough to make
    // reading fail, so the grader can then run directly.
    QVERIFY(QFile::setPermissions(secret, QFileDevice::WriteOwner));
    QString grader = QStringLiteral(VARNOK_GRADE_PATH);
    QProcess p;
    if (::geteuid() == 0) {
        grader = dir.filePath(QStringLiteral("varnok-grade"));
        QVERIFY(QFile::copy(QStringLiteral(VARNOK_GRADE_PATH), grader));
        // A temporary folder is open to its owner alone. The other user needs to get through it
        // and through class, and to execute the copied grader.
        for (const QString &path : {dir.path(), dir.filePath(QStringLiteral("class")), grader})
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0755), 0);
        p.setChildProcessModifier([] {
            // The group has to be changed first, because after setuid() the process has no right
            // to change it any more. If either call fails the child must not go on as root, where
            // it could read the file; it leaves with 99 and the missing output fails the test.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL takes precedence over LANG and the other LC_ variables, so the expected texts are the
    // English ones.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(grader, {QStringLiteral("--ascii"), QStringLiteral("cases.tsv"), QStringLiteral("class")});
    QVERIFY(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // A file that cannot be opened gets one line for all its cases, not one line a case.
    QVERIFY2(out.contains(QStringLiteral("\nclass/secret.vnk: every case fails: cannot open class/secret.vnk: permission denied\n")),
             qPrintable(out + QString::fromUtf8(p.readAllStandardError())));
    // The unreadable file does not keep the others from being graded.
    QVERIFY(out.contains(QStringLiteral("\nclass/right.vnk         + + + +     5/5  100.0\n")));
    QCOMPARE(p.exitCode(), 1);
}

void TestGrader::progressBar_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::newRow("standard error on a terminal") << true;
    QTest::newRow("standard error into a pipe") << false;
}

namespace {

// The result of runOnTerminal(). The output is kept as raw bytes, since the tests look for
// carriage returns and escape sequences in it.
struct TerminalRun {
    QByteArray terminal; // what the terminal received
    int status = -1;
};

// Runs the grader in `dir` with standard error on a fresh pseudo-terminal in
// raw mode (or on a pipe, when `terminal` is false), and standard output
// there too or into the file `out`.
TerminalRun runOnTerminal(const QString &dir, const QStringList &args, bool terminal, const QString &out)
{
    // Owns the bytes that argv points into. The list is filled completely before the first pointer
    // is taken, because adding to it later could move the strings, and it must stay alive until
    // execv().
    std::vector<QByteArray> argBytes{QByteArray(VARNOK_GRADE_PATH)};
    for (const QString &a : args)
        argBytes.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    // execv() finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const QByteArray outPath = QFile::encodeName(out);
    const QByteArray dirPath = QFile::encodeName(dir);

    int errPipe[2] = {-1, -1};
    int master = -1;
    pid_t pid;
    if (terminal) {
        struct termios raw;
        ::cfmakeraw(&raw);
        // The child gets the new terminal as its standard input, output and error, so nothing has
        // to be redirected when `out` is empty. In raw mode a line feed arrives as it was written,
        // without a carriage return before it, which the searches for "\n" followed by a name
        // depend on.
        pid = ::forkpty(&master, nullptr, &raw, nullptr);
    } else {
        if (::pipe(errPipe) != 0)
            return {};
        pid = ::fork();
    }
    if (pid < 0)
        return {};
    if (pid == 0) {
        // From here to execv() the code runs in the child. On a terminal, standard error is
        // already in place.
        if (!terminal) {
            ::dup2(errPipe[1], STDERR_FILENO);
            ::close(errPipe[0]);
        }
        // Opened before the change of folder, so a relative path would refer to the folder of the
        // test and not to `dir`.
        if (!outPath.isEmpty()) {
            const int fd = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
        }
        // The statuses 126 and 127 tell a missing folder and a grader that would not start apart
        // from the grader's own 0, 1 and 2. _exit() keeps the child from running the exit handlers
        // of the test program it was copied from.
        if (::chdir(dirPath.constData()) != 0)
            ::_exit(126);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const int readEnd = terminal ? master : errPipe[0];
    // As long as the parent holds the writing end open, read() would never report the end of the
    // pipe.
    if (!terminal)
        ::close(errPipe[1]);
    TerminalRun r;
    for (;;) {
        struct pollfd pfd = {readEnd, POLLIN, 0};
        // Waits up to 60 seconds for the next output, not for the whole run. A grader that writes
        // nothing into the pipe is noticed when it exits and closes its end.
        if (::poll(&pfd, 1, 60000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        // A pipe gives 0 at its end. On Linux the master side of a terminal gives an error instead
        // once the child has gone, so a negative result is the normal end here too.
        if (n <= 0)
            break;
        r.terminal.append(buffer, n);
    }
    int status = 0;
    // After an exit by a signal the status stays -1.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    ::close(readEnd);
    return r;
}

} // namespace

// Grading that takes more than a second shows a bar on a terminal, cleared
// at the end, and none into a pipe.
void TestGrader::progressBar()
{
    QFETCH(bool, terminal);
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    // A binary counter that never stops and never repeats itself (its number
    // grows), on one case with a step limit that takes two seconds or so
    // (some 300 million steps a second, half as many under AddressSanitizer).
    QVERIFY(writeFile(dir.filePath(QStringLiteral("class/counter.vnk")),
                      "001,x,x,>,002\r\n002,1,0,>,002\r\n002,0,1,<,003\r\n003,0,0,<,003\r\n003,x,x,>,002\r\n"));
#ifdef __SANITIZE_ADDRESS__
    const QByteArray steps = "350000000";
#else
    const QByteArray steps = "700000000";
#endif
    // With the least significant digit next to the x, the tape goes x1, x01, x11, x001 and so on.
    // It grows by a cell only when the number doubles, so the run stays far from the end of the
    // tape and ends at the step limit. The tape column is empty.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), "long\t0\tx\tnormal\t\t" + steps + "\n"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const TerminalRun r = runOnTerminal(dir.path(), {QStringLiteral("cases.tsv"), QStringLiteral("class/counter.vnk")}, terminal, out);
    QCOMPARE(r.status, 1);
    if (terminal) {
        // The bar starts with a carriage return to draw over itself. It reads 0/1 because the only
        // case is still running.
        QVERIFY2(r.terminal.contains("\r[") && r.terminal.contains("] 0/1"), r.terminal.constData());
        // The last output has to be a return to the start of the line and the sequence that erases
        // it, so that no piece of the bar remains.
        QVERIFY2(r.terminal.endsWith("\r\033[K"), r.terminal.constData());
    } else {
        // Neither the bar nor the sequence that clears it may end up in a log.
        QCOMPARE(r.terminal, QByteArray());
    }
    // The result goes to standard output in both rows, apart from the bar.
    QVERIFY(readFile(out).contains("step limit exceeded"));
}

// A program's control characters are shown in caret notation, in the
// table's rows and in the failure lines, on a terminal and into a file.
void TestGrader::controlCharacters()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("cases.tsv")), "e\t0\t\tnormal\t1\n"));
    // The name holds the sequence that clears a terminal's screen, and the program writes an
    // escape character on the tape. The tape differs from the expected 1, so the character appears
    // in the failure line too.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("esc\x1b[2J.vnk")), "001,0,\x1b,>,DUR\r\n"));
    const QStringList args = {QStringLiteral("cases.tsv"), QStringLiteral("esc\x1b[2J.vnk")};
    // An empty `out` leaves standard output on the terminal, so the table is read from there.
    const TerminalRun shown = runOnTerminal(dir.path(), args, true, QString());
    QCOMPARE(shown.status, 1);
    // Holds for everything the terminal received. The run is far too short for a progress bar,
    // whose clearing sequence would contain an escape character as well.
    QVERIFY2(!shown.terminal.contains('\x1b'), shown.terminal.constData());
    // The bytes after the name are the UTF-8 form of the cross that marks a failed case when
    // --ascii is not given.
    QVERIFY2(shown.terminal.contains("\nesc^[[2J.vnk \xe2\x9c\x97"), shown.terminal.constData());
    QVERIFY2(shown.terminal.contains("the tape is ^[, expected 1"), shown.terminal.constData());

    // Into a file (read later with cat or less -R) the table is the same.
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // Standard error stays on the terminal here; only standard output goes into the file.
    const TerminalRun piped = runOnTerminal(dir.path(), args, true, out);
    QCOMPARE(piped.status, 1);
    QVERIFY(!readFile(out).contains('\x1b'));
    QVERIFY(readFile(out).contains("the tape is ^[, expected 1"));
    QVERIFY(readFile(out).contains("\nesc^[[2J.vnk \xe2\x9c\x97"));
}

// Every run of the class, and of a program whose next state is not a number,
// ends in the grader's JSON as varnok-run --loops ends it: the same last
// stop, the same steps, the same cells, the same loop.
void TestGrader::agreesWithTheRunner()
{
    QTemporaryDir dir;
    QVERIFY(makeClass(dir));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("class/not-a-number.vnk")), "001,1,1,>,001\r\n001,0,1,>,0x2\r\n"));
    const Result r = grade(dir.path(), {QStringLiteral("--json"), QStringLiteral("r.json"), QStringLiteral("cases.tsv"),
                                        QStringLiteral("class")});
    QCOMPARE(r.status, 1);
    const QJsonObject doc = parseJson(readFile(dir.filePath(QStringLiteral("r.json"))));
    const QJsonArray cases = doc.value(QStringLiteral("cases")).toArray();
    int compared = 0;
    for (const QJsonValue &p : doc.value(QStringLiteral("programs")).toArray()) {
        const QString file = p.toObject().value(QStringLiteral("file")).toString();
        const QJsonArray results = p.toObject().value(QStringLiteral("cases")).toArray();
        // The results of a program are in the same order as the cases of the report, so one index
        // serves both. Position, inscription and step limit are taken from the report, so the
        // runner gets just what the grader says it used.
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const QJsonObject c = cases[i].toObject();
            const QJsonObject got = results[i].toObject();
            QProcess runner;
            runner.setWorkingDirectory(dir.path());
            runner.start(QStringLiteral(VARNOK_RUN_PATH),
                         {QStringLiteral("--loops"), QStringLiteral("--position"), QString::number(c.value(QStringLiteral("position")).toInt()),
                          QStringLiteral("--tape"), c.value(QStringLiteral("inscription")).toString(), QStringLiteral("--max-steps"),
                          QString::number(qint64(c.value(QStringLiteral("steps")).toDouble())), file});
            QVERIFY(runner.waitForFinished(30000));
            const QStringList out = QString::fromUtf8(runner.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const QString err = QString::fromUtf8(runner.readAllStandardError()).trimmed();
            QString stop;
            // The text of a stop is on the line after this heading. A run can stop more than once,
            // as the case edge does, and going on to the end keeps the last one.
            for (qsizetype k = 0; k + 1 < out.size(); ++k) {
                if (out[k] == QStringLiteral("Program sonlandı:"))
                    stop = out[k + 1].trimmed();
            }
            // With this exit status the runner gives its reason on standard error, and that text
            // is what the grader reports as the stop.
            if (runner.exitCode() == 3)
                stop = err;
            const QString what = file + QLatin1Char(' ') + c.value(QStringLiteral("name")).toString();
            QCOMPARE(got.value(QStringLiteral("stop")).toString(), stop);
            // A proved loop adds its first step and its length after the tape.
            QStringList summary = out;
            QJsonObject loop;
            // With exit status 5 the last two lines hold the first step and the length of the
            // loop. They are taken off so that the steps and the tape are again the last two
            // lines, as after any other run.
            if (runner.exitCode() == 5 && summary.size() >= 2) {
                loop = QJsonObject{{"start", summary[summary.size() - 2].section(QStringLiteral(": "), 1).toInt()},
                                   {"length", summary.last().section(QStringLiteral(": "), 1).toInt()}};
                summary.resize(summary.size() - 2);
            }
            // For a run without a loop the report has null, which toObject() turns into an empty
            // object, equal to the untouched `loop`.
            QCOMPARE(got.value(QStringLiteral("loop")).toObject(), loop);
            // Guards the line before the last, which is read next; the message names the program
            // and the case.
            QVERIFY2(summary.size() >= 3, qPrintable(what));
            QCOMPARE(QStringLiteral("Adım: ") + QString::number(qint64(got.value(QStringLiteral("steps")).toDouble())),
                     summary[summary.size() - 2]);
            QString cells = summary.last().section(QStringLiteral(": "), 1);
            // The report's tape runs from the first to the last cell that is not blank, so the
            // blanks at both ends are removed here: 0001110 becomes 111. Blanks in between stay,
            // and an empty tape becomes an empty text in both.
            while (cells.startsWith(QLatin1Char('0')))
                cells.remove(0, 1);
            while (cells.endsWith(QLatin1Char('0')))
                cells.chop(1);
            QCOMPARE(got.value(QStringLiteral("tape")).toString(), cells);
            ++compared;
        }
    }
    // Five programs with four cases each. Without this count an empty report would pass, as the
    // loops would have nothing to compare.
    QCOMPARE(compared, 5 * 4);
}

// Runs the tests without a graphical application, so they need no display.
QTEST_GUILESS_MAIN(TestGrader)
#include "test_grader.moc"
