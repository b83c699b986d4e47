// What a teacher does with a real class: a class list with a missing
// student, an extra file, a file given twice and a link to another
// student's file; the grade book read back by LibreOffice in a Turkish
// locale; the JUnit XML against the Ant JUnit schema; the terminal table on
// terminals of 40, 80 and 200 columns with decomposed, Turkish and wide
// names; percentages and the spreadsheet's formula guard.

#include "support/rawfile.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cwchar>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using rawfile::readRaw;
using rawfile::writeRaw;

namespace {

// What a finished child process left behind. The tests here work from outside: they write input
// files into a temporary folder, run the grader or a tool such as xmllint, LibreOffice or Chromium
// through run(), and compare this record and the report files with exact expected text. The status
// stays -1 when there is no exit code to report, so a comparison with 0, 1 or 2 fails in that
// case.
struct Result {
    QString out;
    QString err;
    int status = -1;
};

// Runs one program to its end and collects both streams as UTF-8. The timeout is in milliseconds.
// A program that cannot start and one that runs past the timeout look the same to the caller:
// empty texts and status -1. A program that crashes also gives -1, but keeps what it had printed.
Result run(const QString &program, const QStringList &args, const QString &dir, const QProcessEnvironment &env, int timeout = 60000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.start(program, args);
    // Closing the child's standard input gives a program that reads it an end of file at once,
    // instead of a wait that would last until the timeout.
    p.closeWriteChannel();
    // waitForFinished() is also false when the program did not start. The second wait, after
    // kill(), reaps the child before the QProcess is destroyed.
    if (!p.waitForFinished(timeout)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

// The environment the grader runs in, with the language and the date fixed so that reports can be
// compared with literal text on any machine.
QProcessEnvironment gradingEnvironment(const QString &lang = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE over the choice of message
    // catalogue. If one were inherited from the developer's shell, the lang argument would have no
    // effect and the English and Turkish texts expected below would not match.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), lang);
    // The JUnit tests below expect this instant as the timestamp 2026-01-01T00:00:00.
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1767225600")); // 2026-01-01
    return env;
}

// Runs the grader with dir as its working directory, so relative names in args are also the names
// that appear in the reports. As the tests use it, the status is 0 when all cases pass, 1 when
// some case fails, and 2 when the command line is refused.
Result grade(const QString &dir, const QStringList &args, const QString &lang = QStringLiteral("C.UTF-8"))
{
    return run(QStringLiteral(VARNOK_GRADE_PATH), args, dir, gradingEnvironment(lang));
}

// Unreadable JSON gives a warning and an empty object, not a failure here. The caller's next
// comparison then fails, and the warning in the log tells why.
QJsonObject parseJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("JSON: %s at %d", qPrintable(error.errorString()), error.offset);
    return doc.object();
}

// Appends a 1 to a unary number.
const QByteArray kRight = "001,1,1,>,001\r\n001,0,1,<,DUR\r\n";
// Writes a 2 where the 1 belongs.
const QByteArray kWrong = "001,1,1,>,001\r\n001,0,2,<,DUR\r\n";

// Each line after the header is a case: its name, the head's starting position, the inscription,
// the expected stop and the expected tape. On "three" kRight walks over 111 and writes a 1 on the
// first 0, leaving 1111, which passes; kWrong leaves 1112. On "blank" they leave 1 and 2, so
// kRight passes both cases and kWrong neither.
const QByteArray kCases = "# name\tposition\tinscription\tstop\ttape\n"
                          "blank\t3\t\tnormal\t1\n"
                          "three\t0\t111\tnormal\t1111\n";

// A class of five on the roster: Ali submitted the right program, Ayşe a
// wrong one, Can nothing, Deniz a link to Ali's file, Ece's file is found
// by her number; veli.vnk matches nobody, and ali.vnk is also given twice.
struct ClassFolder {
    QTemporaryDir dir;
    bool ok = false;
    ClassFolder()
    {
        // The steps are joined by &&, so the first failure skips the rest. The folder has to come
        // first, because the files under class/ need it, and the link comes after the file it
        // points to. The link's target is written as plain ali.vnk, since a relative target is
        // resolved from the folder that holds the link.
        ok = QDir(dir.path()).mkpath(QStringLiteral("class"))
            && writeRaw(dir.filePath(QStringLiteral("cases.tsv")), kCases)
            && writeRaw(dir.filePath(QStringLiteral("class/ali.vnk")), kRight)
            && writeRaw(dir.filePath(QStringLiteral("class/ayse.vnk")), kWrong)
            && writeRaw(dir.filePath(QStringLiteral("class/odev-1005.vnk")), kRight)
            && writeRaw(dir.filePath(QStringLiteral("class/veli.vnk")), kWrong)
            && QFile::link(QStringLiteral("ali.vnk"), dir.filePath(QStringLiteral("class/deniz.vnk")))
            // Semicolons, as a spreadsheet saves a list; a header line.
            && writeRaw(dir.filePath(QStringLiteral("roster.csv")),
                        "\xef\xbb\xbfNumara;Ad Soyad;Dosya\r\n"
                        "1001;Ali Kaya;ali.vnk\r\n"
                        "1002;Ayşe Şahin;ay*.vnk\r\n"
                        "1003;Can Öztürk;can.vnk\r\n"
                        "1004;Deniz İnce;deniz.vnk\r\n"
                        "1005;Ece Yıldız;\r\n");
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace

// Qt Test runs the private slots as tests, and calls a slot ending in _data first to fill the
// table whose rows the test of the same name then reads with QFETCH. A new test must be a private
// slot or it will not run. The tests share no files: each makes its own temporary folder. Those
// that need an outside tool skip themselves when it is missing.
class TestGraderClass : public QObject {
    Q_OBJECT

private slots:
    void classList();
    void rosterEncodings_data();
    void rosterEncodings();
    void percentages_data();
    void percentages();
    void formulaGuard_data();
    void formulaGuard();
    void copiesAndCauses();
    void junitAgainstTheAntSchema();
    void junitInJunitparser();
    void csvInLibreOffice();
    void pagesInChromium();
    void hiddenCases_data();
    void hiddenCases();
    void feedbackNamesTheShortestWord();
    void gradescope();
    void vpl_data();
    void vpl();
    void sameReportsWhateverTheJobs_data();
    void sameReportsWhateverTheJobs();
    void terminalWidth_data();
    void terminalWidth();
};

// Grades the same folder four times: with the class list and all the file formats, without the
// list, with the points alone, and in Turkish. This is where the rules for second names of a file
// are fixed: a hard link, a symbolic link and a repeated argument each lead to one grading and a
// note.
void TestGraderClass::classList()
{
    ClassFolder c;
    QVERIFY(c.ok);
    // A second name for Ece's file that matches nobody: only a note.
    QCOMPARE(::link(QFile::encodeName(c.path(QStringLiteral("class/odev-1005.vnk"))).constData(),
                    QFile::encodeName(c.path(QStringLiteral("class/zz-kopya.vnk"))).constData()),
             0);
    // ali.vnk reaches the grader three ways: through the folder, through the link deniz.vnk, and
    // as an argument of its own.
    const Result r = grade(c.dir.path(), {QStringLiteral("--ascii"), QStringLiteral("--roster"), QStringLiteral("roster.csv"),
                                          QStringLiteral("--csv"), QStringLiteral("b.csv"), QStringLiteral("--json"),
                                          QStringLiteral("b.json"), QStringLiteral("cases.tsv"), QStringLiteral("class"),
                                          QStringLiteral("class/ali.vnk")});
    // Status 1 because there are failed cases; a missing or linked submission does not turn into a
    // refused run. The notes belong to standard output, so standard error has to be empty.
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QString());
    // Every student once, in the list's order; the extra file after them;
    // the second names of ali.vnk graded once, with notes.
    QVERIFY2(r.out.contains(QStringLiteral(
                 "Note: class/ali.vnk is given twice, graded once\n"
                 "Note: class/deniz.vnk is the same file as class/ali.vnk, graded once on the row of 1001 Ali Kaya\n"
                 "Note: class/zz-kopya.vnk is the same file as class/odev-1005.vnk, graded once on the row of 1005 Ece Yıldız\n"
                 "\n"
                 "Student         1 2  Points      %\n"
                 "1001 Ali Kaya   + +     2/2  100.0\n"
                 "1002 Ayşe Şahin - -     0/2    0.0\n"
                 "1003 Can Öztürk - -     0/2    0.0\n"
                 "1004 Deniz İnce - -     0/2    0.0\n"
                 "1005 Ece Yıldız + +     2/2  100.0\n"
                 "Files that match nobody on the class list:\n"
                 "class/veli.vnk  - -     0/2    0.0\n")),
             qPrintable(r.out));
    // The student's row shows only minus signs; the cause is given in the text, where "no
    // submission" tells Can's row from Ayşe's, whose program ran and failed.
    QVERIFY2(r.out.contains(QStringLiteral("1003 Can Öztürk: every case fails: no submission\n")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("1004 Deniz İnce: every case fails: class/deniz.vnk is the same file as class/ali.vnk")),
             qPrintable(r.out));

    // The percentages have a decimal comma and the fields are split by semicolons even though this
    // run is in C.UTF-8. The problem column is for submissions that were not graded: Ayşe's failed
    // cases leave it empty, while Can and Deniz have a text there. A file that matches nobody
    // keeps its row, with number and name empty.
    QCOMPARE(readRaw(c.path(QStringLiteral("b.csv"))),
             QByteArray("\xef\xbb\xbfnumber;name;program;blank;three;points;percent;problem\r\n"
                        "1001;Ali Kaya;class/ali.vnk;1;1;2;100,0;\r\n"
                        "1002;Ayşe Şahin;class/ayse.vnk;0;0;0;0,0;\r\n"
                        "1003;Can Öztürk;;0;0;0;0,0;no submission\r\n"
                        "1004;Deniz İnce;class/deniz.vnk;0;0;0;0,0;class/deniz.vnk is the same file as class/ali.vnk, graded once on the row of 1001 Ali Kaya\r\n"
                        "1005;Ece Yıldız;class/odev-1005.vnk;1;1;2;100,0;\r\n"
                        ";;class/veli.vnk;0;0;0;0,0;\r\n"));

    const QJsonArray programs = parseJson(readRaw(c.path(QStringLiteral("b.json")))).value(QStringLiteral("programs")).toArray();
    // Five students and veli.vnk; the other names of the same files add no entry. The size is
    // checked before the indexes below, as programs[5] on a shorter array would be out of range.
    QCOMPARE(programs.size(), 6);
    QCOMPARE(programs[2].toObject().value(QStringLiteral("student")).toObject(),
             (QJsonObject{{QStringLiteral("number"), QStringLiteral("1003")}, {QStringLiteral("name"), QStringLiteral("Can Öztürk")}}));
    // The key has to be there with the value null. A key left out gives an undefined value, which
    // is not equal to null, so this comparison would fail; the isNull() check below works the same
    // way.
    QCOMPARE(programs[2].toObject().value(QStringLiteral("file")), QJsonValue(QJsonValue::Null));
    QCOMPARE(programs[2].toObject().value(QStringLiteral("problem")).toString(), QStringLiteral("no submission"));
    QVERIFY(programs[5].toObject().value(QStringLiteral("student")).isNull());
    QCOMPARE(programs[5].toObject().value(QStringLiteral("extra")).toBool(), true);

    // Without a class list, a second name of a file has no row of its own.
    const Result files = grade(c.dir.path(), {QStringLiteral("--ascii"), QStringLiteral("cases.tsv"), QStringLiteral("class"),
                                              QStringLiteral("class/ali.vnk")});
    // The note has the same form as with a class list, but now the row is named by the file, as
    // there is no student to name.
    QVERIFY2(files.out.contains(QStringLiteral("Note: class/deniz.vnk is the same file as class/ali.vnk, graded once on the row of class/ali.vnk\n")),
             qPrintable(files.out));
    // The first column is as wide as its longest entry, here the 19 characters of
    // class/odev-1005.vnk. The closing empty line in the expected text makes sure that no further
    // row, such as one for deniz.vnk, follows.
    QVERIFY2(files.out.contains(QStringLiteral("\nProgram             1 2  Points      %\n"
                                               "class/ali.vnk       + +     2/2  100.0\n"
                                               "class/ayse.vnk      - -     0/2    0.0\n"
                                               "class/odev-1005.vnk + +     2/2  100.0\n"
                                               "class/veli.vnk      - -     0/2    0.0\n\n")),
             qPrintable(files.out));

    // The points alone.
    const Result summary = grade(c.dir.path(), {QStringLiteral("--summary"), QStringLiteral("--roster"), QStringLiteral("roster.csv"),
                                                QStringLiteral("cases.tsv"), QStringLiteral("class")});
    // With --summary the columns of the single cases and the explanations of failures are both
    // gone; the points and the percentage stay.
    QVERIFY2(summary.out.contains(QStringLiteral("\nStudent          Points      %\n1001 Ali Kaya       2/2  100.0\n")), qPrintable(summary.out));
    QVERIFY2(!summary.out.contains(QStringLiteral("every case fails")), qPrintable(summary.out));

    // In Turkish, the reason a student reads.
    const Result tr = grade(c.dir.path(), {QStringLiteral("--roster"), QStringLiteral("roster.csv"), QStringLiteral("cases.tsv"),
                                           QStringLiteral("class")},
                            QStringLiteral("tr_TR.UTF-8"));
    // The same run as the first one, with only LANG changed: "teslim yok" stands where the English
    // text has "no submission".
    QVERIFY2(tr.out.contains(QStringLiteral("1003 Can Öztürk: ")) && tr.out.contains(QStringLiteral("teslim yok")), qPrintable(tr.out));
}

// Each row is the same two students in another encoding, separator and line ending. The second
// student has no file field at all, so the short line has to be accepted too.
void TestGraderClass::rosterEncodings_data()
{
    QTest::addColumn<QByteArray>("roster");
    QTest::newRow("UTF-8, semicolons") << QByteArray("1002;Ayşe Şahin;ay*.vnk\n1003;Çağrı Işık\n");
    // In windows-1254 the bytes FE, DE, C7, F0 and FD are ş, Ş, Ç, ğ and ı. The literals are cut
    // after the escapes because a hexadecimal escape takes in as many hex digits as follow: "\xfe"
    // directly before "e" would be read as one longer number. FE does not occur in UTF-8, so this
    // list cannot be taken for UTF-8.
    QTest::newRow("windows-1254, tabs, CR LF") << QByteArray("1002\tAy\xfe" "e \xde" "ahin\tay*.vnk\r\n1003\t\xc7" "a\xf0" "r\xfd I\xfe\xfd" "k\r\n");
    QTest::newRow("a comment and blank lines") << QByteArray("# numara ad dosya\n\n1002\tAyşe Şahin\tay*.vnk\n\n1003\tÇağrı Işık\n");
}

// The class list as spreadsheets and editors save it: the same students.
void TestGraderClass::rosterEncodings()
{
    QFETCH(QByteArray, roster);
    ClassFolder c;
    QVERIFY(c.ok);
    QVERIFY(writeRaw(c.path(QStringLiteral("list.txt")), roster));
    // One file is given, for the pattern ay*.vnk; the second student therefore has no submission.
    // Both rows show 0/2, so all three forms of the list can be compared with one expected table,
    // in which a wrongly decoded name would show.
    const Result r = grade(c.dir.path(), {QStringLiteral("--ascii"), QStringLiteral("--roster"), QStringLiteral("list.txt"),
                                          QStringLiteral("cases.tsv"), QStringLiteral("class/ayse.vnk")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.out.contains(QStringLiteral("Student         1 2  Points      %\n"
                                           "1002 Ayşe Şahin - -     0/2    0.0\n"
                                           "1003 Çağrı Işık - -     0/2    0.0\n")),
             qPrintable(r.out));
}

// The number of passed cases, the number of all cases, and the percentage as the CSV and the JSON
// have to write it, rounded to one decimal.
void TestGraderClass::percentages_data()
{
    QTest::addColumn<int>("passed");
    QTest::addColumn<int>("cases");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<double>("json");
    QTest::newRow("2 of 3") << 2 << 3 << "66,7" << 66.7;
    QTest::newRow("1 of 24") << 1 << 24 << "4,2" << 4.2;
    // 1/16 is 6.25 %, which binary floating point holds exactly, so it lies right between two
    // tenths. The reports must round it up to 6.3; printf with one decimal would round the half to
    // the even digit and give 6.2.
    QTest::newRow("1 of 16, a half tenth") << 1 << 16 << "6,3" << 6.3;
    QTest::newRow("1 of 3") << 1 << 3 << "33,3" << 33.3;
    QTest::newRow("all") << 7 << 7 << "100,0" << 100.0;
}

// Builds a table in which exactly the wanted number of cases passes, then checks that the CSV, the
// JSON and the terminal give the same rounded percentage.
void TestGraderClass::percentages()
{
    QFETCH(int, passed);
    QFETCH(int, cases);
    QFETCH(QString, csv);
    QFETCH(double, json);
    QTemporaryDir dir;
    QByteArray table;
    // On the empty tape kRight leaves a single 1, so a case that expects 1 passes and one that
    // expects 2 fails. For "2 of 3" the cases c0 and c1 expect 1, and c2 expects 2.
    for (int i = 0; i < cases; ++i)
        table += "c" + QByteArray::number(i) + "\t3\t\tnormal\t" + (i < passed ? "1" : "2") + "\n";
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("cases.tsv")), table));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("p.vnk")), kRight));
    const Result r = grade(dir.path(), {QStringLiteral("--csv"), QStringLiteral("p.csv"), QStringLiteral("--json"),
                                        QStringLiteral("p.json"), QStringLiteral("cases.tsv"), QStringLiteral("p.vnk")});
    // Status 0 belongs to the row where all cases pass, 1 to the others.
    QVERIFY(r.status == 0 || r.status == 1);
    const QList<QByteArray> row = readRaw(dir.filePath(QStringLiteral("p.csv"))).split('\n').value(1).trimmed().split(';');
    QCOMPARE(QString::fromUtf8(row.value(row.size() - 2)), csv);
    const QJsonObject program = parseJson(readRaw(dir.filePath(QStringLiteral("p.json")))).value(QStringLiteral("programs")).toArray()[0].toObject();
    QCOMPARE(program.value(QStringLiteral("percent")).toDouble(), json);
    // replace() changes csv itself, so this has to come after the comparison with the CSV's comma
    // form. The newline after the number requires the percentage to end its line on the terminal.
    QVERIFY2(r.out.contains(csv.replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char('\n')), qPrintable(r.out));
}

