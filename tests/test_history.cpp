// The history of a run: the rows are the real machine's tape step by step,
// a long run keeps its first and last rows exactly as a whole record of it
// has them, and the PNG and the SVG draw each cell where the layout says,
// in its symbol's colour, with the head's cell framed.

#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include "diagram/history.h"
#include "diagram/historypicture.h"

#include "machine/linesource.h"
#include "machine/runcontrol.h"

namespace {

diagram::History record(const QByteArray &program, const QByteArray &tape, int maxRows,
                        std::optional<quint64> maxSteps = quint64(1'000'000), qint32 position = 0,
                        machine::TapeEnds ends = machine::TapeEnds::Stop, bool proveLoops = false)
{
    const machine::TextLines lines(program);
    diagram::HistoryLimits limits;
    limits.maxRows = maxRows;
    machine::RunSettings settings;
    settings.position = position;
    settings.inscription = tape;
    settings.ends = ends;
    settings.stepLimit = maxSteps;
    settings.proveLoops = proveLoops;
    return diagram::recordHistory(lines, settings, limits);
}

// The binary counter of the README: adds one to the number between L and R.
const QByteArray kCounter = "001,L,L,>,001\n001,0,0,>,001\n001,1,1,>,001\n001,R,R,<,002\n"
                            "002,1,0,<,002\n002,0,1,>,001\n002,L,L,>,DUR\n";
// Walks right for ever over a blank tape, writing ones, back and forth
// between two cells: never halts and stays within two cells.
const QByteArray kPingPong = "001,0,1,>,002\n001,1,0,>,002\n002,0,1,<,001\n002,1,0,<,001\n";

QString rowText(const diagram::HistoryRow &r)
{
    return QStringLiteral("%1:%2:%3:%4").arg(r.step).arg(r.head).arg(r.state).arg(QString::fromLatin1(r.cells));
}

QStringList rowTexts(const QList<diagram::HistoryRow> &rows)
{
    QStringList out;
    for (const diagram::HistoryRow &r : rows)
        out << rowText(r);
    return out;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void shortRun();
    void stops_data();
    void stops();
    void longRunKeepsEnds_data();
    void longRunKeepsEnds();
    void png();
    void rulerAndKeys_data();
    void rulerAndKeys();
    void keyWraps();
    void breaks_data();
    void breaks();
    void loops_data();
    void loops();
    void svg();
};

// Every row of a short run: step, head, state and the cells.
void TestHistory::shortRun()
{
    const diagram::History h = record("001,1,1,>,001\n001,0,1,<,DUR\n", "11", 100);
    QCOMPARE(h.left, 0);
    QCOMPARE(h.right, 2);
    QCOMPARE(rowTexts(h.first), (QStringList{QStringLiteral("0:0:1:110"), QStringLiteral("1:1:1:110"),
                                             QStringLiteral("2:2:1:110"), QStringLiteral("3:1:1:111")}));
    QVERIFY(h.last.isEmpty());
    QCOMPARE(h.rowsLeftOut, quint64(0));
    QCOMPARE(h.steps, quint64(3));
    QCOMPARE(h.stops, QStringList{machine::haltedReason()});
    QCOMPARE(h.finalHead, 1);
}

void TestHistory::stops_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("stops");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("lastRow");
    QTest::addColumn<bool>("lite");
    QTest::newRow("off the left end") << QByteArray("001,0,1,<,001\n") << 1 << QStringList{machine::tapeEndReason()}
                                      << QString() << QStringLiteral("1:0:1:1") << false;
    QTest::newRow("the reduced edition holds the head at the end")
        << QByteArray("001,0,1,<,001\n001,1,2,<,001\n") << 2 << QStringList{QStringLiteral("1. durum için koşul eksik!")}
        << QString() << QStringLiteral("2:0:1:2") << true;
    QTest::newRow("a state that is not there") << QByteArray("001,0,1,>,002\n") << 1
                                               << QStringList{machine::stateNotFoundReason()} << QString()
                                               << QStringLiteral("1:1:2:10") << false;
    QTest::newRow("a state without a rule for the symbol")
        << QByteArray("001,0,1,>,002\n002,1,1,>,DUR\n") << 1
        << QStringList{QStringLiteral("2. durum için koşul eksik!")} << QString() << QStringLiteral("1:1:2:10") << false;
    QTest::newRow("a next state that is not a number")
        << QByteArray("001,0,1,>,x\n") << 1 << QStringList{} << QStringLiteral("'x' is not a valid integer value.")
        << QStringLiteral("1:1:1:10") << false;
    QTest::newRow("the step limit") << kPingPong << 10 << QStringList{machine::userStopReason()} << QString()
                                    << QStringLiteral("10:0:1:11") << false;
}

