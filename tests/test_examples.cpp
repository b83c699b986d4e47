// The sample programs in examples/: each run through varnok-run gives
// exactly the output below, the README's line for it says what the runner
// prints, the files are in the program's own format, and the build drew
// each one's state graph.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The macro comes from the build and must be a string literal, since QStringLiteral takes nothing
// else.
const QString kSource = QStringLiteral(VARNOK_SOURCE_DIR);

// What one run of the runner left behind. A status of -1 means it gave no exit code: it timed out,
// did not start or crashed.
struct Result {
    QString out;
    QString err;
    int status = -1;
};

// Runs one sample in a process of its own and collects both output streams. An empty tape or a
// maxSteps of 0 leaves the option out altogether, so the runner's own default applies.
Result runSample(const QString &file, int position, const QString &tape, quint64 maxSteps = 0)
{
    QProcess p;
    QStringList args = {QStringLiteral("--position"), QString::number(position)};
    if (!tape.isEmpty())
        args << QStringLiteral("--tape") << tape;
    if (maxSteps)
        args << QStringLiteral("--max-steps") << QString::number(maxSteps);
    args << kSource + QStringLiteral("/examples/") + file;
    p.start(QStringLiteral(VARNOK_RUN_PATH), args);
    // Also false when the program cannot be started. The empty Result then fails the callers'
    // checks, as its status is -1 and its output is empty.
    if (!p.waitForFinished(30000))
        return {};
    // The exit code means something just after a normal exit, so a crash is reported as -1.
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

// What varnok-run prints for a run that halts normally.
QString halted(int position, int state, int steps, const QString &tapeLine)
{
    // The tape line is filled in last, so a percent sign with a digit in it would not be taken for
    // a placeholder. halted(1, 2, 9, ...) gives "Konum: 1   Durum: 2" and "Adım: 9" above the tape
    // line.
    return QStringLiteral("Program çalıştırıldı.\nProgram sonlandı:\n   normal sonlanma.\n"
                          "Konum: %1   Durum: %2\nAdım: %3\n%4\n")
        .arg(position)
        .arg(state)
        .arg(steps)
        .arg(tapeLine);
}

// The same for a run stopped by --max-steps.
QString stopped(int position, int state, int steps, const QString &tapeLine)
{
    // Differs from halted() in the reason line alone.
    return QStringLiteral("Program çalıştırıldı.\nProgram sonlandı:\n   durdurulma.\n"
                          "Konum: %1   Durum: %2\nAdım: %3\n%4\n")
        .arg(position)
        .arg(state)
        .arg(steps)
        .arg(tapeLine);
}

// One run and the whole standard output expected of it. The file name is read as Latin-1 and must
// stay ASCII; the tape is read as UTF-8 and may hold Turkish letters.
struct Sample {
    const char *file;
    int position;
    // Empty for a run without --tape.
    const char *tape;
    QString output;
    quint64 maxSteps = 0; // the run's --max-steps, 0 for none
};

const QList<Sample> &samples()
{
    // Built on the first call and shared afterwards. File, position and tape together must be
    // unique, as they make the row's name. In the tape line the range gives the first and last
    // cell shown, so its length matches the text: for toplama.vnk, 111+11 becomes 11111 in cells 0
    // to 4, five cells for 3 + 2.
    static const QList<Sample> list = {
        {"sayac.vnk", 0, "L1011R", halted(1, 2, 9, QStringLiteral("Bant (0-5): L1100R"))},
        {"sayac.vnk", 0, "L111R", halted(1, 2, 9, QStringLiteral("Bant (0-4): L000R"))},
        {"toplama.vnk", 0, "111+11", halted(4, 3, 8, QStringLiteral("Bant (0-4): 11111"))},
        {"kopya.vnk", 0, "abba", halted(4, 1, 45, QStringLiteral("Bant (0-8): abba=abba"))},
        {"palindrom.vnk", 0, "abba", halted(2, 1, 15, QStringLiteral("Bant (2-2): E"))},
        {"palindrom.vnk", 0, "abab", halted(3, 4, 6, QStringLiteral("Bant (1-3): baH"))},
        {"kunduz.vnk", 20, "", halted(11, 3, 107, QStringLiteral("Bant (10-23): 10111111111111"))},
        {"cift-tek.vnk", 0, "11111", halted(5, 2, 6, QStringLiteral("Bant (5-5): T"))},
        {"cift-tek.vnk", 0, "1111", halted(4, 1, 5, QStringLiteral("Bant (4-4): Ç"))},
        {"azalt.vnk", 0, "L1000R", halted(0, 2, 10, QStringLiteral("Bant (0-5): L0111R"))},
        {"azalt.vnk", 0, "L000R", halted(1, 2, 9, QStringLiteral("Bant (0-4): L111R"))},
        {"cikarma.vnk", 1, "111-11", halted(3, 2, 30, QStringLiteral("Bant (3-3): 1"))},
        {"carpma.vnk", 1, "11*111", halted(3, 3, 111, QStringLiteral("Bant (1-13): xx*111=111111"))},
        {"ters.vnk", 1, "abb", halted(5, 6, 36, QStringLiteral("Bant (5-7): bba"))},
        {"anbn.vnk", 0, "aabb", halted(2, 1, 15, QStringLiteral("Bant (2-2): E"))},
        {"anbn.vnk", 0, "aab", halted(1, 3, 10, QStringLiteral("Bant (1-1): H"))},
        {"parantez.vnk", 1, "(()())", halted(0, 3, 28, QStringLiteral("Bant (0-6): EXXXXXX"))},
        {"parantez.vnk", 1, "(()", halted(1, 3, 9, QStringLiteral("Bant (1-3): HXX"))},
        {"ikili-toplama.vnk", 4, "L101+11R", halted(7, 7, 51, QStringLiteral("Bant (3-7): L1000"))},
        {"karsilastir.vnk", 1, "111#11", halted(7, 3, 29, QStringLiteral("Bant (1-7): XXX#XX>"))},
        {"karsilastir.vnk", 1, "11#111", halted(7, 6, 25, QStringLiteral("Bant (1-7): XX#XX1<"))},
        {"karsilastir.vnk", 1, "11#11", halted(6, 5, 24, QStringLiteral("Bant (1-6): XX#XX="))},
        {"kunduz3.vnk", 10, "", halted(11, 3, 13, QStringLiteral("Bant (7-12): 111111"))},
        {"sonsuz.vnk", 0, "", stopped(0, 1, 1000, QStringLiteral("Bant (0-0): 0")), 1000},
        {"buyuk-harf.vnk", 0, "çığlık", halted(5, 1, 7, QStringLiteral("Bant (0-5): ÇIĞLIK"))},
        {"buyuk-harf.vnk", 0, "şişe", halted(3, 1, 5, QStringLiteral("Bant (0-3): ŞİŞE"))},
    };
    return list;
}

// Names a run, as in "sayac.vnk at 0 on 'L1011R'". It serves as the test row's tag and as the key
// by which readmeListsEveryRun() matches the two tables, so both sides must build it here.
QString rowName(const QString &file, int position, const QString &tape)
{
    return QStringLiteral("%1 at %2 on '%3'").arg(file).arg(position).arg(tape);
}

// The README's table of samples: file, start position, start inscription,
// steps and the runner's tape line.
struct ReadmeRow {
    QString file;
    int position;
    QString tape;
    int steps;
    QString tapeLine;
    // 0 when the row names no step limit.
    quint64 maxSteps;
};

// Gives an empty list when the README cannot be opened or no line matches; readme_data() turns
// that into a failing row.
QList<ReadmeRow> readmeRows()
{
    QFile f(kSource + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    // The groups are file, position, tape, steps, step limit and tape line. The multiline option
    // lets ^ and $ match at each line. A table line that departs from this shape is skipped
    // without a word here, and shows up as a missing run in readmeListsEveryRun().
    const QRegularExpression row(QStringLiteral("^\\| `([^`]+\\.vnk)` \\|[^|]*\\| (\\d+) \\| (?:`([^`]*)`|\\(empty\\)) \\| "
                                                "(\\d+)(?: \\(`--max-steps (\\d+)`\\))? \\| `(Bant [^`]*)` \\|$"),
                                 QRegularExpression::MultilineOption);
    QList<ReadmeRow> rows;
    for (auto it = row.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 6 goes before group 5 to follow the order of ReadmeRow's fields. Groups that did
        // not take part come back empty: "(empty)" gives an empty tape, and a missing step limit
        // converts to 0.
        rows.append({m.captured(1), m.captured(2).toInt(), m.captured(3), m.captured(4).toInt(), m.captured(6),
                     m.captured(5).toULongLong()});
    }
    return rows;
}

// Bare file names, without the folder, sorted by name so the test rows keep a stable order.
QStringList sampleFiles()
{
    return QDir(kSource + QStringLiteral("/examples")).entryList({QStringLiteral("*.vnk")}, QDir::Files, QDir::Name);
}

} // namespace

// Qt Test runs each _data slot first and then the slot of the same name once per row. The golden
// table and the README are checked by separate runs, so a mistake in one is not hidden by the
// other.
class TestExamples : public QObject {
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void readme_data();
    void readme();
    void readmeListsEveryRun();
    void fileFormat_data();
    void fileFormat();
    void stateGraph_data();
    void stateGraph();
};

void TestExamples::golden_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("output");
    QTest::addColumn<quint64>("maxSteps");
    for (const Sample &s : samples())
        QTest::newRow(qPrintable(rowName(QLatin1String(s.file), s.position, QString::fromUtf8(s.tape))))
            << QString::fromLatin1(s.file) << s.position << QString::fromUtf8(s.tape) << s.output << s.maxSteps;
}

