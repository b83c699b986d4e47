// The state graph: exactly the rules a run can use, as DOT text; what it
// leaves out, counted as the check finds it; symbols that DOT or SVG would
// misread, drawn by Graphviz and read back from its SVG.

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include "diagram/dot.h"
#include "diagram/render.h"
#include "diagram/ruleuse.h"
#include "diagram/stategraph.h"

#include "machine/linesource.h"
#include "machine/programcheck.h"

namespace {

// Follows program text through its stages, from the graph of rules to DOT text to a picture, and
// compares each stage with something worked out another way: literal DOT, the program check, a
// search symbol by symbol, the trace of varnok-run, or Graphviz's own SVG. Most tests build a
// graph, turn it into text with dotText, draw it with renderDot and read the SVG back through
// readSvg or nodePlaces. A state's DOT name, "s" and its number, returns as the title of its SVG
// node, which ties places in the picture to states. The tests share only constants, so they can
// run in any order.
diagram::StateGraph graphOf(const QByteArray &text)
{
    // The TextLines lives only for this call while callers go on using the graph, so this works
    // only as long as a StateGraph keeps its own copies of what it needs from the text.
    const machine::TextLines program(text);
    return diagram::buildStateGraph(program);
}

// The graph's attribute list is left open here and kDefaults begins with its closing bracket. A
// row whose program has unused rules puts its label attributes between the two; the other rows
// join them directly.
const QByteArray kHead = "digraph varnok {\n"
                         "  graph [rankdir=LR, nodesep=0.5, ranksep=0.8, charset=\"UTF-8\", fontname=\"DejaVu Sans\", fontsize=11";
const QByteArray kDefaults = "];\n"
                             "  node [shape=circle, fontname=\"DejaVu Sans\", fontsize=14];\n"
                             "  edge [fontname=\"DejaVu Sans\", fontsize=12, decorate=false];\n"
                             "  start [shape=point, width=0.12, label=\"\"];\n";

// The rules one a line, "read → write, move", as before textbook labels.
const diagram::DotOptions kFullLabels = [] {
    diagram::DotOptions o;
    o.fullLabels = true;
    return o;
}();

// The texts of an SVG, element by element, and whether it parsed.
struct Svg {
    bool ok = false;
    QString error;
    QStringList texts;
    int nodes = 0;
    int edges = 0;
};

// Counts the drawn nodes and edges by the class of their SVG groups and collects the texts.
// atEnd() is also true after a parse error, so malformed SVG ends the loop with whatever was
// gathered up to there; callers have to check `ok` before they rely on the rest.
Svg readSvg(const QByteArray &svg)
{
    Svg out;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // readElementText() raises an error when it meets a child element, so a label whose "<"
        // came out as markup makes `ok` false instead of giving a shortened text.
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

// Where Graphviz drew each node of an SVG: its name and the middle of its
// shape, by the name.
QMap<QString, QPointF> nodePlaces(const QByteArray &svg)
{
    QMap<QString, QPointF> places;
    QXmlStreamReader xml(svg);
    // Title and shape are separate elements of a node's group, so the title is remembered until
    // the shape arrives. This relies on Graphviz writing the title first.
    QString title;
    bool inNode = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g")) {
            // A node's tooltip is a group inside it, without a class.
            if (a.hasAttribute(QLatin1String("class")))
                inNode = a.value(QLatin1String("class")) == QLatin1String("node");
        } else if (inNode && xml.name() == QLatin1String("title")) {
            title = xml.readElementText();
        } else if (inNode && xml.name() == QLatin1String("ellipse") && !places.contains(title)) {
            // Only a node's first shape counts, since a double circle is two ellipses under one
            // title. The coordinates are taken as written, without the transform of an enclosing
            // group, so they can be compared only within the same SVG.
            places[title] = {a.value(QLatin1String("cx")).toDouble(), a.value(QLatin1String("cy")).toDouble()};
        } else if (inNode && xml.name() == QLatin1String("polygon") && !places.contains(title)) {
            // A box: the middle of its corners.
            QPointF sum;
            const QStringList points = a.value(QLatin1String("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &p : points)
                sum += QPointF(p.section(QLatin1Char(','), 0, 0).toDouble(), p.section(QLatin1Char(','), 1, 1).toDouble());
            // The lower bound of 1 avoids a division by zero when the points attribute is empty.
            places[title] = sum / qreal(std::max<qsizetype>(points.size(), 1));
        }
    }
    return places;
}

// The states a run can get to, searched here one symbol at a time: from
// state 1, every state that the rule the search finds for a reached state
// and any of the 256 symbols leads to.
QSet<qint32> searchedReachable(const machine::TextLines &program)
{
    const machine::RuleSearch search(program);
    // State 1 counts as reached before any rule is looked at, so it is in the result even for a
    // program without rules.
    QSet<qint32> reached{1};
    QList<qint32> pending{1};
    while (!pending.isEmpty()) {
        const qint32 s = pending.takeFirst();
        // The loop runs over byte values in an int, since a char counter could not get past 255 to
        // end it. The cast gives find() the same byte whether char is signed or not.
        for (int c = 0; c < 256; ++c) {
            const machine::RuleMatch m = search.find(s, char(c));
            if (m.outcome != machine::RuleMatch::Found)
                continue;
            const machine::DecodedRule r = machine::decodeRule(program.line(m.line));
            // A found rule may also halt or hold a next state that is not a number; neither leads
            // to a state. The state enters `reached` before it is queued, so it is queued once,
            // and a loop such as 1 to 2 and back to 1 comes to an end.
            if (r.next == machine::Next::Go && !reached.contains(r.nextState)) {
                reached.insert(r.nextState);
                pending.append(r.nextState);
            }
        }
    }
    return reached;
}

// The rules of `text`'s lines, as the graph holds them.
QList<diagram::GraphRule> rulesOf(const QByteArray &text)
{
    QList<diagram::GraphRule> rules;
    // split() gives one piece more than there are line ends, so `text` must not finish with one:
    // the empty last piece would be decoded as a further rule. "a\nb" gives two rules, numbered 1
    // and 2.
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines are decoded one by one without a RuleSearch, so rules that an earlier one would
        // hide are kept as well. The rows of labels_data therefore give each symbol to one rule
        // only.
        const machine::DecodedRule r = machine::decodeRule(std::string_view(lines[i].constData(), size_t(lines[i].size())));
        rules.append({int(i) + 1, r.read, r.write, r.move});
    }
    return rules;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot it is named after, whose body then runs once for each row.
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
    void unreachable_data();
    void unreachable();
    void reachableAsSearched();
    void labels_data();
    void labels();
    void capitalisingSample();
    void countsAsTraced_data();
    void countsAsTraced();
    void pdf();
    void resolutionAndDirection();
};

// The expected texts are whole DOT files, compared character for character, so they fix the order
// of nodes and edges and the spacing too. A deliberate change to what dotText writes has to be
// made here as well.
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