// A case name, the same name as the CSV header writes it, and the program's file name as its
// column writes it. A leading apostrophe is the guard. In these rows a minus or plus followed by
// letters alone is left as it is, while the same name with .vnk after it is guarded, so the guard
// depends on the whole text and not on its first character alone.
void TestGraderClass::formulaGuard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("program");
    QTest::newRow("letters after a minus") << "-çıkarma" << "-çıkarma" << "'-çıkarma.vnk";
    QTest::newRow("plus and a word") << "+toplama" << "+toplama" << "'+toplama.vnk";
    QTest::newRow("equals") << "=cmd" << "'=cmd" << "'=cmd.vnk";
    QTest::newRow("at") << "@ali" << "'@ali" << "'@ali.vnk";
    QTest::newRow("a sum") << "-2+3" << "'-2+3" << "'-2+3.vnk";
    QTest::newRow("a call") << "+SUM(A1)" << "'+SUM(A1)" << "'+SUM(A1).vnk";
    // The names hold no semicolon, so the test can split the CSV lines at semicolons without
    // having to undo quoting.
    QTest::newRow("another program") << "-cmd|' -C calc'!A0" << "'-cmd|' -C calc'!A0" << "'-cmd|' -C calc'!A0.vnk";
    QTest::newRow("plain") << "toplama" << "toplama" << "toplama.vnk";
}

