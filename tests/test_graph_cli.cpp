// varnok-graph as a user runs it: the formats, where the output goes, the
// usage errors, unreadable files, a bad start position, and output onto a
// full disk.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "support/devicenode.h"
#include "support/fullfilesystem.h"
#include "support/holdrename.h"
#include "support/rawfile.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// Starts varnok-graph as a child process and judges it from outside, by its exit status, its two
// output streams and the files it leaves. Table-driven tests give rows of arguments in which words
// such as FILE or OUT.png are placeholders; the test body turns them into real paths before the
// run. Most checks go through one blocking helper that collects status, output and messages
// together, while the signal and byte-name tests drive a process of their own. One temporary
// folder, with the sample program written into it on first use, is shared by the whole test
// object; tests that look at what is left in a folder make a fresh one.
struct Result {
    // Stays -1 when the program could not be started, ran out of time or died of a signal. The
    // tests expect 0 or 2, so such a run fails at their status check even though both texts are
    // empty.
    int status = -1;
    QByteArray out;
    QString err;
};

// Blocks until the program has ended. With `input` left empty the program finds its standard input
// at end of file at once; with `lang` left empty it runs with no locale variable from the list
// below.
Result run(const QStringList &args, const QByteArray &input = {}, const QString &lang = {})
{
    QProcess p;
    // The messages in English, whatever the locale of the test, unless a
    // language is asked for.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The other three variables take precedence over LANG, so one inherited from the tester's
    // shell would defeat the LANG set below. All are removed first, and LANG is put back only when
    // a language was asked for.
    for (const char *name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QLatin1String(name));
    if (!lang.isEmpty())
        env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VARNOK_GRAPH_PATH), args);
    if (!p.waitForStarted(10000))
        return {};
    p.write(input);
    // Closing the channel is what gives the program its end of file. Without it a run reading "-"
    // would wait for more input until the time limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        // Wait again after the kill, so that the process is gone before QProcess is destroyed.
        p.kill();
        p.waitForFinished();
        return {};
    }
    // After a crash exitCode() means nothing, so a death by signal is turned into -1 and cannot be
    // mistaken for a real status.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

// A rule is state, symbol read, symbol written, move, next state, and DUR halts: "003,0,1,>,DUR"
// is the edge that outputs() looks for as "s3" -> halt with the label "0 → 1, ▶". Changing a rule
// here also changes the 107 steps and final cell 11 expected there.
const QByteArray kBeaver = "001,0,1,>,002\r\n001,1,1,<,002\r\n002,0,1,<,001\r\n002,1,0,<,003\r\n"
                           "003,0,1,>,DUR\r\n003,1,1,<,004\r\n004,0,1,>,004\r\n004,1,0,>,001\r\n";

// What the output must prove to be. Counted is DOT text too, but with the caption and the counts
// of a run on it.
enum class Kind { Dot, Svg, Png, Pdf, Counted, Nothing };

enum class Place { File, NullDevice, FullDevice, Fifo, StandardOutputLink };

// The path as the bytes the file system uses, for the POSIX calls that take no QString.
QByteArray enc(const QString &path)
{
    return QFile::encodeName(path);
}

// Hidden brings in names with a leading dot, such as the program's temporary files; System brings
// in FIFOs and device nodes, which QDir otherwise passes over. Without these flags the checks for
// leftovers would miss what they look for.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A program of `states` states in a row, each going on to the next on 0 and
// back to the first on 1.
QByteArray chain(int states)
{
    // Two rules a state, each exactly 15 bytes with its line ending as long as the numbers have
    // three digits. chain(2) gives 001 to 002 on 0, 001 to 001 on 1, 002 to DUR on 0 and 002 to
    // 001 on 1. pictureBounds_data() relies on the 15 bytes to cut off one rule.
    QByteArray text;
    for (int i = 1; i <= states; ++i) {
        const QByteArray state = QByteArray::number(i).rightJustified(3, '0');
        text += state + ",0,1,>," + (i < states ? QByteArray::number(i + 1).rightJustified(3, '0') : "DUR") + "\r\n";
        text += state + ",1,0,<,001\r\n";
    }
    return text;
}

} // namespace

// QTest keeps the column values by their metatype, so both enums must be declared to it, and the
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Place)

class TestGraphCli : public QObject {
    Q_OBJECT
private slots:
    // When this check fails, QTest runs none of the other test functions, so they can use the
    // folder without asking again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void outputs_data();
    void outputs();
    void errors_data();
    void errors();
    void fullDisk();
    void turkish();
    void caseTable();
    void places_data();
    void places();
    void sameFile_data();
    void sameFile();
    void pictureBounds_data();
    void pictureBounds();
    void interrupted_data();
    void interrupted();
    void byteNames();

private:
    // Writes the sample program at the first call and afterwards only returns its path. The QFile
    // is closed on return, so the bytes are on disk before a child process reads them. Tests that
    // could overwrite their program, as sameFile() tries to, must not use this shared one.
    QString program()
    {
        const QString path = m_dir.filePath(QStringLiteral("kunduz.vnk"));
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write(kBeaver);
        return path;
    }
    QTemporaryDir m_dir;
};