    // States with rules come in the order of their lines, here 2 before 1, followed by those that
    // are only pointed at, here 7. The two "x?" fields share the box e1 and the empty field gets
    // e2. An edge into such a box is red, while the one to state 7 keeps the default colour.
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
    // Full labels keep the expected text one rule a line, independent of how rules are grouped
    // into ranges, which labels() tests.
    const QByteArray dot = diagram::dotText(graphOf(program), kFullLabels);
    QCOMPARE(QString::fromUtf8(dot), QString::fromUtf8(expected));
    // Equal text alone would also accept an expectation that Graphviz cannot read, so the DOT is
    // parsed too.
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
    // Each comparison adds 0 or 1, so a finding raises at most one of the counts, and findings
    // about other problems raise none.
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
    // Each line with a state number must be either drawn or left out, and only once. The sum holds
    // for programs that do not go to state -1: there, lines without a number act as rules and are
    // drawn, as the last row of dot_data shows, while the count above passes over them.
    QCOMPARE(g.ruleCount() + g.leftOut(), rules);
}

void TestStateGraph::hostileSymbols_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("label"); // the edge's text in the SVG
    QTest::addColumn<QString>("node");  // a node's text, empty for none to check

    // The symbol is both read and written, so with full labels it appears on either side of the
    // arrow and both places are tested for escaping.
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
    // Control characters are shown in caret notation, the caret followed by the character whose
    // code differs by 0x40: 0x1b gives "[" (0x5b), 0x01 gives "A" (0x41) and 0x7f gives "?"
    // (0x3f).
    QTest::newRow("escape") << rule('\x1b') << QStringLiteral("^[ → ^[, ▶") << QString();
    QTest::newRow("control A") << rule('\x01') << QStringLiteral("^A → ^A, ▶") << QString();
    QTest::newRow("delete") << rule('\x7f') << QStringLiteral("^? → ^?, ▶") << QString();
    // "M-" stands for the high bit and the rest is written as for the low seven bits: 0x81 is 0x80
    // + 0x01, hence M-^A.
    QTest::newRow("unused place of the code page") << rule('\x81') << QStringLiteral("M-^A → M-^A, ▶") << QString();
    // The bytes are read by the Turkish Windows code page, 1254, where 0xfe is ş and 0xfd is ı; in
    // Latin-1 they would be þ and ý.
    QTest::newRow("Turkish letter") << rule('\xfe') << QStringLiteral("ş → ş, ▶") << QString();
    QTest::newRow("dotless i") << rule('\xfd') << QStringLiteral("ı → ı, ▶") << QString();
    // A line that ends after its state number still counts as a rule. Its missing symbols are
    // shown as character 0 and its missing move as the head staying.
    QTest::newRow("a short line: no symbol") << QByteArray("001\n") << QStringLiteral("^@ → ^@, ●") << QString();
    // In a DOT label \N stands for the name of the node, so without escaping the box would show
    // its name, e1, instead of the field. The quote after it would end the label early.
    QTest::newRow("Graphviz escapes in a next state")
        << QByteArray("001,0,0,>,\\N\"\n") << QStringLiteral("0 → 0, ▶") << QStringLiteral("\"\\N\"\"");
    // \l would end a line of the label and vanish from the text; braces have a meaning of their
    // own in the labels of Graphviz's record shapes.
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
    const QByteArray dot = diagram::dotText(g, kFullLabels);
    int nodes = 0, edges = 0;
    QString error;
    QVERIFY2(diagram::parseDot(dot, &nodes, &edges, &error), qPrintable(error));
    // Besides the states, halt and the error boxes, there is the start point, and one more edge
    // leads from it to state 1. "001,0,0,>,DUR" thus gives 3 nodes and 2 edges. A symbol that
    // broke out of its label could add to either number.
    QCOMPARE(nodes, int(g.states.size() + (g.halts ? 1 : 0) + g.errorFields.size() + 1));
    QCOMPARE(edges, int(g.edges.size() + 1));

    const QByteArray svg = diagram::renderDot(dot, diagram::ImageFormat::Svg, &error);
    QVERIFY2(!svg.isEmpty(), qPrintable(error));
    const Svg read = readSvg(svg);
    QVERIFY2(read.ok, qPrintable(read.error));
    // The list's contains() compares whole elements, so the label has to be the complete text of
    // one SVG element; a longer text with the label inside it does not pass.
    QVERIFY2(read.texts.contains(label), qPrintable(read.texts.join(QLatin1String(" | "))));
    if (!node.isEmpty())
        QVERIFY2(read.texts.contains(node), qPrintable(read.texts.join(QLatin1String(" | "))));
    // readSvg counts what was drawn and parseDot what was read, so nothing may appear or get lost
    // between the two.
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
    // A point is 1/72 inch, so a picture 144 points wide is 2 inches, or 192 pixels at 96 dpi. The
    // 4 pixels leave room for rounding to whole points and pixels.
    QVERIFY(qAbs(png.width() - width * 96 / 72) <= 4);
    QVERIFY(qAbs(png.height() - height * 96 / 72) <= 4);
    // White paper, black strokes somewhere.
    QCOMPARE(png.pixelColor(1, 1), QColor(Qt::white));
    bool ink = false;
    // Text and lines are smoothed at their edges, so a grey value below 40 is looked for rather
    // than pure black. Both loops stop at the first such pixel.
    for (int y = 0; y < png.height() && !ink; ++y)
        for (int x = 0; x < png.width() && !ink; ++x)
            ink = qGray(png.pixel(x, y)) < 40;
    QVERIFY(ink);
}