// The case names head the columns; a program named after the case shows
// the guard in the program column too.
void TestGraderClass::formulaGuard()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("cases.tsv")), name.toUtf8() + "\t3\t\tnormal\t1\n"));
    const QString file = name + QStringLiteral(".vnk");
    QVERIFY(writeRaw(dir.filePath(file), kRight));
    // Some of the file names begin with a minus; after "--" they are taken as files and not as
    // options.
    const Result r = grade(dir.path(), {QStringLiteral("--csv"), QStringLiteral("g.csv"), QStringLiteral("cases.tsv"),
                                        QStringLiteral("--"), file});
    QCOMPARE(r.status, 0);
    const QStringList lines = QString::fromUtf8(readRaw(dir.filePath(QStringLiteral("g.csv")))).split(QStringLiteral("\r\n"));
    // The byte order mark is looked for in the raw bytes, because QString::fromUtf8() drops it.
    // That is also why the first line below can be compared without it.
    QVERIFY(readRaw(dir.filePath(QStringLiteral("g.csv"))).startsWith("\xef\xbb\xbf"));
    QCOMPARE(lines.value(0), QStringLiteral("program;") + written + QStringLiteral(";points;percent;problem"));
    QFETCH(QString, program);
    QCOMPARE(lines.value(1).section(QLatin1Char(';'), 0, 0), program);
}

// Three states that add two unary numbers.
const QByteArray kAdd = "001,1,1,>,001\r\n"
                        "001,0,0,>,002\r\n"
                        "002,1,1,>,002\r\n"
                        "002,0,1,<,003\r\n"
                        "003,1,1,<,003\r\n"
                        "003,0,0,>,DUR\r\n";