void TestHistory::stops()
{
    QFETCH(QByteArray, program);
    QFETCH(int, steps);
    QFETCH(QStringList, stops);
    QFETCH(QString, error);
    QFETCH(QString, lastRow);
    QFETCH(bool, lite);
    const diagram::History h = record(program, {}, 100, quint64(10), 0,
                                      lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop);
    QCOMPARE(h.steps, quint64(steps));
    QCOMPARE(h.stops, stops);
    QCOMPARE(h.error, error);
    QCOMPARE(rowText(h.first.last()), lastRow);
}

void TestHistory::longRunKeepsEnds_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("tape");
    QTest::addColumn<int>("rows");
    QTest::newRow("counter, 10 rows") << kCounter << QByteArray("L0000000R") << 10;
    QTest::newRow("counter, 11 rows") << kCounter << QByteArray("L0000000R") << 11;
    QTest::newRow("counter, 2 rows") << kCounter << QByteArray("L0000000R") << 2;
    QTest::newRow("ping-pong to the limit, 7 rows") << kPingPong << QByteArray() << 7;
}

// A long run's first and last rows are those of the whole run.
void TestHistory::longRunKeepsEnds()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, tape);
    QFETCH(int, rows);
    const diagram::History whole = record(program, tape, 100000, quint64(5000));
    QVERIFY(whole.last.isEmpty());
    const diagram::History cut = record(program, tape, rows, quint64(5000));
    QCOMPARE(cut.steps, whole.steps);
    QCOMPARE(cut.left, whole.left);
    QCOMPARE(cut.right, whole.right);
    QCOMPARE(cut.stops, whole.stops);
    const QStringList all = rowTexts(whole.first);
    QCOMPARE(cut.first.size() + cut.last.size(), rows);
    QCOMPARE(rowTexts(cut.first), all.mid(0, cut.first.size()));
    QCOMPARE(rowTexts(cut.last), all.mid(all.size() - cut.last.size()));
    QCOMPARE(cut.rowsLeftOut, quint64(all.size() - rows));
}

// The PNG: its size is the layout's, each cell's middle has its symbol's
// colour, the head's cell has its frame, and the break lies between. From
// 12 pixels on the frame is black and the state stands beside the row;
// below, the frame takes the state's colour and keeps the symbol's inside.
void TestHistory::png()
{
    const diagram::History h = record(kCounter, "L01R", 6);
    QCOMPARE(h.first.size(), 3);
    QCOMPARE(h.last.size(), 3);
    for (const int cell : {16, 12, 8, 4, 3}) {
        const diagram::HistoryLayout l = diagram::historyLayout(h, cell);
        const QImage image = diagram::drawHistory(h, l);
        QCOMPARE(image.width(), l.width);
        QCOMPARE(image.height(), l.height);
        QVERIFY(l.breakHeight > 0);
        QCOMPARE(l.statesInColour, cell < 12);
        auto check = [&](const QList<diagram::HistoryRow> &rows, int firstRow) {
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const int y = l.rowY(h, firstRow + int(r));
                const QColor frame = cell < 12 ? diagram::stateColour(h, rows[r].state) : diagram::headColour();
                for (int c = 0; c < rows[r].cells.size(); ++c) {
                    const int x = l.cellX(c);
                    const bool head = rows[r].head == h.left + c;
                    // Where no character is drawn: a corner inside the frame.
                    const int in = cell >= 6 ? 2 : 1;
                    QCOMPARE(image.pixelColor(x + in, y + in), diagram::symbolColour(h, rows[r].cells[c]));
                    if (head)
                        QCOMPARE(image.pixelColor(x, cell >= 6 ? y + cell / 2 : y), frame);
                }
            }
        };
        check(h.first, 0);
        check(h.last, int(h.first.size()));
    }
    // The blank is white, and other symbols differ from it and each other.
    QCOMPARE(diagram::symbolColour(h, '0'), QColor(Qt::white));
    const QList<QColor> colours = {diagram::symbolColour(h, '1'), diagram::symbolColour(h, 'L'), diagram::symbolColour(h, 'R')};
    QVERIFY(colours[0] != colours[1] && colours[1] != colours[2] && colours[0] != colours[2]);
    QVERIFY(!colours.contains(QColor(Qt::white)) && !colours.contains(diagram::headColour()));
    // The states' colours differ from each other and from the symbols'.
    const QColor one = diagram::stateColour(h, 1);
    const QColor two = diagram::stateColour(h, 2);
    QVERIFY(one != two && !colours.contains(one) && !colours.contains(two) && one != QColor(Qt::white));
}