void TestStateGraph::unreachable_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QList<qint32>>("unreachable");
    QTest::addColumn<QString>("note"); // the note's first line
    // The run goes from 1 to 2, 3, 10 ($0A) and -5 through differently written numbers. The last
    // of these rules names "7  ", and the blanks after the digit keep it from being read as state
    // 7, so 7 stays unreached along with 9, which no line names as its next state.
    QTest::newRow("the states no rule leads to, among signs and hexadecimal")
        << QByteArray("001,0,1,>,+02\n002,0,1,>, 03\n  3,0,0,>,$0A\n$0A,0,0,>,-05\n-05,0,0,>,7  \n007,0,0,>,001\n"
                      "009,0,0,>,001\n")
        << QList<qint32>{7, 9} << QStringLiteral("No run reaches 2 states: 7, 9; they are drawn grey and dashed, apart");
    // State 8 is only pointed at, by a rule of the unreached state 6. It is listed and drawn with
    // the others, but having no rules it has no line the check could note, so the check is
    // expected to name 5 and 6 alone.
    QTest::newRow("a chain from an unreachable state, to DUR and to a state without rules")
        << QByteArray("001,0,0,>,001\n005,0,1,>,006\n006,0,1,>,DUR\n006,1,1,>,008\n")
        << QList<qint32>{5, 6, 8} << QStringLiteral("No run reaches 3 states: 5, 6, 8; they are drawn grey and dashed, apart");
    QTest::newRow("a hidden rule leads nowhere")
        << QByteArray("001,0,0,>,DUR\n001,0,1,>,002\n002,0,1,>,001\n")
        << QList<qint32>{2} << QStringLiteral("No run reaches state 2: it is drawn grey and dashed, apart");
    // State -1 reads the line without a state number below the blank one, and that line names
    // state 4. So 4 is reached only through text that lies outside the ordinary search.
    QTest::newRow("state -1 reached, and what it leads to")
        << QByteArray("001,0,1,>,-1\n004,0,0,>,DUR\n\nabc,0,x,<,004\n")
        << QList<qint32>{} << QString();
    QTest::newRow("every state reached") << QByteArray("001,0,1,>,002\n002,0,1,<,001\n002,1,1,>,DUR\n")
                                         << QList<qint32>{} << QString();
}