// Copies spotted: the same machine with its states renumbered, its rules
// reordered and comments added; one that differs in a rule and one in two
// (named with the count in the table and on the page); the same bytes
// under another name; and a file with a byte order mark whose failure
// names its cause, as varnok-run --check does.
void TestGraderClass::copiesAndCauses()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("class")));
    // The cases stop after the inscription and give neither a stop nor a tape; ref.vnk, passed
    // with --reference, is there to provide what is expected.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("cases.tsv")), "a\t0\t11011\nb\t0\t101\n"));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("ref.vnk")), kAdd));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("class/a.vnk")), kAdd));
    // This is kAdd with state 002 renamed to 007 and 003 to 005, its lines in another order, and
    // words after two of the rules. For example, 002,0,1,<,003 has become 007,0,1,<,005.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("class/b.vnk")), "001,0,0,>,007 ikinciye geç\r\n"
                                                                   "001,1,1,>,001\r\n"
                                                                   "005,0,0,>,DUR bitti\r\n"
                                                                   "005,1,1,<,005\r\n"
                                                                   "007,0,1,<,005\r\n"
                                                                   "007,1,1,>,007\r\n"));
    // kAdd is constant and replace() works in place, so the change is made on a copy. One rule
    // differs: state 003 writes a 1 on a 0 where kAdd leaves the 0.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("class/c.vnk")), QByteArray(kAdd).replace("003,0,0,>,DUR", "003,0,1,>,DUR")));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("class/d.vnk")), kAdd));
    // Apart from three bytes in front this is kAdd, yet those bytes spoil its first line, so it is
    // expected in none of the groups of copies.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("class/e.vnk")), "\xef\xbb\xbf" + kAdd));
    // Small machines that happen to be near are not paired.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("class/f.vnk")), kRight));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("class/g.vnk")), kWrong));
    // Two rules of a.vnk changed, three away from c.vnk; a "%1" in its name
    // stays as it is.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("class/h%1.vnk")),
                     QByteArray(kAdd).replace("002,1,1,>,002", "002,1,0,>,002").replace("003,1,1,<,003", "003,1,0,<,003")));

    // First run: the terminal and the JSON, in English. The pages are Turkish in any locale, so
    // the HTML gets a run of its own further down.
    const Result r = grade(dir.path(), {QStringLiteral("--ascii"), QStringLiteral("--reference"), QStringLiteral("ref.vnk"),
                                        QStringLiteral("--json"), QStringLiteral("c.json"), QStringLiteral("cases.tsv"),
                                        QStringLiteral("class")});
    QCOMPARE(r.status, 1);
    // A group of equal machines is represented by its first file: c.vnk is as near to b.vnk and
    // d.vnk as to a.vnk, but is paired with a.vnk alone. The text runs from heading to heading, so
    // an extra pair, such as f.vnk with g.vnk, would break the match.
    QVERIFY2(r.out.contains(QStringLiteral("\n"
                                           "The same machine (states renumbered, rules reordered, comments dropped):\n"
                                           "  class/a.vnk, class/b.vnk, class/d.vnk\n"
                                           "\n"
                                           "Nearly the same machine (at most 2 rules differ, counted after the renumbering):\n"
                                           "  class/a.vnk and class/c.vnk: 1 rule differs\n"
                                           "  class/a.vnk and class/h%1.vnk: 2 rules differ\n"
                                           "\n"
                                           "Files with the same bytes:\n"
                                           "  class/a.vnk, class/d.vnk\n")),
             qPrintable(r.out));
    // The stop, and under it the cause.
    const QRegularExpression cause(QStringLiteral("class/e.vnk, case 1 \\(a\\): stopped with [^\n]*\n"
                                                  "    class/e.vnk:1: error: [^\n]*\n"
                                                  "    class/e.vnk:1: note: the bytes EF BB BF at position 1 look like a UTF-8 byte order mark"));
    QVERIFY2(cause.match(r.out).hasMatch(), qPrintable(r.out));

    const QJsonObject json = parseJson(readRaw(dir.filePath(QStringLiteral("c.json"))));
    // "similar" holds groups of file names, while "near" holds pairs with their distance, so the
    // two arrays have different shapes. b.vnk is in the first and not in "same_bytes" below,
    // because its text differs from a.vnk's though its machine does not.
    QCOMPARE(json.value(QStringLiteral("similar")).toArray(),
             (QJsonArray{QJsonArray{QStringLiteral("class/a.vnk"), QStringLiteral("class/b.vnk"), QStringLiteral("class/d.vnk")}}));
    QCOMPARE(json.value(QStringLiteral("near")).toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("files"), QJsonArray{QStringLiteral("class/a.vnk"), QStringLiteral("class/c.vnk")}},
                                     {QStringLiteral("distance"), 1}},
                         QJsonObject{{QStringLiteral("files"), QJsonArray{QStringLiteral("class/a.vnk"), QStringLiteral("class/h%1.vnk")}},
                                     {QStringLiteral("distance"), 2}}}));
    // The page, in Turkish as every page is.
    QCOMPARE(grade(dir.path(), {QStringLiteral("--reference"), QStringLiteral("ref.vnk"), QStringLiteral("--html"),
                                QStringLiteral("c.html"), QStringLiteral("cases.tsv"), QStringLiteral("class")})
                 .status,
             1);
    const QByteArray page = readRaw(dir.filePath(QStringLiteral("c.html")));
    QVERIFY2(page.contains("<li>class/a.vnk ve class/c.vnk: 1 kural farklı</li>\n"
                           "<li>class/a.vnk ve class/h%1.vnk: 2 kural farklı</li>\n"),
             page.constData());
    QCOMPARE(json.value(QStringLiteral("same_bytes")).toArray(),
             (QJsonArray{QJsonArray{QStringLiteral("class/a.vnk"), QStringLiteral("class/d.vnk")}}));
    // Index 4 is e.vnk, as the files are graded in the order of their names: a, b, c, d, e. The
    // array is checked to be non-empty before its first entry is read.
    const QJsonArray check = json.value(QStringLiteral("programs")).toArray()[4].toObject().value(QStringLiteral("check")).toArray();
    QVERIFY(!check.isEmpty());
    QCOMPARE(check[0].toObject().value(QStringLiteral("line")).toInt(), 1);
    QCOMPARE(check[0].toObject().value(QStringLiteral("severity")).toString(), QStringLiteral("error"));
}

// Every report of a class with a program that cannot be graded, checked by
// xmllint against the schema of Apache Ant's JUnit XML.
void TestGraderClass::junitAgainstTheAntSchema()
{
    // A missing tool skips the test instead of failing it, so the suite can still be run on a
    // machine without xmllint; the message says which package to install.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed: scripts/setup installs it");
    ClassFolder c;
    QVERIFY(c.ok);
    // A folder whose name ends like a program's. The run must still end with status 1 and a report
    // that the schema accepts.
    QVERIFY(QDir(c.dir.path()).mkpath(QStringLiteral("class/folder.vnk")));
    const Result r = grade(c.dir.path(), {QStringLiteral("--roster"), QStringLiteral("roster.csv"), QStringLiteral("--junit"),
                                          QStringLiteral("j.xml"), QStringLiteral("cases.tsv"), QStringLiteral("class")});
    QCOMPARE(r.status, 1);
    // xmllint ends with 0 when the report is valid, and names the offending element on standard
    // error otherwise, which is why lint.err is the failure message. It runs in the class folder,
    // where the grader wrote j.xml.
    const Result lint = run(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                      QStringLiteral(VARNOK_SOURCE_DIR "/tests/support/ant-junit.xsd"), QStringLiteral("j.xml")},
                            c.dir.path(), QProcessEnvironment::systemEnvironment());
    QVERIFY2(lint.status == 0, qPrintable(lint.err));

    const QString xml = QString::fromUtf8(readRaw(c.path(QStringLiteral("j.xml"))));
    // A submission that could not be graded: errors, not failures.
    const QRegularExpression can(QStringLiteral("<testsuite name=\"1003 Can Öztürk\"[^>]* tests=\"2\" failures=\"0\" errors=\"2\""));
    QVERIFY2(can.match(xml).hasMatch(), qPrintable(xml));
    QVERIFY2(xml.contains(QStringLiteral("<error message=\"no submission\" type=\"program\">")), qPrintable(xml));
    const QRegularExpression ayse(QStringLiteral("<testsuite name=\"1002 Ayşe Şahin\"[^>]* timestamp=\"2026-01-01T00:00:00\"[^>]* tests=\"2\" failures=\"2\" errors=\"0\""));
    QVERIFY2(ayse.match(xml).hasMatch(), qPrintable(xml));
}

// The JUnit XML as a Python tool reads it (junitparser, as CI plug-ins and
// course scripts use it): each suite's totals and each case's result.
void TestGraderClass::junitInJunitparser()
{
    // The search is limited to /usr/bin because the Debian package installs the module for the
    // system's Python. A python3 from a virtual environment earlier in PATH might not find it.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // The import itself is the test for the module. A Python that fails to start gives status -1
    // and one without the module a non-zero status, so both lead to the skip.
    if (python.isEmpty() || run(python, {QStringLiteral("-c"), QStringLiteral("import junitparser")}, QDir::tempPath(),
                                QProcessEnvironment::systemEnvironment())
                                    .status != 0)
        QSKIP("junitparser (python3-junitparser) is not installed: scripts/setup installs it");
    ClassFolder c;
    QVERIFY(c.ok);
    const Result r = grade(c.dir.path(), {QStringLiteral("--roster"), QStringLiteral("roster.csv"), QStringLiteral("--junit"),
                                          QStringLiteral("j.xml"), QStringLiteral("cases.tsv"), QStringLiteral("class")});
    QCOMPARE(r.status, 1);
    // The script prints one line per suite. junitparser gives a case's results as a list, empty
    // for a case that passed, so "or 'pass'" fills that gap; otherwise the class name, Failure or
    // Error, is printed.
    const Result read = run(python, {QStringLiteral("-c"), QStringLiteral(
                                         "from junitparser import JUnitXml\n"
                                         "for s in JUnitXml.fromfile('j.xml'):\n"
                                         "    kinds = [','.join(type(x).__name__ for x in c.result) or 'pass' for c in s]\n"
                                         "    print(s.name, s.tests, s.failures, s.errors, s.timestamp, ' '.join(kinds))\n")},
                            c.dir.path(), QProcessEnvironment::systemEnvironment());
    QVERIFY2(read.status == 0, qPrintable(read.err));
    QCOMPARE(read.out, QStringLiteral("1001 Ali Kaya 2 0 0 2026-01-01T00:00:00 pass pass\n"
                                      "1002 Ayşe Şahin 2 2 0 2026-01-01T00:00:00 Failure Failure\n"
                                      "1003 Can Öztürk 2 0 2 2026-01-01T00:00:00 Error Error\n"
                                      "1004 Deniz İnce 2 0 2 2026-01-01T00:00:00 Error Error\n"
                                      "1005 Ece Yıldız 2 0 0 2026-01-01T00:00:00 pass pass\n"
                                      "class/veli.vnk 2 2 0 2026-01-01T00:00:00 Failure Failure\n"));
}