void TestHistory::rulerAndKeys_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("step"); // of the ruler's numbers
    QTest::addColumn<bool>("stateKey");
    QTest::newRow("12 pixels: the states beside the rows") << 12 << 2 << false;
    QTest::newRow("4 pixels: the states in the frame's colour") << 4 << 5 << true;
}

// The ruler numbers the tape's cells over their columns, with a tick at
// each; the keys list every symbol and, where the frames carry the states,
// every state in its frame's colour; the SVG says the same as the PNG.
void TestHistory::rulerAndKeys()
{
    QFETCH(int, cell);
    QFETCH(int, step);
    QFETCH(bool, stateKey);
    const diagram::History h = record(kCounter, "L0110R", 100, quint64(1'000'000), 7);
    QCOMPARE(h.left, 7);
    const diagram::HistoryLayout l = diagram::historyLayout(h, cell);
    QCOMPARE(l.rulerStep, step);
    QList<qint32> expected;
    for (qint32 c = h.left; c <= h.right; ++c)
        if (c % step == 0)
            expected << c;
    QCOMPARE(diagram::rulerCells(h, l), expected);

    const QImage image = diagram::drawHistory(h, l);
    for (const qint32 c : expected) {
        const int x = l.cellX(c - h.left) + cell / 2;
        QVERIFY2(qGray(image.pixel(x, l.gridTop - 2)) < 128, qPrintable(QString::number(c)));
    }
    // No tick between the numbered cells.
    QCOMPARE(image.pixelColor(l.cellX(expected.first() - h.left + 1) + cell / 2, l.gridTop - 2), QColor(Qt::white));

    QStringList rulerTexts;
    QStringList keyTexts;
    QStringList stateFrames;
    QXmlStreamReader xml(diagram::historySvg(h, l));
    bool inRuler = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g"))
            inRuler = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g"))
            inRuler = a.value(QLatin1String("class")) == QLatin1String("ruler");
        else if (xml.name() == QLatin1String("text") && inRuler)
            rulerTexts << xml.readElementText();
        else if (xml.name() == QLatin1String("text"))
            keyTexts << xml.readElementText();
        else if (xml.name() == QLatin1String("rect") && a.value(QLatin1String("class")) == QLatin1String("state"))
            stateFrames << a.value(QLatin1String("stroke")).toString();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QStringList numbers;
    for (const qint32 c : expected)
        numbers << QString::number(c);
    QCOMPARE(rulerTexts, numbers);
    QVERIFY(keyTexts.contains(QStringLiteral("Symbols:")));
    for (const QString &symbol : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("L"), QStringLiteral("R")})
        QVERIFY(keyTexts.contains(symbol));
    QCOMPARE(keyTexts.contains(QStringLiteral("Head, by state:")), stateKey);
    const QStringList frames = {diagram::stateColour(h, 1).name(), diagram::stateColour(h, 2).name()};
    QCOMPARE(stateFrames, stateKey ? frames : QStringList());
}