// States no run reaches: marked, named in the note, drawn grey and dashed
// below every state a run reaches, with no edge between the two parts; the
// check notes each of them on its first line.
void TestStateGraph::unreachable()
{
    QFETCH(QByteArray, program);
    QFETCH(QList<qint32>, unreachable);
    QFETCH(QString, note);
    const machine::TextLines lines(program);
    const diagram::StateGraph g = diagram::buildStateGraph(lines);
    QCOMPARE(g.unreachable(), unreachable);
    const QStringList notes = diagram::leftOutNote(g);
    // value(0) gives an empty string when there are no notes, which is what the rows without
    // unreached states expect; indexing would run past the end of the list.
    QCOMPARE(notes.value(0), note);

    QList<qint32> noted;
    for (const machine::Finding &f : machine::checkProgram(lines)) {
        if (f.problem == machine::Problem::Unreachable)
            noted << f.state;
    }
    QList<qint32> withRules;
    for (const diagram::StateNode &s : g.states) {
        if (!s.reachable && s.hasRules)
            withRules << s.state;
    }
    // Both are lists, not sets, so a state noted twice or in another order than the graph's fails
    // as well.
    QCOMPARE(noted, withRules);

    const QByteArray dot = diagram::dotText(g);
    QString error;
    const QByteArray svg = diagram::renderDot(dot, diagram::ImageFormat::Svg, &error);
    QVERIFY2(!svg.isEmpty(), qPrintable(error));
    const QMap<QString, QPointF> places = nodePlaces(svg);
    // A start value far above the picture, since y grows downwards: the first reached state
    // replaces it, and from then on the greatest y is kept.
    double lowestReached = -1e9;
    for (const diagram::StateNode &s : g.states) {
        const QString id = QStringLiteral("s%1").arg(s.state);
        QVERIFY2(places.contains(id), qPrintable(id));
        if (s.reachable)
            lowestReached = std::max(lowestReached, places[id].y());
    }
    for (const qint32 s : unreachable) {
        // SVG's y grows downwards.
        QVERIFY2(places[QStringLiteral("s%1").arg(s)].y() > lowestReached, qPrintable(QString::number(s)));
        // The attributes must follow the label directly and close the list, so an unreached state
        // without rules is drawn just like the others, without the tooltip it would carry if a run
        // reached it.
        QVERIFY(dot.contains(QByteArray("\"s") + QByteArray::number(s) + "\" [label=\"" + QByteArray::number(s)
                             + "\", color=\"#8c8c8c\", fontcolor=\"#8c8c8c\", style=dashed]"));
    }
    // No edge from a state no run reaches ends at one a run reaches: such a
    // rule points at a dotted copy.
    for (const QByteArray &line : dot.split('\n')) {
        // Keeps only edges that end at a state's own node. The edge from the start point is
        // dropped because its source has no number to read.
        if (!line.contains(" -> \"s") || line.contains("start ->"))
            continue;
        const qint32 from = line.mid(line.indexOf("\"s") + 2).split('"').first().toInt();
        // The offset 5 is the length of the text searched for, from the arrow up to the "s"; the
        // number runs to the next quote. For a line from "s5" to "s6" the two values are 5 and 6,
        // and toInt() reads a negative state too.
        const qint32 to = line.mid(line.indexOf("-> \"s") + 5).split('"').first().toInt();
        QVERIFY2(g.reachable(from) || !g.reachable(to), line.constData());
    }
}

