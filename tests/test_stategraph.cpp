// The state graph: exactly the rules a run can use, as DOT text; what it
// leaves out, counted as the check finds it; symbols that DOT or SVG would
// misread, drawn by Graphviz and read back from its SVG.

#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include "diagram/dot.h"
#include "diagram/render.h"
#include "diagram/stategraph.h"

#include "machine/linesource.h"
#include "machine/programcheck.h"

namespace {

diagram::StateGraph graphOf(const QByteArray &text)
{
    const machine::TextLines program(text);
    return diagram::buildStateGraph(program);
}

const QByteArray kHead = "digraph varnok {\n"
                         "  graph [rankdir=LR, charset=\"UTF-8\", fontname=\"DejaVu Sans\", fontsize=11";
const QByteArray kDefaults = "];\n"
                             "  node [shape=circle, fontname=\"DejaVu Sans\", fontsize=14];\n"
                             "  edge [fontname=\"DejaVu Sans\", fontsize=12];\n"
                             "  start [shape=point, width=0.12, label=\"\"];\n";

// The texts of an SVG, element by element, and whether it parsed.
struct Svg {
    bool ok = false;
    QString error;
    QStringList texts;
    int nodes = 0;
    int edges = 0;
};

Svg readSvg(const QByteArray &svg)
{
    Svg out;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("text"))
            out.texts << xml.readElementText();
        else if (xml.name() == QLatin1String("g")) {
            const auto cls = xml.attributes().value(QLatin1String("class"));
            out.nodes += cls == QLatin1String("node");
            out.edges += cls == QLatin1String("edge");
        }
    }
    out.ok = !xml.hasError();
    out.error = xml.errorString();
    return out;
}

} // namespace

class TestStateGraph : public QObject {
    Q_OBJECT
private slots:
    void dot_data();
    void dot();
    void leftOutAsChecked_data();
    void leftOutAsChecked();
    void hostileSymbols_data();
    void hostileSymbols();
    void pictures();
};

void TestStateGraph::dot_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("one halting rule") << QByteArray("001,0,1,>,DUR\r\n")
                                      << kHead + kDefaults
            + "  \"s1\" [label=\"1\"];\n"
              "  halt [shape=doublecircle, label=\"DUR\"];\n"
              "  start -> \"s1\";\n"
              "  \"s1\" -> halt [label=\"0 → 1, ▶\"];\n"
              "}\n";

    QTest::newRow("two rules between two states are one edge, one line each")
        << QByteArray("001,1,1,>,001\n001,0,0,<,002\n001, ,x,-,002 comment\n002,0,1,<,dur\n")
        << kHead + kDefaults
            + "  \"s1\" [label=\"1\"];\n"
              "  \"s2\" [label=\"2\"];\n"
              "  halt [shape=doublecircle, label=\"DUR\"];\n"
              "  start -> \"s1\";\n"
              "  \"s1\" -> \"s1\" [label=\"1 → 1, ▶\"];\n"
              "  \"s1\" -> \"s2\" [label=\"0 → 0, ◀\\l␣ → x, ●\\l\"];\n"
              "  \"s2\" -> halt [label=\"0 → 1, ◀\"];\n"
              "}\n";

    QTest::newRow("hidden, second block and below the end: left out and counted")
        << QByteArray("001,0,1,>,002\n001,0,0,>,002\n002,1,1,<,001\n001,1,0,>,DUR\n\n001,a,a,>,001\n002,b,b,>,002\n")
        << kHead
            + ", labelloc=b, labeljust=l, label=\"Left out, since no run can use them: 4 rules\\l"
              "2 below line 5, the first line without a state number\\l"
              "1 in a second block of lines of its state\\l"
              "1 hidden by an earlier rule of its state that reads the same symbol\\l\""
            + kDefaults
            + "  \"s1\" [label=\"1\"];\n"
              "  \"s2\" [label=\"2\"];\n"
              "  start -> \"s1\";\n"
              "  \"s1\" -> \"s2\" [label=\"0 → 1, ▶\"];\n"
              "  \"s2\" -> \"s1\" [label=\"1 → 1, ◀\"];\n"
              "}\n";

    QTest::newRow("a next state that is not a number, one that has no rules, state 1 last")
        << QByteArray("002,0,1,>,x?\n002,1,1,>,007\n001,0,0,>,002\n001,1,1,>,x?\n001,2,2,<,\n")
        << kHead + kDefaults
            + "  \"s2\" [label=\"2\"];\n"
              "  \"s1\" [label=\"1\"];\n"
              "  \"s7\" [label=\"7\", style=dashed, tooltip=\"no rules: a run stops here\"];\n"
              "  \"e1\" [shape=box, style=filled, color=\"#b00000\", fillcolor=\"#ffe4e4\", fontsize=12, "
              "label=\"\\\"x?\\\"\\nnot a state number\\n\"];\n"
              "  \"e2\" [shape=box, style=filled, color=\"#b00000\", fillcolor=\"#ffe4e4\", fontsize=12, "
              "label=\"\\\"\\\"\\nnot a state number\\n\"];\n"
              "  start -> \"s1\";\n"
              "  \"s2\" -> \"e1\" [label=\"0 → 1, ▶\", color=\"#b00000\"];\n"
              "  \"s2\" -> \"s7\" [label=\"1 → 1, ▶\"];\n"
              "  \"s1\" -> \"s2\" [label=\"0 → 0, ▶\"];\n"
              "  \"s1\" -> \"e1\" [label=\"1 → 1, ▶\", color=\"#b00000\"];\n"
              "  \"s1\" -> \"e2\" [label=\"2 → 2, ◀\", color=\"#b00000\"];\n"
              "}\n";

    QTest::newRow("an empty program: state 1 without rules")
        << QByteArray("")
        << kHead + kDefaults
            + "  \"s1\" [label=\"1\", style=dashed, tooltip=\"no rules: a run stops here\"];\n"
              "  start -> \"s1\";\n"
              "}\n";

    // State -1 scans the lines without a state number from the first one on.
    QTest::newRow("next state -1 runs on the text below the rules")
        << QByteArray("001,0,1,>,-1\n\nabc,0,x,<,DUR\n")
        << kHead + kDefaults
            + "  \"s1\" [label=\"1\"];\n"
              "  \"s-1\" [label=\"-1\"];\n"
              "  halt [shape=doublecircle, label=\"DUR\"];\n"
              "  \"e1\" [shape=box, style=filled, color=\"#b00000\", fillcolor=\"#ffe4e4\", fontsize=12, "
              "label=\"\\\"\\\"\\nnot a state number\\n\"];\n"
              "  start -> \"s1\";\n"
              "  \"s1\" -> \"s-1\" [label=\"0 → 1, ▶\"];\n"
              "  \"s-1\" -> \"e1\" [label=\"^@ → ^@, ●\", color=\"#b00000\"];\n"
              "  \"s-1\" -> halt [label=\"0 → x, ◀\"];\n"
              "}\n";
}

