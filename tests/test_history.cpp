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
// colour, the head's cell has its frame, and the break lies between.
void TestHistory::png()
{
    const diagram::History h = record(kCounter, "L01R", 6);
    QCOMPARE(h.first.size(), 3);
    QCOMPARE(h.last.size(), 3);
    for (const int cell : {16, 8, 3}) {
        const diagram::HistoryLayout l = diagram::historyLayout(h, cell);
        const QImage image = diagram::drawHistory(h, l);
        QCOMPARE(image.width(), l.width);
        QCOMPARE(image.height(), l.height);
        QVERIFY(l.breakHeight > 0);
        auto check = [&](const QList<diagram::HistoryRow> &rows, int firstRow) {
            for (qsizetype r = 0; r < rows.size(); ++r) {
                const int y = l.rowY(h, firstRow + int(r));
                for (int c = 0; c < rows[r].cells.size(); ++c) {
                    const int x = l.cellX(c);
                    const bool head = rows[r].head == h.left + c;
                    // Where no character is drawn: a corner inside the frame.
                    const int in = cell >= 10 ? 3 : cell >= 6 ? 2 : 0;
                    const QColor expected = head && cell < 6 ? diagram::headColour() : diagram::symbolColour(h, rows[r].cells[c]);
                    QCOMPARE(image.pixelColor(x + in, y + in), expected);
                    if (head && cell >= 6)
                        QCOMPARE(image.pixelColor(x, y + cell / 2), diagram::headColour());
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