// On random programs, the states the graph marks as reached are exactly
// those a search symbol by symbol reaches, and the check notes every other
// state with rules.
void TestStateGraph::reachableAsSearched()
{
    // The fixed seed makes the same 300 programs on each run, so a failure can be repeated; the
    // failing program is printed as the message.
    QRandomGenerator random(35);
    const QByteArray symbols = "01ab";
    // Counts the programs in which the check has something to note. More than 30 are demanded at
    // the end, since a comparison of empty sets alone would show little.
    int someUnreachable = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray text;
        const int n = random.bounded(1, 14);
        for (int i = 0; i < n; ++i) {
            const int kind = random.bounded(20);
            if (kind == 0) {
                text += "\n"; // ends the search
                continue;
            }
            // The upper bound of bounded() is exclusive: lines belong to states 1 to 6 while next
            // states go up to 7, so state 7 can be pointed at but never has rules. So few states
            // and symbols over up to 13 lines make hidden rules and second blocks frequent.
            text += "00" + QByteArray::number(random.bounded(1, 7)) + ',' + symbols[random.bounded(4)] + ','
                + symbols[random.bounded(4)] + ',' + (random.bounded(2) ? '>' : '<') + ',';
            text += kind == 1 ? QByteArray("DUR") : kind == 2 ? QByteArray("-1 ") : "00" + QByteArray::number(random.bounded(1, 8));
            text += '\n';
        }
        const machine::TextLines lines(text);
        const diagram::StateGraph g = diagram::buildStateGraph(lines);
        const QSet<qint32> reached = searchedReachable(lines);
        for (const diagram::StateNode &s : g.states)
            QVERIFY2(s.reachable == reached.contains(s.state), text.constData());
        QSet<qint32> noted;
        for (const machine::Finding &f : machine::checkProgram(lines)) {
            if (f.problem == machine::Problem::Unreachable)
                noted.insert(f.state);
        }
        QSet<qint32> expected;
        const machine::RuleSearch search(lines);
        // When state 1 has no rules the check is expected to note no state at all, although
        // nothing else can be reached either; `expected` then stays empty.
        if (search.hasRules(1)) {
            // Lines from the end of the search on are not considered, so a state whose lines all
            // lie below it is not expected in the notes. The set joins the several lines of a
            // state into one entry.
            for (int i = 0; i < search.searchEnd(); ++i) {
                if (!reached.contains(search.state(i)))
                    expected.insert(search.state(i));
            }
        }
        QVERIFY2(noted == expected, text.constData());
        someUnreachable += !expected.isEmpty();
        // Drawn below every state a run reaches.
        if (g.unreachable().isEmpty())
            continue;
        // Graphviz is started only for programs with something to draw apart, which keeps the 300
        // rounds short.
        const QMap<QString, QPointF> places =
            nodePlaces(diagram::renderDot(diagram::dotText(g), diagram::ImageFormat::Svg));
        double lowestReached = -1e9;
        // Starts at the opposite extreme to lowestReached, so that the least y of the unreached
        // states is kept. The order holds for the whole picture if the highest of them lies below
        // the lowest reached state.
        double highestApart = 1e9;
        for (const diagram::StateNode &s : g.states) {
            const double y = places.value(QStringLiteral("s%1").arg(s.state)).y();
            if (s.reachable)
                lowestReached = std::max(lowestReached, y);
            else
                highestApart = std::min(highestApart, y);
        }
        QVERIFY2(highestApart > lowestReached, text.constData());
    }
    // The programs exercise the marks.
    QVERIFY(someUnreachable > 30);
}