// Compares the whole output, letter for letter.
void TestExamples::golden()
{
    QFETCH(QString, file);
    QFETCH(int, position);
    QFETCH(QString, tape);
    QFETCH(QString, output);
    QFETCH(quint64, maxSteps);
    const Result r = runSample(file, position, tape, maxSteps);
    // Checked first, so that a failing run shows the runner's own error text rather than a
    // difference in the output.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, output);
    // A run stopped by its step limit ends with status 1.
    QCOMPARE(r.status, maxSteps ? 1 : 0);
}

void TestExamples::readme_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("tapeLine");
    QTest::addColumn<quint64>("maxSteps");
    const QList<ReadmeRow> rows = readmeRows();
    // A stand-alone row with an empty file name, which readme() rejects with a clear message.
    // Without it an unreadable README would leave nothing to check.
    if (rows.isEmpty())
        QTest::newRow("no rows") << QString() << 0 << QString() << 0 << QString() << quint64(0);
    for (const ReadmeRow &r : rows)
        QTest::newRow(qPrintable(rowName(r.file, r.position, r.tape)))
            << r.file << r.position << r.tape << r.steps << r.tapeLine << r.maxSteps;
}

// The README gives just the steps and the tape line, so this looks at the last two lines of the
// output and leaves the rest to golden().
void TestExamples::readme()
{
    QFETCH(QString, file);
    QFETCH(int, position);
    QFETCH(QString, tape);
    QFETCH(int, steps);
    QFETCH(QString, tapeLine);
    QFETCH(quint64, maxSteps);
    QVERIFY2(!file.isEmpty(), "README.md lists no sample runs");
    const Result r = runSample(file, position, tape, maxSteps);
    QCOMPARE(r.status, maxSteps ? 1 : 0);
    // The output ends in a line break; keeping empty parts would make the last entry an empty
    // string instead of the tape line.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Guards the two accesses from the end below, and shows both streams when the output is too
    // short.
    QVERIFY2(lines.size() >= 2, qPrintable(r.out + r.err));
    QCOMPARE(lines.last(), tapeLine);
    QCOMPARE(lines[lines.size() - 2], QStringLiteral("Adım: %1").arg(steps));
}