// The grade book as a teacher opens it: LibreOffice Calc reads the CSV in a
// Turkish locale; the points and percentages must be numbers, the names
// text as written.
void TestGraderClass::csvInLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice Calc (libreoffice-calc) is not installed: scripts/setup installs it");
    ClassFolder c;
    QVERIFY(c.ok);
    // The additional case has a name that begins with a minus and is worth 1,5 points, written
    // with a comma in the seventh field. Ali then has 1 + 1 + 1.5 = 3.5 points, which tests the
    // decimal comma in a column where it is needed.
    QVERIFY(writeRaw(c.path(QStringLiteral("cases.tsv")), QByteArray(kCases) + "-çıkarma\t0\t11\tnormal\t111\t\t1,5\n"));
    const Result r = grade(c.dir.path(), {QStringLiteral("--roster"), QStringLiteral("roster.csv"), QStringLiteral("--csv"),
                                          QStringLiteral("b.csv"), QStringLiteral("cases.tsv"), QStringLiteral("class")});
    QCOMPARE(r.status, 1);

    // LibreOffice keeps its settings under the home folder. A home and a profile inside the
    // temporary folder keep the user's own settings out of the result, and a LibreOffice that is
    // already open out of the run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), c.path(QStringLiteral("home")));
    env.insert(QStringLiteral("LANG"), QStringLiteral("tr_TR.UTF-8"));
    // Semicolons, double quotes, UTF-8 (76), from line 1, the Turkish
    // locale (1055) for the numbers.
    const Result convert = run(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                         QStringLiteral("-env:UserInstallation=file://") + c.path(QStringLiteral("profile")),
                                         QStringLiteral("--infilter=CSV:59,34,76,1,,1055"), QStringLiteral("--convert-to"),
                                         QStringLiteral("fods"), QStringLiteral("--outdir"), c.path(QStringLiteral("out")),
                                         c.path(QStringLiteral("b.csv"))},
                               c.dir.path(), env, 180000);
    QVERIFY2(convert.status == 0, qPrintable(convert.err + convert.out));
    const QString fods = QString::fromUtf8(readRaw(c.path(QStringLiteral("out/b.fods"))));
    QVERIFY2(!fods.isEmpty(), qPrintable(convert.out));

    // Every cell of the sheet: its type, its value and its text.
    QList<QStringList> rows;
    // Rows and cells can span several lines, so the dot has to match line breaks, and the lazy .*?
    // stops at the first closing tag instead of the last one in the sheet.
    const QRegularExpression rowRe(QStringLiteral("<table:table-row[^>]*>(.*?)</table:table-row>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    // An empty cell may be a single closed tag, and a filled one has content up to its closing
    // tag. In the first form the second capture is empty, so the cell's text is empty too.
    const QRegularExpression cellRe(QStringLiteral("<table:table-cell([^>]*?)(?:/>|>(.*?)</table:table-cell>)"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression valueRe(QStringLiteral("office:value=\"([^\"]*)\""));
    const QRegularExpression repeatRe(QStringLiteral("table:number-columns-repeated=\"([0-9]+)\""));
    const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // Turns the sheet into lists of strings. A cell with an office:value attribute holds a number
    // and is noted as "=" and that value; any other cell is noted by its text. So a number 1001
    // becomes "=1001", and the text 1001 would stay "1001" and be noticed.
    for (auto m = rowRe.globalMatch(fods); m.hasNext();) {
        QStringList cells;
        const QString rowText = m.next().captured(1);
        for (auto k = cellRe.globalMatch(rowText); k.hasNext();) {
            const auto cell = k.next();
            const QString attributes = cell.captured(1);
            const auto value = valueRe.match(attributes);
            QString text = cell.captured(2);
            text.remove(tags);
            text = text.trimmed();
            // The ampersand is replaced last. If it came first, an escaped "&amp;apos;" would turn
            // into "&apos;" and then be unescaped a second time.
            text.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            // Equal neighbours can be stored as one cell with a repeat count: three zeros in a row
            // may be one cell with the count 3. Without the attribute the capture is empty,
            // toInt() gives 0 and max() makes it 1. The limit of 8 keeps a long run of empty
            // filler cells at the end of a row small.
            const int repeat = std::min(8, std::max(1, repeatRe.match(attributes).captured(1).toInt()));
            for (int i = 0; i < repeat; ++i)
                cells << (value.hasMatch() ? QStringLiteral("=") + value.captured(1) : text);
        }
        // Filler cells and an empty last column disappear here, so a student without a problem has
        // eight cells and not nine.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows << cells;
    }
    // The header, five students and the file that matches nobody make seven. The sheet can have
    // further filler rows, so more are allowed.
    QVERIFY2(rows.size() >= 7, qPrintable(fods.left(2000)));
    // Numbers are numbers (=value); the header and the names are text.
    QCOMPARE(rows[0], (QStringList{"number", "name", "program", "blank", "three", "-çıkarma", "points", "percent", "problem"}));
    // The 100,0 and 3,5 of the CSV have come through the Turkish locale as the numbers 100 and
    // 3.5. The expected list is cut to eight cells because the empty problem cell was removed
    // above.
    QCOMPARE(rows[1], (QStringList{"=1001", "Ali Kaya", "class/ali.vnk", "=1", "=1", "=1", "=3.5", "=100", ""}).mid(0, 8));
    QCOMPARE(rows[2], (QStringList{"=1002", "Ayşe Şahin", "class/ayse.vnk", "=0", "=0", "=0", "=0", "=0"}));
    QCOMPARE(rows[3].value(8), QStringLiteral("no submission"));
}

// A class with a hidden case whose inscription and tape are easy to spot.
const QByteArray kHiddenCases = "blank\t3\t\tnormal\t1\n"
                                "three\t0\t111\tnormal\t1111\n"
                                "secret\t0\t1011101\tnormal\t10111011\t\t\tgizli\n";

// Headless Chromium as Debian ships it, with a profile of its own.
Result chromium(const QString &dir, QStringList args)
{
    // The path is empty when the browser is missing, so a caller has to check for it first, as
    // pagesInChromium() does.
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    QStringList base{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + dir + QStringLiteral("/chromium-profile")};
    // Its sandbox refuses to start as root, as tests are run in CI.
    if (::geteuid() == 0)
        base << QStringLiteral("--no-sandbox");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir);
    return run(browser, base + args, dir, env, 120000);
}

// The teacher's page and a student's feedback as a browser shows them: the
// rendered text holds the class, the pass rates, the copies and the
// sections; the screenshot is a picture, not a blank page; nothing is
// fetched from outside the page.
void TestGraderClass::pagesInChromium()
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        QSKIP("Chromium (chromium) is not installed: scripts/setup installs it");
    ClassFolder c;
    QVERIFY(c.ok);
    QVERIFY(writeRaw(c.path(QStringLiteral("cases.tsv")), kHiddenCases));
    const Result r = grade(c.dir.path(), {QStringLiteral("--roster"), QStringLiteral("roster.csv"), QStringLiteral("--html"),
                                          QStringLiteral("sinif.html"), QStringLiteral("--feedback"), QStringLiteral("geri"),
                                          QStringLiteral("cases.tsv"), QStringLiteral("class")});
    QCOMPARE(r.status, 1);
    // The feedback file is named after the student's number on the class list. The language is
    // Turkish although the run was in C.UTF-8.
    for (const QString &file : {QStringLiteral("sinif.html"), QStringLiteral("geri/1002.html")}) {
        const QByteArray html = readRaw(c.path(file));
        QVERIFY2(html.contains("<html lang=\"tr\">"), file.toUtf8());
        QVERIFY2(!html.contains("<script") && !html.contains("src=\"http") && !html.contains("href=\"http") && !html.contains("url("),
                 file.toUtf8());
    }

    const Result dom = chromium(c.dir.path(), {QStringLiteral("--dump-dom"), QStringLiteral("file://") + c.path(QStringLiteral("sinif.html"))});
    QVERIFY2(dom.status == 0, qPrintable(dom.err));
    QString text = dom.out;
    // With the tags taken out, a phrase is found even when markup divides it on the page.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // Ali and Ece submitted the same machine, so both have to be named together among the copies.
    // The command with --tape 111 belongs to Ayşe's failed case "three".
    for (const QString &expected : {QStringLiteral("1002 Ayşe Şahin"), QStringLiteral("teslim yok"), QStringLiteral("Her durumdan kaç program geçti"),
                                    QStringLiteral("Kopyalar"), QStringLiteral("1001 Ali Kaya, 1005 Ece Yıldız"),
                                    QStringLiteral("Kalınan durumlar"), QStringLiteral("varnok-run --tape 111")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" is not on the page: ") + text.left(3000)));
    }
    // Each row links to its student's section.
    QVERIFY(dom.out.contains(QStringLiteral("<a href=\"#p2\">1002 Ayşe Şahin</a>")));
    QVERIFY(dom.out.contains(QStringLiteral("<section id=\"p2\">")));

    for (const QString &file : {QStringLiteral("sinif.html"), QStringLiteral("geri/1002.html")}) {
        const QString png = c.path(file + QStringLiteral(".png"));
        const Result shot = chromium(c.dir.path(), {QStringLiteral("--window-size=1000,1200"), QStringLiteral("--screenshot=") + png,
                                                    QStringLiteral("file://") + c.path(file)});
        QVERIFY2(shot.status == 0, qPrintable(shot.err));
        const QImage image(png);
        QVERIFY2(!image.isNull(), qPrintable(file));
        // Text and marks: many pixels that are not the background.
        qint64 inked = 0;
        // The corner pixel is taken as the background. One pixel in four is looked at: a picture
        // of 1000 by 1200 gives 300,000 samples, of which more than 2,000, well under one in a
        // hundred, have to differ. A blank page would give none.
        const QRgb background = image.pixel(0, 0);
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                inked += image.pixel(x, y) != background ? 1 : 0;
        }
        QVERIFY2(inked > 2000, qPrintable(QStringLiteral("%1: %2 pixels drawn").arg(file).arg(inked)));
    }
}