// A key of many symbols wraps at the picture's width instead of widening it.
void TestHistory::keyWraps()
{
    QByteArray program;
    QByteArray tape;
    for (char c = 'a'; c <= 'z'; ++c)
        tape += c;
    for (char c = 'A'; c <= 'K'; ++c)
        tape += c;
    program = "001,a,a,>,DUR\n";
    const diagram::History h = record(program, tape, 100);
    const diagram::HistoryLayout l = diagram::historyLayout(h, 4);
    QCOMPARE(h.right - h.left + 1, 37);
    QVERIFY2(l.width <= 2 * l.margin + 640, qPrintable(QString::number(l.width)));
    int lines = 0;
    int lastY = -1;
    for (const diagram::KeyItem &k : l.key) {
        QVERIFY(k.x >= l.margin && k.x + 15 <= l.width);
        if (k.y != lastY)
            ++lines;
        lastY = k.y;
    }
    QVERIFY2(lines >= 3, qPrintable(QString::number(lines))); // two lines of symbols, one of states
    QVERIFY(l.key.last().y + l.lineHeight <= l.height);
}

void TestHistory::breaks_data()
{
    QTest::addColumn<QByteArray>("tape");
    QTest::addColumn<int>("rows");
    QTest::addColumn<quint64>("maxSteps");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inBand");
    const QByteArray counter = "L0000000000000000000000000000000R";
    QTest::newRow("one step, in the caption") << QByteArray("L01R") << 10 << quint64(10) << 4
                                              << QStringLiteral("1 step not shown: 5") << false;
    QTest::newRow("one step, large cells") << QByteArray("L01R") << 10 << quint64(10) << 16
                                           << QStringLiteral("1 step not shown: 5") << false;
    QTest::newRow("millions, grouped") << counter << 2000 << quint64(9'999'000) << 2
                                       << QStringLiteral("9,997,001 steps not shown: 1,000 to 9,998,000") << true;
    QTest::newRow("a few rows at small cells") << counter << 40 << quint64(45) << 2
                                               << QStringLiteral("6 steps not shown: 20 to 25") << false;
}

// The break says how many steps it leaves out, grouped and in the singular
// for one, and is never taller than the rows it stands for: a cut picture
// is never taller than the whole one.
void TestHistory::breaks()
{
    QFETCH(QByteArray, tape);
    QFETCH(int, rows);
    QFETCH(quint64, maxSteps);
    QFETCH(int, cell);
    QFETCH(QString, text);
    QFETCH(bool, inBand);
    const diagram::History cut = record(kCounter, tape, rows, maxSteps);
    QVERIFY(cut.rowsLeftOut > 0);
    QCOMPARE(diagram::breakText(cut), text);
    const diagram::HistoryLayout l = diagram::historyLayout(cut, cell);
    QVERIFY(l.breakHeight > 0);
    QVERIFY(quint64(l.breakHeight) <= cut.rowsLeftOut * quint64(cell));
    QCOMPARE(l.breakText, inBand);
    const QStringList caption = diagram::historyCaption(cut, l);
    QCOMPARE(caption.contains(QStringLiteral("In the grey band: ") + text), !inBand);
    if (cut.steps < 100000) {
        const diagram::History whole = record(kCounter, tape, 100000, maxSteps);
        const diagram::HistoryLayout wl = diagram::historyLayout(whole, cell);
        QVERIFY(l.captionTop <= wl.captionTop);
    }
}

void TestHistory::loops_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("tape");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("length");
    QTest::newRow("from the reset") << kPingPong << QByteArray() << quint64(0) << quint64(4);
    // Runs right over the ones, then steps back and forth at the first blank.
    QTest::newRow("after thirty steps") << QByteArray("001,1,1,>,001\n001,0,0,<,002\n002,1,1,>,001\n")
                                        << QByteArray(30, '1') << quint64(30) << quint64(2);
    // Sweeps between the marks for ever.
    QTest::newRow("a long round") << QByteArray("001,L,L,>,001\n001,0,0,>,001\n001,R,R,<,002\n002,0,0,<,002\n002,L,L,>,001\n")
                                  << QByteArray("L") + QByteArray(40, '0') + "R" << quint64(1) << quint64(82);
}