void TestStateGraph::labels_data()
{
    QTest::addColumn<QByteArray>("rules"); // of one edge, in the order of their lines
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("full");
    QTest::newRow("writes back what it reads") << QByteArray("001,a,a,>,001") << QStringList{QStringLiteral("a → ▶")}
                                               << QStringList{QStringLiteral("a → a, ▶")};
    QTest::newRow("writes another symbol") << QByteArray("001,a,b,<,001") << QStringList{QStringLiteral("a → b, ◀")}
                                           << QStringList{QStringLiteral("a → b, ◀")};
    // Two neighbours are listed one by one; a range takes at least three. The lines are in reverse
    // order, so the label shows sorting by symbol, while the full one keeps the order of the
    // lines.
    QTest::newRow("two that write back, in the alphabet's order")
        << QByteArray("001,b,b,>,001\n001,a,a,>,001") << QStringList{QStringLiteral("a, b → ▶")}
        << QStringList{QStringLiteral("b → b, ▶"), QStringLiteral("a → a, ▶")};
    // By byte value 0xe7 (ç) lies far from c and d, but the Turkish alphabet runs c, ç, d, so the
    // three form c–d. x is no neighbour of d and stands alone after the comma.
    QTest::newRow("three neighbours are a range, ç between c and d")
        << QByteArray("001,d,d,>,001\n001,c,c,>,001\n001,\xe7,\xe7,>,001\n001,x,x,>,001")
        << QStringList{QStringLiteral("c–d, x → ▶")}
        << QStringList{QStringLiteral("d → d, ▶"), QStringLiteral("c → c, ▶"), QStringLiteral("ç → ç, ▶"),
                       QStringLiteral("x → x, ▶")};
    // Rules join only when their move is the same, and the joined lines are ordered by their first
    // symbol. So 0, though it comes last in the program, gives the first line, and 1 and a share
    // the second.
    QTest::newRow("digits before letters, each move its line")
        << QByteArray("001,a,a,>,001\n001,1,1,>,001\n001,0,0,<,001")
        << QStringList{QStringLiteral("0 → ◀"), QStringLiteral("1, a → ▶")}
        << QStringList{QStringLiteral("a → a, ▶"), QStringLiteral("1 → 1, ▶"), QStringLiteral("0 → 0, ◀")};
    // Rules writing the same symbol are joined by that symbol and the move: f also writes x but
    // moves left, so it gets its own line. Only a, b and c are neighbours without a gap; e follows
    // after the comma.
    QTest::newRow("the same symbol written")
        << QByteArray("001,a,x,>,001\n001,b,x,>,001\n001,c,x,>,001\n001,e,x,>,001\n001,f,x,<,001")
        << QStringList{QStringLiteral("a–c, e → x, ▶"), QStringLiteral("f → x, ◀")}
        << QStringList{QStringLiteral("a → x, ▶"), QStringLiteral("b → x, ▶"), QStringLiteral("c → x, ▶"),
                       QStringLiteral("e → x, ▶"), QStringLiteral("f → x, ◀")};
    // Read and written symbols both advance by one from 1 → 2 to 3 → 4, which gives one range on
    // each side. No rule reads 4, so 5 → 6 cannot continue it, although it has the same distance
    // of one.
    QTest::newRow("neighbours mapped in step")
        << QByteArray("001,1,2,>,001\n001,2,3,>,001\n001,3,4,>,001\n001,5,6,>,001")
        << QStringList{QStringLiteral("1–3 → 2–4, ▶"), QStringLiteral("5 → 6, ▶")}
        << QStringList{QStringLiteral("1 → 2, ▶"), QStringLiteral("2 → 3, ▶"), QStringLiteral("3 → 4, ▶"),
                       QStringLiteral("5 → 6, ▶")};
    QTest::newRow("two mapped in step are no range")
        << QByteArray("001,a,A,>,001\n001,b,B,>,001")
        << QStringList{QStringLiteral("a → A, ▶"), QStringLiteral("b → B, ▶")}
        << QStringList{QStringLiteral("a → A, ▶"), QStringLiteral("b → B, ▶")};
    // 8, 9 and A would make three in a row if letters directly followed the digits; a range does
    // not cross from one kind to the other.
    QTest::newRow("no range across the digits and the letters")
        << QByteArray("001,8,8,>,001\n001,9,9,>,001\n001,A,A,>,001")
        << QStringList{QStringLiteral("8, 9, A → ▶")}
        << QStringList{QStringLiteral("8 → 8, ▶"), QStringLiteral("9 → 9, ▶"), QStringLiteral("A → A, ▶")};
    // The blank, !, " and # have the codes 0x20 to 0x23, four in a row, so they form one range
    // whose first end is shown as ␣.
    QTest::newRow("other symbols by code, the blank and the head staying")
        << QByteArray("001,#,#,-,001\n001,!,!,-,001\n001,\",\",-,001\n001, , ,-,001")
        << QStringList{QStringLiteral("␣–# → ●")}
        << QStringList{QStringLiteral("# → #, ●"), QStringLiteral("! → !, ●"), QStringLiteral("\" → \", ●"),
                       QStringLiteral("␣ → ␣, ●")};
}

void TestStateGraph::labels()
{
    QFETCH(QByteArray, rules);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, full);
    for (const bool whole : {false, true}) {
        QStringList texts;
        QList<int> covered;
        for (const diagram::LabelLine &l : diagram::ruleLabelLines(rulesOf(rules), whole)) {
            texts << l.text;
            // A joined label line carries the numbers of all its rules, counted from 1 by rulesOf.
            // Sorted, they have to equal 1 up to the number of rules, so a rule that was lost and
            // one that was put on two lines both show.
            covered += l.lines;
        }
        QCOMPARE(texts.join(QLatin1String(" | ")), (whole ? full : expected).join(QLatin1String(" | ")));
        // Every rule stands on exactly one line.
        std::sort(covered.begin(), covered.end());
        QList<int> all;
        for (int i = 1; i <= int(rules.count('\n')) + 1; ++i)
            all << i;
        QCOMPARE(covered, all);
    }
}