void TestGraphCli::outputs_data()
{
    // Rows without an OUT argument are judged by standard output, the others by the file, whose
    // name keeps the ending that picks the format.
    QTest::addColumn<QStringList>("args"); // FILE stands for the program, OUT for an output file
    QTest::addColumn<Kind>("kind");
    QTest::newRow("DOT on standard output") << QStringList{QStringLiteral("FILE")} << Kind::Dot;
    QTest::newRow("DOT from standard input") << QStringList{QStringLiteral("-")} << Kind::Dot;
    QTest::newRow("SVG by the ending") << QStringList{QStringLiteral("-o"), QStringLiteral("OUT.svg"), QStringLiteral("FILE")}
                                       << Kind::Svg;
    QTest::newRow("PNG by the ending") << QStringList{QStringLiteral("--output"), QStringLiteral("OUT.png"), QStringLiteral("FILE")}
                                       << Kind::Png;
    QTest::newRow("PNG named, into a pipe") << QStringList{QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("FILE")}
                                            << Kind::Png;
    QTest::newRow("an unknown ending: DOT") << QStringList{QStringLiteral("-o"), QStringLiteral("OUT.txt"), QStringLiteral("FILE")}
                                            << Kind::Dot;
    QTest::newRow("PDF by the ending") << QStringList{QStringLiteral("-o"), QStringLiteral("OUT.pdf"), QStringLiteral("FILE")}
                                       << Kind::Pdf;
    QTest::newRow("PNG for print, top to bottom, the rules one a line")
        << QStringList{QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("--rankdir"), QStringLiteral("TB"),
                       QStringLiteral("--full-labels"), QStringLiteral("-o"), QStringLiteral("OUT.png"), QStringLiteral("FILE")}
        << Kind::Png;
    QTest::newRow("a run's counts on the graph")
        << QStringList{QStringLiteral("--position"), QStringLiteral("20"), QStringLiteral("FILE")} << Kind::Counted;
    QTest::newRow("history as PNG")
        << QStringList{QStringLiteral("--history"), QStringLiteral("--position"), QStringLiteral("20"), QStringLiteral("-o"),
                       QStringLiteral("OUT.png"), QStringLiteral("FILE")}
        << Kind::Png;
    QTest::newRow("history as SVG on standard output")
        << QStringList{QStringLiteral("--history"), QStringLiteral("--format"), QStringLiteral("svg"), QStringLiteral("--rows"),
                       QStringLiteral("20"), QStringLiteral("--cell"), QStringLiteral("4"), QStringLiteral("FILE")}
        << Kind::Svg;
}

void TestGraphCli::outputs()
{
    QFETCH(QStringList, args);
    QFETCH(Kind, kind);
    QString out;
    // By reference, as the arguments are changed in place. OUT.svg becomes a file really called
    // OUT.svg in the shared folder, and `out` remembers it; an empty `out` means that the result
    // is on standard output.
    for (QString &a : args) {
        if (a == QLatin1String("FILE"))
            a = program();
        else if (a.startsWith(QLatin1String("OUT")))
            a = out = m_dir.filePath(a);
    }
    // The sample goes to standard input in every row, though only the row with "-" names it as the
    // program.
    const Result r = run(args, kBeaver);
    // Compared before the status, so that a run that was refused shows its message in the test log
    // and not just a number.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QByteArray bytes = r.out;
    if (!out.isEmpty()) {
        // With -o nothing may appear on standard output as well.
        QCOMPARE(r.out, QByteArray());
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    switch (kind) {
    case Kind::Dot:
        QVERIFY(bytes.startsWith("digraph varnok {\n"));
        QVERIFY(bytes.contains("\"s3\" -> halt [label=\"0 → 1, ▶\"];"));
        break;
    case Kind::Svg: {
        // Reads the document to its end, not just the root element. atEnd() is also true after a
        // parse error, so only hasError() tells a well-formed picture from one cut short.
        QXmlStreamReader xml(bytes);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QLatin1String("svg"));
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        break;
    }
    case Kind::Png:
        QVERIFY(!QImage::fromData(bytes, "PNG").isNull());
        break;
    case Kind::Pdf:
        QVERIFY(bytes.startsWith("%PDF-"));
        // Trimmed because a line ending may follow the closing marker. Both ends are checked, so a
        // file cut off in the middle does not pass.
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        break;
    case Kind::Counted:
        // The busy beaver from cell 20: 107 steps, each rule taken.
        QVERIFY(bytes.contains("label=\"Program sonlandı: normal sonlanma.\\lKonum: 11   Durum: 3   Adım: 107\\l"));
        // Stops after "penwidth=", so the count is pinned but the width drawn for it is not.
        QVERIFY(bytes.contains("\"s3\" -> halt [label=\"0 → 1, ▶  ×1\", penwidth="));
        // This grey marks rules that the run did not use, as caseTable() shows; here each of the
        // eight rules is used, so it must not occur.
        QVERIFY(!bytes.contains("#c8c8c8"));
        break;
    case Kind::Nothing:
        break;
    }
}