void TestGraderClass::hiddenCases_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("feedback") << "feedback";
    QTest::newRow("gradescope") << "gradescope";
    QTest::newRow("vpl") << "vpl";
}

// Whatever a student reads names the hidden case and the kind of its
// failure, and never its inscription nor its expected tape; a case that is
// not hidden shows both, with the command that repeats it.
void TestGraderClass::hiddenCases()
{
    QFETCH(QString, report);
    QTemporaryDir dir;
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("cases.tsv")), kHiddenCases));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("ayse.vnk")), kWrong));
    QStringList args;
    QString file;
    if (report == QLatin1String("feedback")) {
        args = {QStringLiteral("--feedback"), QStringLiteral("geri")};
        file = QStringLiteral("geri/ayse.html");
    } else if (report == QLatin1String("gradescope")) {
        args = {QStringLiteral("--gradescope"), QStringLiteral("results.json")};
        file = QStringLiteral("results.json");
    } else {
        // This report goes to standard output, so file stays empty and the text is taken from
        // r.out below.
        args = {QStringLiteral("--vpl")};
    }
    const Result r = grade(dir.path(), args + QStringList{QStringLiteral("cases.tsv"), QStringLiteral("ayse.vnk")});
    QCOMPARE(r.status, 1);
    const QString text = file.isEmpty() ? r.out : QString::fromUtf8(readRaw(dir.filePath(file)));
    // The inscription 1011101 and the expected tape 10111011 of the case "secret" occur nowhere
    // else in the test's data, so a plain search is enough to find a leak.
    QVERIFY2(!text.contains(QStringLiteral("1011101")) && !text.contains(QStringLiteral("10111011")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("--tape 111")), qPrintable(text));
    // kWrong turns 111 into 1112, so this is the tape the student's own program left, not the
    // expected one.
    QVERIFY2(text.contains(QStringLiteral("1112")), qPrintable(text)); // the visible case's tape
    // The feedback page is in Turkish, whatever the locale, while the other two reports follow the
    // English of C.UTF-8.
    if (report == QLatin1String("feedback")) {
        QVERIFY2(text.contains(QStringLiteral("gizli bir durum")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("bant beklenen bant değil")), qPrintable(text));
        // The history of the first visible failure, drawn in the page.
        QVERIFY2(text.contains(QStringLiteral("<svg")) && text.contains(QStringLiteral("1. durumun çalışması")), qPrintable(text));
    } else {
        QVERIFY2(text.contains(QStringLiteral("A hidden case failed")), qPrintable(text));
    }
}

// With generated cases, a student's page names the shortest word the
// program fails on, with the command that repeats it.
void TestGraderClass::feedbackNamesTheShortestWord()
{
    QTemporaryDir dir;
    // The file holds a comment and no case, so all cases come from --all-words: over the alphabet
    // "1" with lengths 0 to 3 these are the empty word, 1, 11 and 111.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("cases.tsv")), "# every word\n"));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("ref.vnk")), kRight));
    // Right on the empty word, wrong once a 1 is read.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("ayse.vnk")), "001,1,2,>,001\r\n001,0,1,<,DUR\r\n"));
    // On the word 1 the reference leaves 11 and the student's program 21, as it writes a 2 over
    // each 1 it reads. On the empty word both leave 1. The shortest failing word is therefore 1
    // and not the empty one.
    const Result r = grade(dir.path(), {QStringLiteral("--reference"), QStringLiteral("ref.vnk"), QStringLiteral("--all-words"),
                                        QStringLiteral("--alphabet"), QStringLiteral("1"), QStringLiteral("--length"), QStringLiteral("0-3"),
                                        QStringLiteral("--position"), QStringLiteral("0"), QStringLiteral("--feedback"),
                                        QStringLiteral("geri"), QStringLiteral("cases.tsv"), QStringLiteral("ayse.vnk")});
    QCOMPARE(r.status, 1);
    const QString page = QString::fromUtf8(readRaw(dir.filePath(QStringLiteral("geri/ayse.html"))));
    // The searches below start at the heading, so a match elsewhere on the page before it does not
    // count. The space after "--tape 1" keeps the command for 11 or 111 from matching.
    const qsizetype at = page.indexOf(QStringLiteral("<h2>Kalınan en kısa sözcük</h2>"));
    QVERIFY2(at > 0, qPrintable(page));
    QVERIFY2(page.indexOf(QStringLiteral("<code>1</code>"), at) > at, qPrintable(page.mid(at, 600)));
    QVERIFY2(page.indexOf(QStringLiteral("varnok-run --tape 1 "), at) > at, qPrintable(page.mid(at, 600)));
}