// The capitalising sample: 29 rules of one loop, the small letters of the
// Turkish alphabet each to its capital, make one line; Graphviz draws it.
void TestStateGraph::capitalisingSample()
{
    QFile file(QStringLiteral(VARNOK_SOURCE_DIR "/examples/buyuk-harf.vnk"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    machine::TextLines lines;
    lines.setLines(machine::splitProgramLines(file.readAll()));
    const diagram::StateGraph g = diagram::buildStateGraph(lines);
    // This check comes first because a failed QCOMPARE leaves the test, so edges[0] below is not
    // read from an empty list.
    QCOMPARE(g.edges.size(), 2);
    QCOMPARE(g.edges[0].rules.size(), 29);
    QStringList texts;
    for (const diagram::LabelLine &l : diagram::ruleLabelLines(g.edges[0].rules, false))
        texts << l.text;
    QCOMPARE(texts, QStringList{QStringLiteral("a–z → A–Z, ▶")});
    QCOMPARE(diagram::ruleLabelLines(g.edges[0].rules, true).size(), 29);
    const Svg read = readSvg(diagram::renderDot(diagram::dotText(g), diagram::ImageFormat::Svg));
    QVERIFY(read.ok);
    QVERIFY2(read.texts.contains(QStringLiteral("a–z → A–Z, ▶")), qPrintable(read.texts.join(QLatin1String(" | "))));
    QVERIFY(read.texts.contains(QStringLiteral("0 → ◀")));
}

void TestStateGraph::countsAsTraced_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QByteArray>("tape");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("lite");
    QTest::addColumn<bool>("untakenRules");
    // From cell 20 the run takes each rule of the sample at least once, so this is the row without
    // light grey edges; the last row starts the same program at cell 0 with other tape ends and
    // leaves rules untaken.
    QTest::newRow("the busy beaver: every rule") << QStringLiteral("kunduz") << QByteArray() << 20 << false << false;
    QTest::newRow("adding one") << QStringLiteral("sayac") << QByteArray("111") << 0 << false << true;
    QTest::newRow("copying") << QStringLiteral("kopya") << QByteArray("abba") << 0 << false << true;
    QTest::newRow("the reduced edition's tape ends")
        << QStringLiteral("kunduz") << QByteArray() << 0 << true << true;
}

// How often a run took each rule, as the graph counts it, is what
// varnok-run's trace of the same run says line by line; the DOT text draws
// each taken rule with its count and the rest in light grey.
void TestStateGraph::countsAsTraced()
{
    QFETCH(QString, sample);
    QFETCH(QByteArray, tape);
    QFETCH(int, position);
    QFETCH(bool, lite);
    QFETCH(bool, untakenRules);
    const QString path = QStringLiteral(VARNOK_SOURCE_DIR "/examples/") + sample + QStringLiteral(".vnk");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    machine::TextLines lines;
    lines.setLines(machine::splitProgramLines(file.readAll()));

    machine::RunSettings settings;
    settings.position = position;
    settings.inscription = tape;
    // These settings and the arguments given to varnok-run below must describe the same run: Hold
    // goes with --lite, and position, tape and step limit appear in both. A change to one side
    // alone makes the counts differ.
    settings.ends = lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop;
    settings.stepLimit = 100000;
    diagram::RuleUse use;
    const machine::RunResult result = diagram::countRules(lines, settings, use);

    QStringList args{QStringLiteral("--trace"), QStringLiteral("--position"), QString::number(position),
                     QStringLiteral("--max-steps"), QStringLiteral("100000")};
    if (!tape.isEmpty())
        args << QStringLiteral("--tape") << QString::fromLatin1(tape);
    if (lite)
        args << QStringLiteral("--lite");
    args << path;
    QProcess run;
    run.start(QStringLiteral(VARNOK_RUN_PATH), args);
    QVERIFY(run.waitForFinished(60000));
    diagram::RuleUse traced;
    quint64 steps = 0;
    // The greedy .* makes the last ", line" of the text the one that counts, so a comma in the
    // middle part does no harm. Output lines of another form are passed over.
    const QRegularExpression step(QStringLiteral("^step \\d+: .*, line (\\d+)$"));
    for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch m = step.match(QString::fromUtf8(line));
        if (m.hasMatch()) {
            ++traced[m.captured(1).toInt()];
            ++steps;
        }
    }
    // If the trace's form changed or the program failed to start, nothing would match; this shows
    // it before the counts are compared.
    QVERIFY(steps > 0);
    QCOMPARE(result.steps, steps);
    QCOMPARE(use, traced);

    const diagram::StateGraph g = diagram::buildStateGraph(lines);
    diagram::DotOptions o;
    // One rule a line lets each rule's text be looked up in the DOT on its own; joined into a
    // range, most rules would not appear by themselves.
    o.fullLabels = true;
    // Only the address is handed over, so `use` has to stay alive and unchanged until dotText
    // returns.
    o.use = &use;
    const QByteArray dot = diagram::dotText(g, o);
    QVERIFY(diagram::parseDot(dot));
    int untaken = 0;
    for (const diagram::Edge &e : g.edges) {
        for (const diagram::GraphRule &r : e.rules) {
            const QByteArray text = diagram::ruleText(r).toUtf8();
            if (use.value(r.line) > 0) {
                QVERIFY2(dot.contains(text + "  ×" + diagram::groupedNumber(use.value(r.line)).toUtf8()), text.constData());
            } else {
                ++untaken;
                // On a light grey edge of its own.
                bool grey = false;
                // All three conditions must hold on the same line of DOT, which is one edge: the
                // rule's text, the grey colour and no count. A "×" there would mean that a taken
                // rule shares the edge.
                for (const QByteArray &l : dot.split('\n'))
                    grey = grey || (l.contains(text) && l.contains("color=\"#c8c8c8\"") && !l.contains("×"));
                QVERIFY2(grey, text.constData());
            }
        }
    }
    // Makes sure the row tests what it is meant to: a sample changed so that each rule is taken,
    // or no longer so, fails here instead of silently leaving one of the two branches above
    // unused.
    QCOMPARE(untaken > 0, untakenRules);
}