void TestGraphCli::errors_data()
{
    // The last character of `message` chooses how errors() compares it. A final newline means that
    // the first line of standard error is exactly this; a final space means that standard error
    // begins with this, for messages that go on with figures; anything else may stand anywhere in
    // the text.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{} << QStringLiteral("varnok-graph: no program file given\n");
    QTest::newRow("an unknown option") << QStringList{QStringLiteral("--colour"), QStringLiteral("FILE")}
                                       << QStringLiteral("varnok-graph: unexpected argument '--colour'\n");
    QTest::newRow("a history option without --history")
        << QStringList{QStringLiteral("--cell"), QStringLiteral("11"), QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --cell belongs to a run: it needs --history\n");
    QTest::newRow("a state graph option with --history")
        << QStringList{QStringLiteral("--history"), QStringLiteral("--rankdir"), QStringLiteral("TB"), QStringLiteral("-o"),
                       QStringLiteral("OUT.png"), QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --rankdir belongs to the state graph: it cannot go with --history\n");
    QTest::newRow("the history as PDF")
        << QStringList{QStringLiteral("--history"), QStringLiteral("-o"), QStringLiteral("OUT.pdf"), QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: the history is drawn as SVG or PNG: --format svg or png\n");
    QTest::newRow("a direction that is not one")
        << QStringList{QStringLiteral("--rankdir"), QStringLiteral("RL"), QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --rankdir is TB or LR, not 'RL'\n");
    QTest::newRow("dots an inch for SVG")
        << QStringList{QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("-o"), QStringLiteral("OUT.svg"),
                       QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --dpi is for a PNG picture: --format png, or an --output ending in .png\n");
    QTest::newRow("too many dots an inch")
        << QStringList{QStringLiteral("--dpi"), QStringLiteral("5000"), QStringLiteral("--format"), QStringLiteral("png"),
                       QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --dpi needs a whole number from 36 to 1200\n");
    QTest::newRow("an unknown format") << QStringList{QStringLiteral("--format"), QStringLiteral("gif"), QStringLiteral("FILE")}
                                       << QStringLiteral("varnok-graph: --format is dot, svg, png or pdf, not 'gif'\n");
    QTest::newRow("history as DOT") << QStringList{QStringLiteral("--history"), QStringLiteral("--format"), QStringLiteral("dot"),
                                                   QStringLiteral("FILE")}
                                    << QStringLiteral("varnok-graph: the history is a picture: --format svg or png\n");
    QTest::newRow("a PostScript ending") << QStringList{QStringLiteral("-o"), QStringLiteral("OUT.ps"), QStringLiteral("FILE")}
                                         << QStringLiteral("asks for a picture that is drawn only as SVG, PNG or PDF: "
                                                           "--format dot, svg, png or pdf");
    QTest::newRow("a JPEG ending, in capitals")
        << QStringList{QStringLiteral("-o"), QStringLiteral("OUT.JPG"), QStringLiteral("FILE")}
        << QStringLiteral("asks for a picture that is drawn only as SVG, PNG or PDF: --format dot, svg, png or pdf");
    QTest::newRow("history with no format")
        << QStringList{QStringLiteral("--history"), QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --history needs --format svg or png, or an --output ending in .svg or .png\n");
    QTest::newRow("too few rows") << QStringList{QStringLiteral("--history"), QStringLiteral("--rows"), QStringLiteral("1"),
                                                 QStringLiteral("-o"), QStringLiteral("x.png"), QStringLiteral("FILE")}
                                  << QStringLiteral("varnok-graph: --rows needs a whole number from 2 to 20000\n");
    QTest::newRow("a start position off the tape")
        << QStringList{QStringLiteral("--history"), QStringLiteral("--position"), QStringLiteral("4096"), QStringLiteral("-o"),
                       QStringLiteral("OUT.png"), QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --position needs a whole number from 0 to 4095, not '4096'\n");
    // The tape gets what was typed, as in varnok-run: no character becomes "?".
    QTest::newRow("a start inscription outside the code page")
        << QStringList{QStringLiteral("--history"), QStringLiteral("--tape"), QStringLiteral("1ə1"), QStringLiteral("-o"),
                       QStringLiteral("OUT.png"), QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --tape holds a character that the Turkish code page (windows-1254) does not "
                          "have: '1ə1'\n");
    // The run of 4096 steps fits within both --max-steps and --rows, so no row is left out to make
    // the picture smaller: at 64 to a cell, 4096 rows come to 262144. The message ends in a space
    // because the size follows.
    QTest::newRow("a picture too large to make")
        << QStringList{QStringLiteral("--history"), QStringLiteral("--rows"), QStringLiteral("20000"), QStringLiteral("--cell"),
                       QStringLiteral("64"), QStringLiteral("--max-steps"), QStringLiteral("100000"), QStringLiteral("-o"),
                       QStringLiteral("OUT.png"), QStringLiteral("LONG")}
        << QStringLiteral("varnok-graph: the picture would be ");
    QTest::newRow("a missing file") << QStringList{QStringLiteral("MISSING")} << QStringLiteral("MISSING");
    // NOWHERE stands in both the arguments and the message; errors() puts the same path into each.
    QTest::newRow("an output folder that is not there")
        << QStringList{QStringLiteral("-o"), QStringLiteral("NOWHERE"), QStringLiteral("FILE")}
        << QStringLiteral("cannot write %1: no such file or folder").arg(QStringLiteral("NOWHERE"));
}

void TestGraphCli::errors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    for (QString &a : args) {
        if (a == QLatin1String("FILE"))
            a = program();
        else if (a.startsWith(QLatin1String("OUT.")))
            a = m_dir.filePath(a);
        else if (a == QLatin1String("MISSING"))
            a = m_dir.filePath(QStringLiteral("missing.vnk"));
        else if (a == QLatin1String("LONG")) {
            // Writes ones to the right end of the tape: 4096 steps that never
            // come back to where they were.
            a = m_dir.filePath(QStringLiteral("long.vnk"));
            QFile f(a);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is closed at the end of this branch, which writes the rule out before the
            // program is run.
            f.write("001,0,1,>,001\r\n");
        } else if (a == QLatin1String("NOWHERE"))
            a = m_dir.filePath(QStringLiteral("nowhere/x.dot"));
    }
    if (message == QLatin1String("MISSING"))
        message = m_dir.filePath(QStringLiteral("missing.vnk"));
    // Done inside the text, unlike MISSING, because here the path is only a part of the message.
    // Messages without the word are left as they are.
    message.replace(QLatin1String("NOWHERE"), m_dir.filePath(QStringLiteral("nowhere/x.dot")));
    const Result r = run(args);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QByteArray());
    if (message.endsWith(QLatin1Char(' ')))
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    else if (message.endsWith(QLatin1Char('\n')))
        QCOMPARE(r.err.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'), message);
    else
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// A picture that does not fit on the disk is reported and not left behind
// half written.
void TestGraphCli::fullDisk()
{
    FullFileSystem disk;
    const QString folder = m_dir.filePath(QStringLiteral("full"));
    // mount() answers with a reason when it could not set up the small file system; the test is
    // then skipped with that reason and not failed.
    const QString why = disk.mount(folder, 256);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(disk.fill(0));
    const QString out = folder + QStringLiteral("/kunduz.png");
    const Result r = run({QStringLiteral("--history"), QStringLiteral("--position"), QStringLiteral("20"), QStringLiteral("-o"),
                          out, program()});
    QCOMPARE(r.status, 2);
    // This part of the message is Turkish even though the run is in English; the same text is
    // expected in places().
    QVERIFY2(r.err.startsWith(QStringLiteral("varnok-graph: Stream yazma hatası.")), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

// In a Turkish locale the messages and the picture's own texts are Turkish.
// The counts of a label line ("0 → 1, ◀  ×3") by the line, from DOT text.
QMap<QString, quint64> labelCounts(const QByteArray &dot)
{
    QMap<QString, quint64> counts;
    // The `\l` inside a label is two characters in the DOT text, a backslash and an l, and ends a
    // left-aligned line. One edge can carry several rules, one a line, hence the split below.
    const QRegularExpression label(QStringLiteral("label=\"([^\"]*)\""));
    for (const QByteArray &line : dot.split('\n')) {
        if (!line.contains(" -> "))
            continue;
        // Decoded before searching, so that the positions below count characters and not the bytes
        // of the arrows.
        const QRegularExpressionMatch m = label.match(QString::fromUtf8(line));
        if (!m.hasMatch())
            continue;
        for (const QString &part : m.captured(1).split(QStringLiteral("\\l"), Qt::SkipEmptyParts)) {
            // In "0 → 1, ◀  ×3" the mark is found at 8: the first 8 characters are the key, and
            // the count starts 3 further on, after two spaces and the sign. A line without the
            // mark gives -1 and is left out, so unused rules have no entry.
            const qsizetype times = part.indexOf(QStringLiteral("  ×"));
            // Commas are digit grouping: "1,024" counts as 1024. Equal label lines on different
            // edges add up under one key, so the map counts by the text of a rule and not by edge.
            if (times > 0)
                counts[part.left(times)] += part.mid(times + 3).remove(QLatin1Char(',')).toULongLong();
        }
    }
    return counts;
}

// A case table's counts are the sums of its cases' runs, each drawn alone;
// the caption counts the cases and their steps. A bad table is reported as
// varnok-grade reports it, and the cases' own options cannot be given.
void TestGraphCli::caseTable()
{
    // The program adds one to a binary number between L and R: state 1 goes right to R, state 2
    // carries leftwards, state 3 returns to R and halts. From cell 0, L1R becomes 10R in 7 steps:
    // two to pass L and 1, one to turn at R, two to carry through 1 and L, two to get back over
    // the 0 and halt.
    const QString program = m_dir.filePath(QStringLiteral("sayac.vnk"));
    QFile p(program);
    QVERIFY(p.open(QIODevice::WriteOnly));
    p.write("001,L,L,>,001\n001,0,0,>,001\n001,1,1,>,001\n001,R,R,<,002\n002,1,0,<,002\n002,0,1,>,003\n"
            "002,L,1,>,003\n003,0,0,>,003\n003,1,1,>,003\n003,R,R,-,DUR\n");
    p.close();
    const QString table = m_dir.filePath(QStringLiteral("t.tsv"));
    QFile t(table);
    QVERIFY(t.open(QIODevice::WriteOnly));
    // Five columns parted by tabs, the first line being a comment. The second case leaves its
    // ending empty and both leave the final tape empty; the run must still succeed and count two
    // normal endings.
    t.write("# ad\tkonum\tilk bant\tsonlanma\tbant\nbir\t0\tL1R\tnormal\t\nüç\t2\tL111R\t\t\n");
    t.close();

    const Result all = run({QStringLiteral("--cases"), table, program});
    QCOMPARE(all.err, QString());
    QCOMPARE(all.status, 0);
    const Result one = run({QStringLiteral("--tape"), QStringLiteral("L1R"), program});
    // The second row of the table given by options: the same start cell and the same tape. The
    // first row needs no --position, as a run starts at cell 0 by default.
    const Result three = run({QStringLiteral("--position"), QStringLiteral("2"), QStringLiteral("--tape"),
                              QStringLiteral("L111R"), program});
    QCOMPARE(one.status, 0);
    QCOMPARE(three.status, 0);
    QMap<QString, quint64> sum = labelCounts(one.out);
    const QMap<QString, quint64> second = labelCounts(three.out);
    // Adds the second run to the first. A line that only the second run used starts from zero,
    // since operator[] creates it.
    for (auto it = second.begin(); it != second.end(); ++it)
        sum[it.key()] += it.value();
    // Two empty maps would be equal, so without this a change in how labels are written could make
    // the next comparison pass with nothing compared.
    QVERIFY(!sum.isEmpty());
    QCOMPARE(labelCounts(all.out), sum);
    // No case's number holds a 0 digit for state 1 to pass over.
    QVERIFY2(all.out.contains("\"s1\" -> \"s1\" [label=\"0 → ▶\", color=\"#c8c8c8\""), all.out.constData());
    // Takes plain digits only, which is enough for the few steps of these runs; a grouped number
    // would be cut at its separator.
    const QRegularExpression steps(QStringLiteral("Adım: (\\d+)"));
    const quint64 total = steps.match(QString::fromUtf8(one.out)).captured(1).toULongLong()
        + steps.match(QString::fromUtf8(three.out)).captured(1).toULongLong();
    QVERIFY2(all.out.contains(QStringLiteral("label=\"The 2 cases of t.tsv together: %1 steps\\lEnded with: 2 × normal "
                                             "sonlanma.\\l").arg(total).toUtf8()),
             all.out.constData());

    QFile bad(m_dir.filePath(QStringLiteral("bad.tsv")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("bir\tx\tL1R\n");
    bad.close();
    const Result refused = run({QStringLiteral("--cases"), bad.fileName(), program});
    QCOMPARE(refused.status, 2);
    // The place is given as file and line: the table's only line has "x" where the start cell
    // belongs, so the message begins with the path and ":1: ".
    QVERIFY2(refused.err.startsWith(QStringLiteral("varnok-graph: %1:1: ").arg(bad.fileName())), qPrintable(refused.err));
    const Result both = run({QStringLiteral("--cases"), table, QStringLiteral("--tape"), QStringLiteral("1"), program});
    QCOMPARE(both.status, 2);
    QVERIFY2(both.err.startsWith(QStringLiteral("varnok-graph: --tape cannot go with --cases: each case has its own\n")),
             qPrintable(both.err));
}

void TestGraphCli::turkish()
{
    // Both rules read 0 in state 1. The first one applies, so the second can never be used and is
    // the one rule the caption speaks of.
    const Result graph = run({QStringLiteral("-")}, "001,0,1,>,DUR\n001,0,0,<,DUR\n", QStringLiteral("tr_TR.UTF-8"));
    QCOMPARE(graph.status, 0);
    QVERIFY2(graph.out.contains("label=\"Hiçbir çalışma kullanamadığı için dışarıda bırakılan: 1 kural\\l"
                                "1 kural, durumunun aynı simgeyi okuyan önceki bir kuralının gölgesinde\\l\""),
             graph.out.constData());
    // Refused for its options alone, so the empty standard input does not matter.
    const Result usage = run({QStringLiteral("--rows"), QStringLiteral("9"), QStringLiteral("-")}, {}, QStringLiteral("tr_TR.UTF-8"));
    QCOMPARE(usage.status, 2);
    QVERIFY2(usage.err.startsWith(QStringLiteral("varnok-graph: --rows bir çalışmaya aittir: --history gerektirir\n")),
             qPrintable(usage.err));
    // The pictures' own texts: a state no run reaches, a run's counts, and
    // a history's break with its digits grouped the Turkish way.
    const Result apart = run({QStringLiteral("--tape"), QStringLiteral("1"), QStringLiteral("-")},
                             "001,1,1,>,001\n001,0,0,<,DUR\n009,0,0,>,001\n", QStringLiteral("tr_TR.UTF-8"));
    // The tape is a single 1 at cell 0: the first rule moves to cell 1, the second reads 0 there,
    // moves back and halts, hence cell 0, state 1 and 2 steps. No rule leads to state 9, so the
    // caption must name it as unreachable.
    QCOMPARE(apart.status, 0);
    QVERIFY2(apart.out.contains("label=\"Program sonlandı: normal sonlanma.\\lKonum: 0   Durum: 1   Adım: 2\\l"
                                "Her etiket satırı: çalışmanın kurallarını kaç kez kullandığı; açık gri: hiç "
                                "kullanmadığı kurallar\\lHiçbir çalışma 9. duruma ulaşmıyor: ayrı, gri ve kesikli çizildi\\l\""),
             apart.out.constData());
    const Result history = run({QStringLiteral("--history"), QStringLiteral("--format"), QStringLiteral("svg"),
                                QStringLiteral("--rows"), QStringLiteral("20"), QStringLiteral("--cell"), QStringLiteral("2"),
                                QStringLiteral("--max-steps"), QStringLiteral("5000"), QStringLiteral("-")},
                               "001,0,1,>,001\n", QStringLiteral("tr_TR.UTF-8"));
    QCOMPARE(history.status, 0);
    // 4096 steps make 4097 rows, numbered 0 to 4096. Of the 20 rows allowed, ten show 0 to 9 and
    // ten show 4087 to 4096, so 10 to 4086 are left out: 4077 rows. --max-steps is above 4096 so
    // that it does not end the run first.
    QVERIFY2(history.out.contains(">4.077 adım gösterilmiyor: 10 ile 4.086 arası<"), history.out.constData());
    QVERIFY(history.out.contains(">Kafa, duruma göre:<"));
}

// -o on what is not a regular file writes into it and keeps it: a device
// node (made here, never the system's own), a FIFO with a reader, a link to
// the program's standard output in /proc. A device that refuses the bytes
// is reported, and still kept.
void TestGraphCli::places_data()
{
    QTest::addColumn<Place>("place");
    // The exit status expected; only the device that refuses the bytes gives 2.
    QTest::addColumn<int>("status");
    QTest::newRow("an existing file") << Place::File << 0;
    QTest::newRow("a null device") << Place::NullDevice << 0;
    QTest::newRow("a full device") << Place::FullDevice << 2;
    QTest::newRow("a FIFO with a reader") << Place::Fifo << 0;
    QTest::newRow("a link to /proc/self/fd/1") << Place::StandardOutputLink << 0;
}

void TestGraphCli::places()
{
    QFETCH(Place, place);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("cikti"));
    // Filled by the reader thread and looked at only after the join below, so it needs no lock.
    QByteArray received;
    std::thread reader;
    switch (place) {
    case Place::File:
        QVERIFY(rawfile::writeRaw(out, "eski resim"));
        break;
    case Place::NullDevice:
    case Place::FullDevice:
        // A non-empty answer is the reason why the node could not be made here; the row is then
        // skipped.
        if (const QString why = devicenode::make(out, place == Place::NullDevice ? devicenode::Device::Null
                                                                                  : devicenode::Device::Full);
            !why.isEmpty())
            QSKIP(qPrintable(why));
        break;
    case Place::Fifo:
        QCOMPARE(::mkfifo(enc(out).constData(), 0600), 0);
        // Opening a FIFO waits for the other end, and run() blocks this thread until the program
        // has ended, so the reading needs a thread of its own. read() returns 0 once the program
        // has closed its end, which ends the loop and lets the join return.
        reader = std::thread([&] {
            const int fd = ::open(enc(out).constData(), O_RDONLY);
            char buffer[4096];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                received.append(buffer, n);
            ::close(fd);
        });
        break;
    case Place::StandardOutputLink:
        // /proc/self is resolved by the process that opens it, so in the child the link means the
        // child's own standard output, the pipe that run() reads.
        QCOMPARE(::symlink("/proc/self/fd/1", enc(out).constData()), 0);
        break;
    }
    struct stat before {};
    // lstat and not stat: for the link it must be the link itself that is compared, or its
    // replacement by a regular file could go unnoticed.
    QCOMPARE(::lstat(enc(out).constData(), &before), 0);
    const Result r = run({QStringLiteral("--format"), QStringLiteral("dot"), QStringLiteral("-o"), out, program()});
    if (reader.joinable())
        reader.join();
    QCOMPARE(r.status, status);
    if (status == 0)
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(r.err.startsWith(QStringLiteral("varnok-graph: Stream yazma hatası.")), qPrintable(r.err));
    struct stat after {};
    QCOMPARE(::lstat(enc(out).constData(), &after), 0);
    // Nothing but the output may be left in the folder, hidden temporary files included.
    QCOMPARE(entries(dir.path()), QStringList(QStringLiteral("cikti")));
    const QByteArray graph = "digraph varnok {\n";
    switch (place) {
    case Place::File:
        // Only the content is checked: a regular file is replaced by a rename, so its inode may
        // change.
        QVERIFY(rawfile::readRaw(out).startsWith(graph));
        break;
    case Place::NullDevice:
    case Place::FullDevice:
    case Place::Fifo:
    case Place::StandardOutputLink:
        // The same inode, type and device number show that the node was written into and not
        // replaced. The checks after these look for the graph only where the bytes can be had
        // back: from the FIFO's reader and from standard output.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        if (place == Place::Fifo)
            QVERIFY(received.startsWith(graph));
        if (place == Place::StandardOutputLink)
            QVERIFY(r.out.startsWith(graph));
        break;
    }
}

// An output that is the program it is drawn from, by any of its names, is
// refused before anything is written: one line naming both, exit status 2,
// the program as it was.
void TestGraphCli::sameFile_data()
{
    // Relative to the folder that sameFile() makes, where each of these names leads to p.vnk.
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("history");
    QTest::newRow("the same name") << "p.vnk" << false;
    QTest::newRow("another spelling") << "./alt/../p.vnk" << false;
    QTest::newRow("a hard link") << "bag.vnk" << false;
    QTest::newRow("a symbolic link") << "sembol.svg" << false;
    QTest::newRow("the history onto the program") << "sembol.svg" << true;
}

void TestGraphCli::sameFile()
{
    QFETCH(QString, output);
    QFETCH(bool, history);
    QTemporaryDir dir;
    // The folder must exist for "./alt/../p.vnk" to resolve.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("alt")));
    const QString path = dir.filePath(QStringLiteral("p.vnk"));
    QVERIFY(rawfile::writeRaw(path, kBeaver));
    QCOMPARE(::link(enc(path).constData(), enc(dir.filePath(QStringLiteral("bag.vnk"))).constData()), 0);
    // The target is relative, so it is looked up from the link's own folder.
    QCOMPARE(::symlink("p.vnk", enc(dir.filePath(QStringLiteral("sembol.svg"))).constData()), 0);
    const QString out = dir.filePath(output);
    QStringList args{QStringLiteral("--format"), QStringLiteral("svg"), QStringLiteral("-o"), out, path};
    if (history)
        args.prepend(QStringLiteral("--history"));
    const Result r = run(args);
    QCOMPARE(r.status, 2);
    // Both paths appear as they were given, not resolved to one name.
    QCOMPARE(r.err, QStringLiteral("varnok-graph: the output %1 is the program file %2\n").arg(out, path));
    QCOMPARE(rawfile::readRaw(path), kBeaver);
}

// The state graph is drawn as a picture up to a stated size; a larger one,
// up to a program of the file size limit, is refused at once with a word
// about --format dot, which still gives it. Nothing of Graphviz's own
// reaches standard error.
void TestGraphCli::pictureBounds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("drawn");
    // Cuts off the last rule, the one of state 60 on 1: 120 rules become 119.
    const QByteArray accepted = chain(60).left(chain(60).size() - 15); // 60 states, 119 edges
    QByteArray limit;
    // The first line is "002,b,1,>,038". Lines have 15 bytes, so the loop ends after 17475 of them
    // at 262125 bytes, just under 256 × 1024 = 262144. State and symbol repeat as a pair only
    // after 999 × 26 = 25974 lines, so no rule has the state and symbol of an earlier one.
    for (int i = 1; limit.size() < 256 * 1024 - 20; ++i)
        limit += QByteArray::number(i % 999 + 1).rightJustified(3, '0') + ',' + char('a' + i % 26) + ",1,>,"
            + QByteArray::number((i * 37) % 999 + 1).rightJustified(3, '0') + "\r\n";
    for (const char *format : {"svg", "png"}) {
        QTest::addRow("%s: 60 states", format) << accepted << format << true;
        QTest::addRow("%s: a 200-state chain", format) << chain(200) << format << false;
        QTest::addRow("%s: a program of the file size limit", format) << limit << format << false;
    }
    QTest::newRow("dot: a program of the file size limit") << limit << "dot" << true;
}

void TestGraphCli::pictureBounds()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, format);
    QFETCH(bool, drawn);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buyuk.vnk"));
    QVERIFY(rawfile::writeRaw(path, text));
    // No --format is given: the ending alone chooses it, "dot" included.
    const QString out = dir.filePath(QStringLiteral("resim.") + format);
    const Result r = run({QStringLiteral("-o"), out, path});
    QCOMPARE(r.status, drawn ? 0 : 2);
    if (drawn) {
        QCOMPARE(r.err, QString());
        QVERIFY(QFileInfo(out).size() > 0);
        return;
    }
    // Exactly one line, so that any warning from the layout library beside the program's own
    // message fails the test.
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("varnok-graph: the state graph has ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("use --format dot")), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

// Killed as it is about to put the picture in place (held there by a
// preloaded rename), the program leaves the old picture byte for byte; a
// SIGTERM also takes its temporary file away, a SIGKILL can leave only a
// whole hidden one.
void TestGraphCli::interrupted_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

void TestGraphCli::interrupted()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("resim.svg"));
    const QByteArray old = "<svg>eski</svg>\n";
    QVERIFY(rawfile::writeRaw(out, old));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The preloaded library holds the program at its rename and makes an "r" appear on standard
    // output, which the loop below waits for. With -o the program itself writes nothing there, so
    // the letter cannot come from it.
    holdrename::preload(env, QStringLiteral(VARNOK_HOLD_RENAME));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VARNOK_GRAPH_PATH), {QStringLiteral("-o"), out, program()});
    QVERIFY(p.waitForStarted(10000));
    QByteArray said;
    // Ends on the letter, or when nothing comes for 30 seconds or the program has ended; the check
    // after it tells these apart.
    while (!said.contains('r') && p.waitForReadyRead(30000))
        said += p.readAllStandardOutput();
    QVERIFY2(said.contains('r'), "the program never came to the rename");
    // Sent directly because QProcess can send only SIGTERM and SIGKILL, not SIGINT.
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY(p.waitForFinished(10000));
    // CrashExit means that the program died of the signal. Cleaning up and then leaving with an
    // ordinary exit status would not pass.
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    QCOMPARE(rawfile::readRaw(out), old);
    QStringList left = entries(dir.path());
    left.removeOne(QStringLiteral("resim.svg"));
    // SIGKILL cannot be caught, so only the other two signals leave time to remove the temporary
    // file.
    if (signal != SIGKILL) {
        QCOMPARE(left, QStringList());
        return;
    }
    for (const QString &name : left) {
        // A leftover must be hidden and named after the output, and must begin as an SVG document
        // does.
        QVERIFY2(name.startsWith(QStringLiteral(".resim.svg.varnok-")), qPrintable(name));
        QVERIFY(rawfile::readRaw(dir.filePath(name)).startsWith("<?xml"));
    }
}

// A program and an output whose names are not valid UTF-8 (windows-1254
// bytes, as unzip leaves them), given as bytes by bash: read and written
// under those very names.
void TestGraphCli::byteNames()
{
    QTemporaryDir dir;
    const QByteArray folder = enc(dir.path()) + '/';
    // Opened by its bytes, since a QString cannot carry a name that is not valid UTF-8. In these
    // literals a hex escape runs on over any hex digits after it, so a new name must not put a
    // letter from a to f or a digit directly behind one.
    const int fd = ::open((folder + "G\xfcl.vnk").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, kBeaver.constData(), size_t(kBeaver.size())), ssize_t(kBeaver.size()));
    ::close(fd);
    QProcess bash;
    bash.setWorkingDirectory(dir.path());
    // The argument after the script becomes $0, the program's path. The $'...' quoting is bash's
    // own and turns the escapes into single bytes, so the names never pass through a QString. They
    // are relative, hence the working directory set above.
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("\"$0\" -o $'\\xe7\\xfd.dot' $'G\\xfcl.vnk'"),
                                        QStringLiteral(VARNOK_GRAPH_PATH)});
    QVERIFY(bash.waitForFinished(30000));
    QCOMPARE(bash.readAllStandardError(), QByteArray());
    QCOMPARE(bash.exitCode(), 0);
    const QByteArray out = folder + "\xe7\xfd.dot";
    struct stat st {};
    QCOMPARE(::stat(out.constData(), &st), 0);
    QVERIFY(st.st_size > 0);
    // Removed by their bytes: QTemporaryDir cannot remove such names.
    QCOMPARE(::unlink(out.constData()), 0);
    QCOMPARE(::unlink((folder + "G\xfcl.vnk").constData()), 0);
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestGraphCli)
#include "test_graph_cli.moc"