void TestStateGraph::dot()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, expected);
    const QByteArray dot = diagram::dotText(graphOf(program));
    QCOMPARE(QString::fromUtf8(dot), QString::fromUtf8(expected));
    QVERIFY(diagram::parseDot(dot));
}

void TestStateGraph::leftOutAsChecked_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::newRow("clean") << QByteArray("001,0,1,>,DUR\n");
    QTest::newRow("every kind") << QByteArray("001,0,1,>,002\n001,0,0,>,002\n002,1,1,<,001\n001,1,0,>,DUR\n"
                                              "001,1,0,>,DUR\n\n001,a,a,>,001\n002,b,b,>,002\n");
    QTest::newRow("blocks in turn") << QByteArray("001,0,1,>,002\n002,0,1,>,001\n001,1,1,>,001\n002,1,1,>,001\n"
                                                  "001,0,0,<,001\n");
    QTest::newRow("text at the end, no rules below") << QByteArray("001,0,1,>,DUR\n\nadds one\n13 ones\n");
}

// What the picture leaves out is exactly what the check reports as no run
// using it.
void TestStateGraph::leftOutAsChecked()
{
    QFETCH(QByteArray, program);
    const machine::TextLines lines(program);
    const diagram::StateGraph g = diagram::buildStateGraph(lines);
    int below = 0, second = 0, hidden = 0, rules = 0;
    for (const machine::Finding &f : machine::checkProgram(lines)) {
        below += f.problem == machine::Problem::BelowSearchEnd;
        second += f.problem == machine::Problem::SecondBlock;
        hidden += f.problem == machine::Problem::NeverFires;
    }
    const machine::RuleSearch search(lines);
    for (int i = 0; i < lines.lineCount(); ++i)
        rules += search.state(i) != -1;
    QCOMPARE(g.belowSearchEnd, below);
    QCOMPARE(g.secondBlock, second);
    QCOMPARE(g.hidden, hidden);
    QCOMPARE(g.ruleCount() + g.leftOut(), rules);
}