// A PDF of one page, the graph's size, that a PDF reader opens.
void TestStateGraph::pdf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray dot = diagram::dotText(graphOf("001,0,1,>,002\n002,0,1,<,001\n002,1,1,>,DUR\n"));
    QString error;
    const QByteArray pdf = diagram::renderDot(dot, diagram::ImageFormat::Pdf, &error);
    QVERIFY2(pdf.startsWith("%PDF-"), qPrintable(error));
    const QString path = dir.filePath(QStringLiteral("graph.pdf"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // Only a pdfinfo that cannot be started skips the test; one that runs and rejects the file
    // fails it through its exit code.
    if (!info.waitForStarted(10000))
        QSKIP("pdfinfo (poppler-utils, which scripts/setup installs) is not installed");
    QVERIFY(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QCOMPARE(info.exitCode(), 0);
    // MultilineOption lets ^ and $ match at each line of pdfinfo's output; without it they would
    // match only at the ends of the whole text.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("^Pages: +1$"), QRegularExpression::MultilineOption)),
             qPrintable(text));
    // The page is the picture's size in points, with Graphviz's margin of
    // half an inch around it on paper.
    QXmlStreamReader xml(diagram::renderDot(dot, diagram::ImageFormat::Svg));
    QVERIFY(xml.readNextStartElement());
    const double width = xml.attributes().value(QLatin1String("width")).toString().remove(QLatin1String("pt")).toDouble();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(text);
    QVERIFY2(size.hasMatch(), qPrintable(text));
    // Half an inch is 36 points, on the left and on the right: a picture 200 points wide needs a
    // page of 272. The 2 points allow for rounding.
    QVERIFY2(qAbs(size.captured(1).toDouble() - (width + 72)) <= 2, qPrintable(text));
}

// --dpi draws the same picture at more pixels; top to bottom puts the
// states one below the other instead of side by side.
void TestStateGraph::resolutionAndDirection()
{
    const diagram::StateGraph g = graphOf("001,0,1,>,002\n002,0,1,>,003\n003,0,1,>,DUR\n");
    const QByteArray dot = diagram::dotText(g);
    const QImage normal = QImage::fromData(diagram::renderDot(dot, diagram::ImageFormat::Png), "PNG");
    const QImage print = QImage::fromData(diagram::renderDot(dot, diagram::ImageFormat::Png, nullptr, 300), "PNG");
    QVERIFY(!normal.isNull() && !print.isNull());
    // The scale is 300 / 96 = 3.125, so a picture 320 pixels wide becomes 1000. The normal size is
    // already rounded to pixels, and scaling enlarges that error about threefold, hence the wider
    // margin than in pictures().
    QVERIFY2(qAbs(print.width() - normal.width() * 300.0 / 96) <= 6, qPrintable(QString::number(print.width())));
    QVERIFY(qAbs(print.height() - normal.height() * 300.0 / 96) <= 6);

    diagram::DotOptions down;
    down.topToBottom = true;
    for (const bool tb : {false, true}) {
        const QMap<QString, QPointF> at =
            nodePlaces(diagram::renderDot(diagram::dotText(g, tb ? down : diagram::DotOptions()), diagram::ImageFormat::Svg));
        // A missing node would give the point (0, 0) from the map; with both missing the step is
        // zero and fails the test for more than 20 points.
        const QPointF step = at[QStringLiteral("s2")] - at[QStringLiteral("s1")];
        // The step from state 1 to state 2 must be long in the chosen direction and nearly nothing
        // across it. Going down is a positive y in SVG, so the test also rules out bottom to top
        // and right to left.
        QVERIFY2(tb ? step.y() > 20 && qAbs(step.x()) < 1 : step.x() > 20 && qAbs(step.y()) < 1,
                 qPrintable(QStringLiteral("%1 %2").arg(step.x()).arg(step.y())));
    }
}

// The guiless main creates a QCoreApplication, so the tests need no display. QImage and QProcess
// work with that; a QPixmap would need a GUI application.
QTEST_GUILESS_MAIN(TestStateGraph)
#include "test_stategraph.moc"