// The results.json Gradescope's autograder reads: the documented keys with
// their types, the score the sum of the tests' scores; one submission only.
void TestGraderClass::gradescope()
{
    QTemporaryDir dir;
    // A fourth case worth 2,5 points gives the tests different weights, so a score that merely
    // counted passed cases would come out as 3 and be noticed.
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("cases.tsv")), QByteArray(kHiddenCases) + "heavy\t3\t\tnormal\t1\t\t2,5\n"));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("ayse.vnk")), kRight));
    const Result r = grade(dir.path(), {QStringLiteral("--gradescope"), QStringLiteral("results.json"), QStringLiteral("cases.tsv"),
                                        QStringLiteral("ayse.vnk")});
    QCOMPARE(r.status, 1);
    const QJsonObject json = parseJson(readRaw(dir.filePath(QStringLiteral("results.json"))));
    // The types matter, not just the values: a score written as a string fails isDouble(), and so
    // does a missing key.
    QVERIFY(json.value(QStringLiteral("score")).isDouble());
    QVERIFY(json.value(QStringLiteral("output")).isString());
    const QStringList visibilities{QStringLiteral("hidden"), QStringLiteral("after_due_date"), QStringLiteral("after_published"),
                                   QStringLiteral("visible")};
    QVERIFY(visibilities.contains(json.value(QStringLiteral("visibility")).toString()));
    QVERIFY(visibilities.contains(json.value(QStringLiteral("stdout_visibility")).toString()));
    const QJsonArray tests = json.value(QStringLiteral("tests")).toArray();
    QCOMPARE(tests.size(), 4);
    double sum = 0;
    QStringList statuses;
    for (const QJsonValue &v : tests) {
        const QJsonObject t = v.toObject();
        QVERIFY(t.value(QStringLiteral("name")).isString());
        QVERIFY(t.value(QStringLiteral("score")).isDouble());
        QVERIFY(t.value(QStringLiteral("max_score")).isDouble());
        QVERIFY(t.value(QStringLiteral("output")).isString());
        QVERIFY(visibilities.contains(t.value(QStringLiteral("visibility")).toString()));
        statuses << t.value(QStringLiteral("status")).toString();
        sum += t.value(QStringLiteral("score")).toDouble();
    }
    // "secret" fails even for kRight: it writes its 1 into the first gap of 1011101 and stops with
    // 1111101, while the case expects 10111011. The others pass, for 1 + 1 + 2.5 = 4.5 points.
    QCOMPARE(statuses, (QStringList{"passed", "passed", "failed", "passed"}));
    QCOMPARE(sum, json.value(QStringLiteral("score")).toDouble());
    QCOMPARE(sum, 4.5);
    QCOMPARE(tests[3].toObject().value(QStringLiteral("max_score")).toDouble(), 2.5);
    // The hidden case is not left out of the results; its visibility delays when the student sees
    // it.
    QCOMPARE(tests[2].toObject().value(QStringLiteral("visibility")).toString(), QStringLiteral("after_published"));

    QVERIFY(writeRaw(dir.filePath(QStringLiteral("veli.vnk")), kRight));
    // A second program on the command line makes the run end with status 2 and an explanation on
    // standard error, as results.json describes a single submission.
    const Result two = grade(dir.path(), {QStringLiteral("--gradescope"), QStringLiteral("r2.json"), QStringLiteral("cases.tsv"),
                                          QStringLiteral("ayse.vnk"), QStringLiteral("veli.vnk")});
    QCOMPARE(two.status, 2);
    QVERIFY2(two.err.contains(QStringLiteral("one submission")), qPrintable(two.err));
}

// The first row leaves VPL_GRADEMAX out and expects the plain points; the second has 2 of 3 points
// scaled to 10, and 2 / 3 * 10 is 6.67 with two decimals.
void TestGraderClass::vpl_data()
{
    QTest::addColumn<QString>("gradeMax");
    QTest::addColumn<QString>("grade");
    QTest::newRow("the points") << QString() << "2";
    QTest::newRow("scaled to VPL_GRADEMAX") << "10" << "6.67";
}

// Moodle VPL's evaluation on standard output: comment blocks and one
// "Grade :=>>" line at the end, nothing else.
void TestGraderClass::vpl()
{
    QFETCH(QString, gradeMax);
    QFETCH(QString, grade);
    QTemporaryDir dir;
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("cases.tsv")), kHiddenCases));
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("ayse.vnk")), kRight));
    // grade() has no way to add a variable, so this test calls run() itself with the same
    // environment plus VPL_GRADEMAX.
    QProcessEnvironment env = gradingEnvironment();
    if (!gradeMax.isEmpty())
        env.insert(QStringLiteral("VPL_GRADEMAX"), gradeMax);
    const Result r = run(QStringLiteral(VARNOK_GRADE_PATH), {QStringLiteral("--vpl"), QStringLiteral("cases.tsv"), QStringLiteral("ayse.vnk")},
                         dir.path(), env);
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err, QString());
    QStringList lines = r.out.split(QLatin1Char('\n'));
    // The output ends with a newline, so the last piece after the split is empty. The grade is
    // then the last real line, and both are taken off before the blocks are checked.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeLast(), QStringLiteral("Grade :=>> ") + grade);
    bool inBlock = false;
    // A small state machine: an opening mark is allowed only outside a block, a closing mark only
    // inside one, and any other line, even an empty one, has to be inside. A ":=>>" within a block
    // would look like another grade line, so it is refused as well.
    for (const QString &line : std::as_const(lines)) {
        if (line == QLatin1String("<|--")) {
            QVERIFY(!inBlock);
            inBlock = true;
        } else if (line == QLatin1String("--|>")) {
            QVERIFY(inBlock);
            inBlock = false;
        } else {
            QVERIFY2(inBlock, qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String(":=>>")), qPrintable(line));
        }
    }
    // The last block has to be closed too; the loop alone would accept one left open.
    QVERIFY(!inBlock);
    QVERIFY2(lines.contains(QStringLiteral("-Case 3 (secret) failed")), qPrintable(r.out));
}

void TestGraderClass::sameReportsWhateverTheJobs_data()
{
    QTest::addColumn<int>("programs");
    QTest::addColumn<int>("cases");
    QTest::addColumn<bool>("slowFirst");
    // Three cases: a program is one piece of work.
    QTest::newRow("30 programs, 3 cases") << 30 << 3 << false;
    // A program of many pieces, graded by several workers at once and put
    // in order; the first one's runs take their step limit, so that the
    // programs after it are done first and wait, their texts set aside in
    // temporary files.
    QTest::newRow("12 programs, 1,000 cases, the first slow") << 12 << 1000 << true;
}

// A class (a roster, copies, hidden and failed cases) graded on one thread
// and on eight: every report the same, byte for byte.
void TestGraderClass::sameReportsWhateverTheJobs()
{
    QFETCH(int, programs);
    QFETCH(int, cases);
    QFETCH(bool, slowFirst);
    ClassFolder c;
    QVERIFY(c.ok);
    QByteArray table = kHiddenCases;
    // Starts at 3 because kHiddenCases already has three cases. The inscriptions have one to seven
    // 1s, the limit is 50000 steps, and each case whose number divides by five is hidden. For i =
    // 10 the line is c10, position 5, 1111, normal, 11111, 50000, an empty field and gizli.
    for (int i = 3; i < cases; ++i) {
        const QByteArray ones(1 + i % 7, '1');
        table += "c" + QByteArray::number(i) + "\t5\t" + ones + "\tnormal\t" + ones + "1\t50000" + (i % 5 == 0 ? "\t\tgizli" : "") + "\n";
    }
    QVERIFY(writeRaw(c.path(QStringLiteral("cases.tsv")), table));
    // Goes back and forth, a cell further each time: it never stops and
    // never comes back to where it was.
    const QByteArray slow = "001,1,1,>,001\r\n001,0,1,<,002\r\n002,1,1,<,002\r\n002,0,0,>,001\r\n";
    QByteArray roster;
    // The list gives number and name but no file, so o-2000.vnk and the others are found by the
    // number in their name. With three machines in turn the class is full of copies, which gives
    // the sections on copies something to put in order.
    for (int i = 0; i < programs; ++i) {
        const QByteArray number = QByteArray::number(2000 + i);
        roster += number + "\tÖğrenci " + number + "\n";
        QVERIFY(writeRaw(c.path(QStringLiteral("class/o-%1.vnk").arg(2000 + i)),
                         slowFirst && i == 0 ? slow : i % 3 == 0 ? kRight : i % 3 == 1 ? kWrong : kAdd));
    }
    QVERIFY(writeRaw(c.path(QStringLiteral("many.txt")), roster));
    // The first, second and last student stand for all feedback pages. The order here fixes the
    // indexes used below: the terminal's text goes in front, so the JSON is entry 2 and the JUnit
    // XML entry 3.
    const QStringList files{QStringLiteral("c.csv"), QStringLiteral("c.json"), QStringLiteral("c.xml"), QStringLiteral("c.html"),
                            QStringLiteral("geri/2000.html"), QStringLiteral("geri/2001.html"),
                            QStringLiteral("geri/%1.html").arg(2000 + programs - 1)};
    QList<QList<QByteArray>> outputs;
    // Each run writes into a folder of its own, outside class/, so the second run does not grade
    // or overwrite what the first one left. Both reach the inputs by the same relative paths, and
    // so the file names in the reports are equal.
    for (const char *jobs : {"1", "8"}) {
        const QString out = c.path(QStringLiteral("j") + QLatin1String(jobs));
        QVERIFY(QDir().mkpath(out));
        const Result r = grade(out, {QStringLiteral("-j"), QLatin1String(jobs), QStringLiteral("--roster"), QStringLiteral("../many.txt"),
                                     QStringLiteral("--csv"), QStringLiteral("c.csv"), QStringLiteral("--json"), QStringLiteral("c.json"),
                                     QStringLiteral("--junit"), QStringLiteral("c.xml"), QStringLiteral("--html"), QStringLiteral("c.html"),
                                     QStringLiteral("--feedback"), QStringLiteral("geri"), QStringLiteral("../cases.tsv"),
                                     QStringLiteral("../class")});
        QCOMPARE(r.status, 1);
        QList<QByteArray> got{r.out.toUtf8()};
        for (const QString &f : files)
            got << readRaw(out + QLatin1Char('/') + f);
        // The JUnit suites carry the time their runs took, which is measured.
        got[3] = QString::fromUtf8(got[3]).replace(QRegularExpression(QStringLiteral(" time=\"[0-9.]+\"")), QString()).toUtf8();
        outputs << got;
    }
    for (qsizetype i = 0; i < outputs[0].size(); ++i) {
        // Two reports that are both missing would be equal as well, so an empty text and
        // "<unreadable>" are refused before the comparison.
        QVERIFY2(!outputs[0][i].isEmpty() && outputs[0][i] != "<unreadable>", qPrintable(QString::number(i)));
        QVERIFY2(outputs[0][i] == outputs[1][i], qPrintable(i == 0 ? QStringLiteral("the terminal") : files[i - 1]));
    }
    // Every student is there, in order, with every case; the fixture's
    // own files follow as files that match nobody.
    const QJsonArray graded = parseJson(outputs[0][2]).value(QStringLiteral("programs")).toArray();
    // There must be more entries than students, since the fixture's own files have numbers that
    // are not on this list.
    QVERIFY(graded.size() > programs);
    for (int i = 0; i < graded.size(); ++i) {
        if (i < programs)
            QCOMPARE(graded[i].toObject().value(QStringLiteral("student")).toObject().value(QStringLiteral("number")).toString(),
                     QString::number(2000 + i));
        QCOMPARE(graded[i].toObject().value(QStringLiteral("cases")).toArray().size(), cases);
    }
}