void TestStateGraph::hostileSymbols_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("label"); // the edge's text in the SVG
    QTest::addColumn<QString>("node");  // a node's text, empty for none to check

    auto rule = [](char c) { return QByteArray("001,") + c + ',' + c + ",>,DUR\n"; };
    QTest::newRow("double quote") << rule('"') << QStringLiteral("\" → \", ▶") << QString();
    QTest::newRow("backslash") << rule('\\') << QStringLiteral("\\ → \\, ▶") << QString();
    QTest::newRow("less than") << rule('<') << QStringLiteral("< → <, ▶") << QString();
    QTest::newRow("greater than") << rule('>') << QStringLiteral("> → >, ▶") << QString();
    QTest::newRow("ampersand") << rule('&') << QStringLiteral("& → &, ▶") << QString();
    QTest::newRow("opening brace") << rule('{') << QStringLiteral("{ → {, ▶") << QString();
    QTest::newRow("closing brace") << rule('}') << QStringLiteral("} → }, ▶") << QString();
    QTest::newRow("vertical bar") << rule('|') << QStringLiteral("| → |, ▶") << QString();
    QTest::newRow("semicolon") << rule(';') << QStringLiteral("; → ;, ▶") << QString();
    QTest::newRow("space") << rule(' ') << QStringLiteral("␣ → ␣, ▶") << QString();
    QTest::newRow("escape") << rule('\x1b') << QStringLiteral("^[ → ^[, ▶") << QString();
    QTest::newRow("control A") << rule('\x01') << QStringLiteral("^A → ^A, ▶") << QString();
    QTest::newRow("delete") << rule('\x7f') << QStringLiteral("^? → ^?, ▶") << QString();
    QTest::newRow("unused place of the code page") << rule('\x81') << QStringLiteral("M-^A → M-^A, ▶") << QString();
    QTest::newRow("Turkish letter") << rule('\xfe') << QStringLiteral("ş → ş, ▶") << QString();
    QTest::newRow("dotless i") << rule('\xfd') << QStringLiteral("ı → ı, ▶") << QString();
    QTest::newRow("a short line: no symbol") << QByteArray("001\n") << QStringLiteral("^@ → ^@, ●") << QString();
    QTest::newRow("Graphviz escapes in a next state")
        << QByteArray("001,0,0,>,\\N\"\n") << QStringLiteral("0 → 0, ▶") << QStringLiteral("\"\\N\"\"");
    QTest::newRow("a brace and a line end escape in a next state")
        << QByteArray("001,0,0,>,{\\l\n") << QStringLiteral("0 → 0, ▶") << QStringLiteral("\"{\\l\"");
    QTest::newRow("markup in a next state")
        << QByteArray("001,0,0,>,<b>\n") << QStringLiteral("0 → 0, ▶") << QStringLiteral("\"<b>\"");
}

// Each symbol reaches the picture as itself: Graphviz reads the DOT, draws
// it, and its SVG, read by an XML parser, holds the label's exact text.
void TestStateGraph::hostileSymbols()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, label);
    QFETCH(QString, node);
    const diagram::StateGraph g = graphOf(program);
    const QByteArray dot = diagram::dotText(g);
    int nodes = 0, edges = 0;
    QString error;
    QVERIFY2(diagram::parseDot(dot, &nodes, &edges, &error), qPrintable(error));
    QCOMPARE(nodes, int(g.states.size() + (g.halts ? 1 : 0) + g.errorFields.size() + 1));
    QCOMPARE(edges, int(g.edges.size() + 1));

    const QByteArray svg = diagram::renderDot(dot, diagram::ImageFormat::Svg, &error);
    QVERIFY2(!svg.isEmpty(), qPrintable(error));
    const Svg read = readSvg(svg);
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY2(read.texts.contains(label), qPrintable(read.texts.join(QLatin1String(" | "))));
    if (!node.isEmpty())
        QVERIFY2(read.texts.contains(node), qPrintable(read.texts.join(QLatin1String(" | "))));
    QCOMPARE(read.nodes, nodes);
    QCOMPARE(read.edges, edges);

    const QByteArray png = diagram::renderDot(dot, diagram::ImageFormat::Png, &error);
    QVERIFY2(!png.isEmpty(), qPrintable(error));
    QVERIFY(!QImage::fromData(png, "PNG").isNull());
}

// The PNG and the SVG of one graph: the same picture.
void TestStateGraph::pictures()
{
    const QByteArray dot = diagram::dotText(graphOf("001,0,1,>,002\n002,0,1,<,001\n002,1,1,>,DUR\n"));
    const QImage png = QImage::fromData(diagram::renderDot(dot, diagram::ImageFormat::Png), "PNG");
    QVERIFY(!png.isNull());
    QXmlStreamReader xml(diagram::renderDot(dot, diagram::ImageFormat::Svg));
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("svg"));
    // Graphviz gives the SVG's size in points and draws the PNG at 96 dpi.
    const double width = xml.attributes().value(QLatin1String("width")).toString().remove(QLatin1String("pt")).toDouble();
    const double height = xml.attributes().value(QLatin1String("height")).toString().remove(QLatin1String("pt")).toDouble();
    QVERIFY(width > 100 && height > 30);
    QVERIFY(qAbs(png.width() - width * 96 / 72) <= 4);
    QVERIFY(qAbs(png.height() - height * 96 / 72) <= 4);
    // White paper, black strokes somewhere.
    QCOMPARE(png.pixelColor(1, 1), QColor(Qt::white));
    bool ink = false;
    for (int y = 0; y < png.height() && !ink; ++y)
        for (int x = 0; x < png.width() && !ink; ++x)
            ink = qGray(png.pixel(x, y)) < 40;
    QVERIFY(ink);
}

QTEST_GUILESS_MAIN(TestStateGraph)
#include "test_stategraph.moc"