// A proved loop ends the rows with its first round: the last row is the
// row of the loop's start again; a picture cut shorter keeps the same rows
// at both ends; the caption names the round.
void TestHistory::loops()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, tape);
    QFETCH(quint64, start);
    QFETCH(quint64, length);
    const diagram::History whole = record(program, tape, 100000, quint64(1'000'000), 0, machine::TapeEnds::Stop, true);
    QVERIFY(whole.loop.has_value());
    QCOMPARE(whole.loop->start, start);
    QCOMPARE(whole.loop->length, length);
    QCOMPARE(whole.first.size(), qsizetype(start + length + 1));
    const diagram::HistoryRow &first = whole.first[qsizetype(start)];
    const diagram::HistoryRow &again = whole.first.last();
    QCOMPARE(again.step, start + length);
    QCOMPARE(again.cells, first.cells);
    QCOMPARE(again.head, first.head);
    QCOMPARE(again.state, first.state);
    QCOMPARE(whole.stops, QStringList{QStringLiteral("sonsuz döngü.")});
    const diagram::HistoryLayout l = diagram::historyLayout(whole, 8);
    QVERIFY(l.loopWidth > 0);
    QVERIFY(diagram::historyCaption(whole, l)
                .contains(QStringLiteral("The rows from step %1 to step %2 come round for ever: step %2 is step %1 again "
                                         "(a loop of %3 steps, proved at step %4)")
                              .arg(start).arg(start + length).arg(length).arg(whole.steps)));

    const int rows = 10;
    const diagram::History cut = record(program, tape, rows, quint64(1'000'000), 0, machine::TapeEnds::Stop, true);
    const QStringList all = rowTexts(whole.first);
    QCOMPARE(rowTexts(cut.first), all.mid(0, cut.first.size()));
    QCOMPARE(rowTexts(cut.last), all.mid(all.size() - cut.last.size()));
    QCOMPARE(cut.left, whole.left);
    QCOMPARE(cut.right, whole.right);
}

// The SVG: well-formed XML of the layout's size, a rectangle for every
// cell in its symbol's colour, and the caption with the stop.
void TestHistory::svg()
{
    const diagram::History h = record("001,<,&,>,001\n001,\",',>,001\n001,0,0,<,DUR\n", "<\"", 100);
    const diagram::HistoryLayout l = diagram::historyLayout(h, 16);
    QXmlStreamReader xml(diagram::historySvg(h, l));
    QStringList texts;
    QMap<QPair<int, int>, QString> fills;
    int headFrames = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            QCOMPARE(a.value(QLatin1String("width")).toInt(), l.width);
            QCOMPARE(a.value(QLatin1String("height")).toInt(), l.height);
        } else if (xml.name() == QLatin1String("rect")) {
            if (a.value(QLatin1String("fill")) == QLatin1String("none"))
                ++headFrames;
            else
                fills[{a.value(QLatin1String("x")).toInt(), a.value(QLatin1String("y")).toInt()}] =
                    a.value(QLatin1String("fill")).toString();
        } else if (xml.name() == QLatin1String("text")) {
            texts << xml.readElementText();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(headFrames, int(h.first.size()));
    for (qsizetype r = 0; r < h.first.size(); ++r)
        for (int c = 0; c < h.first[r].cells.size(); ++c)
            QCOMPARE(fills.value({l.cellX(c), l.rowY(h, int(r))}), diagram::symbolColour(h, h.first[r].cells[c]).name());
    QVERIFY(texts.contains(QStringLiteral("&")));
    QVERIFY(texts.contains(QStringLiteral("'")));
    QVERIFY(texts.contains(QStringLiteral("<")));
    QVERIFY(texts.contains(QStringLiteral("Program sonlandı: normal sonlanma.")));
}

QTEST_MAIN(TestHistory)
#include "test_history.moc"