// The README and the golden table describe the same runs, and every sample
// file has at least one.
void TestExamples::readmeListsEveryRun()
{
    // Sets, so neither the order nor a repeated row matters. The names leave out steps, tape line
    // and step limit; golden() and readme() check those by running the samples.
    QSet<QString> readme;
    for (const ReadmeRow &r : readmeRows())
        readme.insert(rowName(r.file, r.position, r.tape));
    QSet<QString> golden;
    QSet<QString> files;
    for (const Sample &s : samples()) {
        golden.insert(rowName(QLatin1String(s.file), s.position, QString::fromUtf8(s.tape)));
        files.insert(QLatin1String(s.file));
    }
    QCOMPARE(readme, golden);
    // Kept in a variable because begin() and end() must belong to the same list.
    const QStringList onDisk = sampleFiles();
    // Fails both for a sample on disk without a run and for a run whose file is gone.
    QCOMPARE(QSet<QString>(onDisk.begin(), onDisk.end()), files);
}

void TestExamples::fileFormat_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &f : sampleFiles())
        QTest::newRow(qPrintable(f)) << f;
}

// Saved as the program saves: CR LF line ends and the Turkish code page, so
// that a sample opened in an editor and saved as UTF-8 is caught here.
void TestExamples::fileFormat()
{
    QFETCH(QString, file);
    QFile f(kSource + QStringLiteral("/examples/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    // Together with the next check this proves that every CR and LF is half of a pair. Equal
    // counts alone would let a reversed pair through: LF CR followed by CR LF counts two of each,
    // but holds one CR LF.
    QCOMPARE(bytes.count('\r'), bytes.count('\n'));
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    QVERIFY(!bytes.contains('\0'));
    QVERIFY(!bytes.contains('\t'));
    // The cast is needed where char is signed: there the byte 0xfd would be -3 and not count as
    // high.
    const bool highBytes = std::any_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) >= 0x80; });
    // Plain ASCII is valid UTF-8 too, so without this check such a file would fail below with a
    // misleading message.
    QVERIFY2(highBytes, "the sample's comments are Turkish, so some bytes are above 127");
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work when its result is turned into a QString, so this variable is what
    // makes hasError() meaningful. The letter ı, for example, is the byte 0xfd, which cannot occur
    // in UTF-8.
    const QString asUtf8 = utf8(bytes);
    QVERIFY2(utf8.hasError(), "the sample is UTF-8, not the Turkish code page");
    Q_UNUSED(asUtf8);
}

void TestExamples::stateGraph_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &f : sampleFiles())
        QTest::newRow(qPrintable(f)) << f;
}

// The build draws every sample's state graph into its documents, and the
// picture is well-formed SVG with a node for each state.
void TestExamples::stateGraph()
{
    QFETCH(QString, file);
    // sayac.vnk is looked up as sayac.svg. replace() changes the string in place, hence the copy.
    QFile svg(QStringLiteral(VARNOK_BUILD_DIR "/doc/graphs/") + QString(file).replace(QLatin1String(".vnk"), QLatin1String(".svg")));
    QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
    QXmlStreamReader xml(&svg);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("svg"));
    int nodes = 0;
    // atEnd() is also true after a parse error, so a broken file ends the loop early; the error
    // check has to follow before the node count can be believed.
    while (!xml.atEnd()) {
        xml.readNext();
        // Adds 1 for a group whose class is exactly "node"; other groups add 0.
        nodes += xml.isStartElement() && xml.name() == QLatin1String("g")
            && xml.attributes().value(QLatin1String("class")) == QLatin1String("node");
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(nodes >= 3); // the start point, state 1 and at least one more
}

// Makes a QCoreApplication without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestExamples)
#include "test_examples.moc"
