// varnok-graph as a user runs it: the formats, where the output goes, the
// usage errors, unreadable files, a bad start position, and output onto a
// full disk.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "support/fullfilesystem.h"

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QString err;
};

Result run(const QStringList &args, const QByteArray &input = {}, const QString &lang = {})
{
    QProcess p;
    // The messages in English, whatever the locale of the test, unless a
    // language is asked for.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QLatin1String(name));
    if (!lang.isEmpty())
        env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VARNOK_GRAPH_PATH), args);
    if (!p.waitForStarted(10000))
        return {};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

const QByteArray kBeaver = "001,0,1,>,002\r\n001,1,1,<,002\r\n002,0,1,<,001\r\n002,1,0,<,003\r\n"
                           "003,0,1,>,DUR\r\n003,1,1,<,004\r\n004,0,1,>,004\r\n004,1,0,>,001\r\n";

enum class Kind { Dot, Svg, Png, Nothing };

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestGraphCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void outputs_data();
    void outputs();
    void errors_data();
    void errors();
    void fullDisk();
    void turkish();

private:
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
    for (QString &a : args) {
        if (a == QLatin1String("FILE"))
            a = program();
        else if (a.startsWith(QLatin1String("OUT")))
            a = out = m_dir.filePath(a);
    }
    const Result r = run(args, kBeaver);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QByteArray bytes = r.out;
    if (!out.isEmpty()) {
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
    case Kind::Nothing:
        break;
    }
}

void TestGraphCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{} << QStringLiteral("varnok-graph: no program file given\n");
    QTest::newRow("an unknown option") << QStringList{QStringLiteral("--colour"), QStringLiteral("FILE")}
                                       << QStringLiteral("varnok-graph: unexpected argument '--colour'\n");
    QTest::newRow("a run option without --history")
        << QStringList{QStringLiteral("--tape"), QStringLiteral("11"), QStringLiteral("FILE")}
        << QStringLiteral("varnok-graph: --tape belongs to a run: it needs --history\n");
    QTest::newRow("an unknown format") << QStringList{QStringLiteral("--format"), QStringLiteral("gif"), QStringLiteral("FILE")}
                                       << QStringLiteral("varnok-graph: --format is dot, svg or png, not 'gif'\n");
    QTest::newRow("history as DOT") << QStringList{QStringLiteral("--history"), QStringLiteral("--format"), QStringLiteral("dot"),
                                                   QStringLiteral("FILE")}
                                    << QStringLiteral("varnok-graph: the history is a picture: --format svg or png\n");
    QTest::newRow("a PDF ending") << QStringList{QStringLiteral("-o"), QStringLiteral("OUT.pdf"), QStringLiteral("FILE")}
                                  << QStringLiteral("asks for a picture that is drawn only as SVG or PNG: --format dot, svg or png");
    QTest::newRow("a JPEG ending, in capitals")
        << QStringList{QStringLiteral("-o"), QStringLiteral("OUT.JPG"), QStringLiteral("FILE")}
        << QStringLiteral("asks for a picture that is drawn only as SVG or PNG: --format dot, svg or png");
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
    QTest::newRow("a picture too large to make")
        << QStringList{QStringLiteral("--history"), QStringLiteral("--rows"), QStringLiteral("20000"), QStringLiteral("--cell"),
                       QStringLiteral("64"), QStringLiteral("--max-steps"), QStringLiteral("100000"), QStringLiteral("-o"),
                       QStringLiteral("OUT.png"), QStringLiteral("LONG")}
        << QStringLiteral("varnok-graph: the picture would be ");
    QTest::newRow("a missing file") << QStringList{QStringLiteral("MISSING")} << QStringLiteral("MISSING");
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
            f.write("001,0,1,>,001\r\n");
        } else if (a == QLatin1String("NOWHERE"))
            a = m_dir.filePath(QStringLiteral("nowhere/x.dot"));
    }
    if (message == QLatin1String("MISSING"))
        message = m_dir.filePath(QStringLiteral("missing.vnk"));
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
    const QString why = disk.mount(folder, 256);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(disk.fill(0));
    const QString out = folder + QStringLiteral("/kunduz.png");
    const Result r = run({QStringLiteral("--history"), QStringLiteral("--position"), QStringLiteral("20"), QStringLiteral("-o"),
                          out, program()});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("varnok-graph: Stream yazma hatası.")), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

// In a Turkish locale the messages and the picture's own texts are Turkish.
void TestGraphCli::turkish()
{
    const Result graph = run({QStringLiteral("-")}, "001,0,1,>,DUR\n001,0,0,<,DUR\n", QStringLiteral("tr_TR.UTF-8"));
    QCOMPARE(graph.status, 0);
    QVERIFY2(graph.out.contains("label=\"Hiçbir çalışma kullanamadığı için dışarıda bırakılan: 1 kural\\l"
                                "1 kural, durumunun aynı simgeyi okuyan önceki bir kuralının gölgesinde\\l\""),
             graph.out.constData());
    const Result usage = run({QStringLiteral("--rows"), QStringLiteral("9"), QStringLiteral("-")}, {}, QStringLiteral("tr_TR.UTF-8"));
    QCOMPARE(usage.status, 2);
    QVERIFY2(usage.err.startsWith(QStringLiteral("varnok-graph: --rows bir çalışmaya aittir: --history gerektirir\n")),
             qPrintable(usage.err));
}

QTEST_GUILESS_MAIN(TestGraphCli)
#include "test_graph_cli.moc"