void TestGraderClass::terminalWidth_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("cases");
    // With 45 cases the marks alone are wider than 40 columns, so a row has to be broken; with 4
    // cases and 200 columns there is room for everything on one line.
    for (const int columns : {40, 80, 200}) {
        for (const int cases : {4, 45}) {
            QTest::addRow("%d columns, %d cases", columns, cases) << columns << cases;
        }
    }
}

// On a pseudo-terminal of a given width, with names in decomposed form (as
// macOS writes them), Turkish, Japanese and one far too long: no line is
// wider than the terminal as the C library counts it, the points stand in
// one column on every row, and every case has its mark.
void TestGraderClass::terminalWidth()
{
    QFETCH(int, columns);
    QFETCH(int, cases);
    QTemporaryDir dir;
    const QStringList names = {
        QStringLiteral("s\u0327u\u0308kru\u0308.vnk"),           // şükrü, decomposed
        QStringLiteral("ığdır-çağrı-şöhret.vnk"),
        QStringLiteral("山田太郎.vnk"),
        QStringLiteral("a-very-long-name-of-seventy-four-characters-that-wraps-every-row-here.vnk"),
    };
    // kRight leaves a 1, so the cases with a number divisible by three fail, as they expect a 2.
    // With 4 cases each program has 2/4, with 45 it has 30/45, and the table shows both kinds of
    // mark.
    QByteArray table;
    for (int i = 0; i < cases; ++i)
        table += "c" + QByteArray::number(i) + "\t3\t\tnormal\t" + (i % 3 == 0 ? "2" : "1") + "\n";
    QVERIFY(writeRaw(dir.filePath(QStringLiteral("cases.tsv")), table));
    for (const QString &n : names)
        QVERIFY(writeRaw(dir.filePath(n), kRight));

    // argv holds bare pointers into these byte arrays, so argBytes must stay unchanged until
    // execv(). The program's path comes first, as argv[0], and execv() needs the null pointer at
    // the end.
    std::vector<QByteArray> argBytes{QByteArray(VARNOK_GRADE_PATH), "cases.tsv"};
    for (const QString &n : names)
        argBytes.push_back(n.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray dirPath = QFile::encodeName(dir.path());
    struct termios raw;
    ::cfmakeraw(&raw);
    // The size is set when the terminal is created, so the program sees its width from its first
    // line on.
    struct winsize size = {};
    size.ws_col = (unsigned short)columns;
    size.ws_row = 50;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, &raw, &size);
    QVERIFY(pid >= 0);
    // forkpty() returns twice. In the child the pseudo-terminal is already the standard input and
    // output, and COLUMNS is removed so that it cannot stand in for the terminal's real width.
    // _exit() leaves without running the exit handlers copied from the test program, and 126 and
    // 127 differ from the status 1 expected below.
    if (pid == 0) {
        if (::chdir(dirPath.constData()) != 0)
            ::_exit(126);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::unsetenv("COLUMNS");
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    QByteArray screen;
    // Reads until the program has closed its side. On Linux this shows as a read error and not as
    // an end of file, so n <= 0 is the normal way out. The loop also ends after 60 seconds without
    // output.
    for (;;) {
        struct pollfd pfd = {master, POLLIN, 0};
        if (::poll(&pfd, 1, 60000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        screen.append(buffer, n);
    }
    int status = 0;
    // This comes after the reading, because a terminal's buffer is small: a program that still had
    // text to write would block, and waiting for it first would not end.
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    ::close(master);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);

    // The terminal's own count of columns.
    const char *old = std::setlocale(LC_CTYPE, nullptr);
    // The name is copied because a later setlocale() may overwrite the string that the pointer
    // refers to.
    const QByteArray saved = old ? QByteArray(old) : QByteArray("C");
    QVERIFY(std::setlocale(LC_CTYPE, "C.UTF-8"));
    // wcswidth() counts a Japanese character as two columns and a combining mark as none: 山田太郎 is
    // 8 columns wide, and the decomposed şükrü 5, though it has 8 code points. For a character
    // that cannot be printed it returns -1, so the check for >= 0 below also refuses escape
    // sequences in the table.
    auto width = [](const QString &line) {
        const std::wstring w = line.toStdWString();
        return ::wcswidth(w.c_str(), w.size());
    };
    const QStringList lines = QString::fromUtf8(screen).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // indexOf() with a regular expression has to match the whole line, hence the ".*". The table
    // then goes on to the first empty line.
    const qsizetype tableStart = lines.indexOf(QRegularExpression(QStringLiteral("Program .*")));
    QVERIFY2(tableStart > 0, screen.constData());
    const qsizetype tableEnd = lines.indexOf(QString(), tableStart);
    QVERIFY(tableEnd > tableStart);
    int pointsColumn = -1;
    int rows = 0;
    int marks = 0;
    for (qsizetype i = tableStart; i < tableEnd; ++i) {
        const QString &line = lines[i];
        QVERIFY2(width(line) >= 0 && width(line) <= columns, qPrintable(QStringLiteral("%1 columns: %2").arg(width(line)).arg(line)));
        // U+2713 and U+2717 are the marks for a passed and a failed case. They are counted over
        // all lines, since a row's marks may go on to the next line.
        marks += int(line.count(QChar(0x2713)) + line.count(QChar(0x2717)));
        // A row's first line ends with the points and the percentage.
        const qsizetype slash = line.indexOf(QStringLiteral("/%1 ").arg(cases));
        if (slash > 0) {
            ++rows;
            const int at = width(line.left(slash));
            QVERIFY2(pointsColumn < 0 || at == pointsColumn, qPrintable(line));
            pointsColumn = at;
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, saved.constData());
    // Four programs give four rows, and with 45 cases 180 marks. A row that was lost or a mark cut
    // off at the edge would show here, though no line was too wide.
    QCOMPARE(rows, int(names.size()));
    QCOMPARE(marks, cases * int(names.size()));
    // Each name still begins as it does, whatever was cut from its middle.
    for (const QString &n : names)
        QVERIFY2(QString::fromUtf8(screen).contains(QStringLiteral("\n") + n.left(1)), qPrintable(n));
}

// The tests open no window, and QImage works without a GUI application, so this variant also runs
// where there is no display. The class is declared in a .cpp file, so its generated moc code has
// to be included after it.
QTEST_GUILESS_MAIN(TestGraderClass)
#include "test_grader_class.moc"
