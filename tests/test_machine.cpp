// The interpreter through its host interface: resets, transitions, every
// stop report in its order, conversion failures, and the two editions' tape
// ends.

#include <QTest>

#include "machine/linesource.h"
#include "machine/machine.h"
#include "machine/runcontrol.h"
#include "machine/ruleline.h"
#include "platform/codepage.h"
#include "platform/errors.h"

using machine::Machine;
using machine::TapeEnds;
using machine::TextLines;

namespace {

// Records what the machine tells its host, in order.
class RecordingHost : public machine::MachineHost {
public:
    // The position is handed over as text because the machine converts it itself during a reset.
    // badStartPosition depends on this, feeding it "abc" and "5 " to reach the conversion error.
    QString position = QStringLiteral("0");
    QByteArray inscription;
    Machine *m = nullptr;
    QStringList messages;
    // Counts tapeChanged and machineStopped together, so a step that halts adds one to it, not
    // two. The stop reason passed to machineStopped is dropped here; tests read it from messages
    // instead.
    int refreshes = 0;
    int runStarts = 0;

    QString startPositionText() const override { return position; }
    QByteArray startInscription() const override { return inscription; }
    void appendMessage(const QString &line) override { messages << line; }
    void runStarted() override { ++runStarts; }
    void machineStopped(const QString &) override { ++refreshes; }
    void tapeChanged() override { ++refreshes; }
};

// Member order matters: members are built in declaration order, so host and program exist before
// the machine is given them, and they are destroyed after it. Tests change host and program
// through the fixture later and expect the machine to see the new values.
struct Fixture {
    RecordingHost host;
    TextLines program;
    Machine m;
    Fixture(const QByteArray &text, TapeEnds ends = TapeEnds::Stop)
        : program(text)
        , m(host, program, ends)
    {
        host.m = &m;
    }
    // Copies raw bytes from the tape with no bounds check, so from + count must not exceed
    // machine::TapeSize. The copy keeps NUL cells because the length is passed explicitly.
    QByteArray cells(int from, int count) const { return QByteArray(m.tape().data() + from, count); }
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. Tests build their own host, program and machine as locals, so no run
// leaks into the next row.
class TestMachine : public QObject {
    Q_OBJECT
private slots:
    // Only the first three bytes of a line count as its state field. Leading blanks, a sign and a
    // $ hex prefix are accepted, so "$1A" gives 1 * 16 + 10 = 26, while a trailing blank or a tab
    // makes the field unreadable and gives -1.
    void lineState_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("state");
        QTest::newRow("rule") << QByteArray("001,0,1,>,002") << 1;
        QTest::newRow("padded") << QByteArray("  1,0,1,>,002") << 1;
        QTest::newRow("hex") << QByteArray("$1A,0,1,>,002") << 26;
        QTest::newRow("signed") << QByteArray("+12,0") << 12;
        // -1 is both a readable state and the answer for "no number", and a caller cannot tell the
        // two apart. The state -1 rows of run_data show what follows from that.
        QTest::newRow("minus one reads like no number") << QByteArray("-01,0") << -1;
        QTest::newRow("zero") << QByteArray("000,0") << 0;
        QTest::newRow("empty") << QByteArray("") << -1;
        QTest::newRow("letter") << QByteArray("abc") << -1;
        // The field is cut by width, not at the comma: the three bytes are "1,0", which is no
        // number. The padded form "  1" above is the way to write a one-digit state.
        QTest::newRow("short state") << QByteArray("1,0,1,>,002") << -1;
        QTest::newRow("tab") << QByteArray("\t01,0") << -1;
        QTest::newRow("two characters") << QByteArray("12") << 12;
        QTest::newRow("trailing blank") << QByteArray("1  ,0") << -1;
    }
    void lineState()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, state);
        QCOMPARE(machine::LineState(std::string_view(line.constData(), size_t(line.size()))), state);
    }

    void lineCount_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("one") << QByteArray("a") << QStringList{"a"};
        QTest::newRow("final break adds no line") << QByteArray("a\r\n") << QStringList{"a"};
        QTest::newRow("empty line before the end") << QByteArray("a\r\n\r\n") << QStringList{"a", ""};
        QTest::newRow("CR, LF and CR LF") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        // The explicit length 7 keeps the bytes after the NUL in the array; without it the
        // constructor would stop there itself and the row would prove nothing about TextLines.
        QTest::newRow("zero byte ends the text") << QByteArray("a\nb\0c\nd", 7) << QStringList{"a", "b"};
    }
    void lineCount()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, lines);
        TextLines t(text);
        QCOMPARE(t.lineCount(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(QString::fromLatin1(t.line(i).data(), qsizetype(t.line(i).size())), lines[i]);
        // An index outside the text gives an empty line instead of an error, both one past the end
        // and below zero. An empty result therefore does not show whether the line exists; only
        // lineCount does.
        QVERIFY(t.line(lines.size()).empty());
        QVERIFY(t.line(-1).empty());
    }

    // Steps the machine a given number of times from a fresh window and
    // checks the message lines, the head, the state and the cells from 0.
    void run_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QByteArray>("inscription");
        QTest::addColumn<bool>("lite");
        // Counts calls of step(), the first of which only resets. A row with 2 steps therefore
        // carries out at most one transition.
        QTest::addColumn<int>("steps");
        // Holds only the lines that follow the start message; run() puts that message in front
        // before comparing.
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<bool>("running");

        const QStringList none;
        // Each stop report is two lines, a heading and the indented reason. Two stops in one step
        // therefore give four lines, as in the row that leaves the tape and halts together.
        auto stop = [](const QString &m) { return QStringList{"Program sonlandı:", "   " + m}; };

        QTest::newRow("first step only resets") << QByteArray("001,0,1,>,DUR") << "0" << QByteArray() << false << 1
                                                << none << 0 << 1 << QByteArray("000") << true;
        // The halting word is no state number, so there is nothing to assign and the state stays
        // 1. The write and the move are still done before the stop: cell 0 becomes 1 and the head
        // goes to 1.
        QTest::newRow("halting rule writes, moves, keeps its state")
            << QByteArray("001,0,1,>,DUR") << "0" << QByteArray() << false << 2 << stop("normal sonlanma.") << 1 << 1
            << QByteArray("100") << false;
        // With 1 in cell 0 and a rule for 0 only, the step stops before any write or move, so the
        // tape and the head are as the reset left them.
        QTest::newRow("no rule for the symbol") << QByteArray("001,0,1,>,DUR") << "0" << QByteArray("1") << false << 2
                                                << stop("1. durum için koşul eksik!") << 0 << 1 << QByteArray("100")
                                                << false;
        QTest::newRow("state not in the program") << QByteArray("002,0,1,>,DUR") << "0" << QByteArray() << false << 2
                                                  << stop("belirtilen durum bulunamadı!") << 0 << 1 << QByteArray("000")
                                                  << false;
        // Running off the tape does not cut the transition short: the 1 is written, the head stays
        // at 0, and the next state 2 is still taken over although the run has stopped.
        QTest::newRow("left off the tape") << QByteArray("001,0,1,<,002") << "0" << QByteArray() << false << 2
                                           << stop("bant aşımı!") << 0 << 2 << QByteArray("100") << false;
        // Both reasons are reported, the tape end first, because the move is carried out before
        // the next state field is looked at.
        QTest::newRow("left off the tape, then halting")
            << QByteArray("001,0,1,<,DUR") << "0" << QByteArray() << false << 2
            << stop("bant aşımı!") + stop("normal sonlanma.") << 0 << 1 << QByteArray("100") << false;
        // Same program as the row that stops at the left end, but with TapeEnds::Hold the blocked
        // move is silent: the head stays at 0, state 2 is entered and the machine goes on running.
        QTest::newRow("reduced edition holds the head") << QByteArray("001,0,1,<,002") << "0" << QByteArray() << true << 2
                                                        << none << 0 << 2 << QByteArray("100") << true;
        QTest::newRow("first matching rule wins")
            << QByteArray("001,1,a,-,DUR\n001,0,b,-,DUR\n001,0,c,-,DUR") << "0" << QByteArray() << false << 2
            << stop("normal sonlanma.") << 0 << 1 << QByteArray("b00") << false;
        QTest::newRow("separators are not examined") << QByteArray("001;0;1;>;DUR") << "0" << QByteArray() << false << 2
                                                     << stop("normal sonlanma.") << 1 << 1 << QByteArray("100") << false;
        // Neither = nor - moves the head, so the second rule reads back the 1 that the first one
        // wrote to cell 0 and turns it into 2.
        QTest::newRow("any other move stays") << QByteArray("001,0,1,=,002\n002,1,2,-,dur") << "0" << QByteArray()
                                              << false << 3 << stop("normal sonlanma.") << 0 << 2 << QByteArray("200")
                                              << false;
        QTest::newRow("halting word in any case") << QByteArray("001,0,1,>,Dur") << "0" << QByteArray() << false << 2
                                                  << stop("normal sonlanma.") << 1 << 1 << QByteArray("100") << false;
        QTest::newRow("padded and hex state fields")
            << QByteArray("  1,0,1,>,$02\n$02,0,2,>, 3\n+03,0,3,>,DUR") << "0" << QByteArray() << false << 4
            << stop("normal sonlanma.") << 3 << 3 << QByteArray("1230") << false;
        // The search for state 2 halts at the first line that has no state number, here the empty
        // one, so the rule below it is out of reach. The report is a missing rule, not a missing
        // state, because the search did end on a line.
        QTest::newRow("empty line ends the program")
            << QByteArray("001,0,1,>,002\n\n002,0,1,>,DUR") << "0" << QByteArray() << false << 3
            << stop("2. durum için koşul eksik!") << 1 << 2 << QByteArray("100") << false;
        // State 2 is looked up at its first line, which reads only 1. The next line belongs to
        // state 1 and closes the block, so the second 002 line, which would have matched the 0
        // under the head, is not consulted.
        QTest::newRow("split block: only the first is used")
            << QByteArray("001,0,1,>,002\n002,1,1,>,DUR\n001,0,9,>,DUR\n002,0,7,>,DUR") << "0" << QByteArray() << false
            << 3 << stop("2. durum için koşul eksik!") << 1 << 2 << QByteArray("100") << false;
        QTest::newRow("text after position 13 ignored") << QByteArray("001,0,1,>,DURING the run") << "0" << QByteArray()
                                                        << false << 2 << stop("normal sonlanma.") << 1 << 1
                                                        << QByteArray("100") << false;
        // The inscription goes to cells 1 and 2 and the head starts at 1. Two transitions turn
        // "ab" into "AB", and the fourth step finds the blank 0 in cell 3, for which state 1 has
        // no rule.
        QTest::newRow("start inscription at the position")
            << QByteArray("001,a,A,>,001\n001,b,B,>,001") << "1" << QByteArray("ab") << false << 4
            << stop("1. durum için koşul eksik!") << 3 << 1 << QByteArray("0AB0") << false;
        // The next state "-01" is a valid number, so the machine enters state -1 and then finds
        // the line whose own field reads as -1. Halting there leaves -1 as the current state.
        QTest::newRow("state -1 runs its own lines")
            << QByteArray("001,0,1,>,-01\n-01,0,2,>,DUR") << "0" << QByteArray() << false << 3
            << stop("normal sonlanma.") << 2 << -1 << QByteArray("120") << false;
        // No line here reads as -1, so the search runs through the whole program and reports a
        // missing state, unlike the next row, where an empty second line counts as a line of state
        // -1.
        QTest::newRow("state -1 with no line to stop at")
            << QByteArray("001,0,1,>,-01") << "0" << QByteArray() << false << 3 << stop("belirtilen durum bulunamadı!")
            << 1 << -1 << QByteArray("100") << false;
        QTest::newRow("state -1 scan ends at the last line")
            << QByteArray("001,0,1,>,-01\n\n") << "0" << QByteArray() << false << 3
            << stop("-1. durum için koşul eksik!") << 1 << -1 << QByteArray("100") << false;
        // The second line reads 0, the symbol under the head, but its field gives -1 and not 1. It
        // ends the search for state 1 without being used as a rule, so nothing is written.
        QTest::newRow("a line without a state number is not a rule of another state")
            << QByteArray("002,0,1,>,DUR\n-01,0,9,>,DUR") << "0" << QByteArray() << false << 2
            << stop("1. durum için koşul eksik!") << 0 << 1 << QByteArray("000") << false;
        QTest::newRow("comment line ends the search for a later state")
            << QByteArray("001,0,1,>,002\n; comment\n002,0,1,>,DUR") << "0" << QByteArray() << false << 3
            << stop("2. durum için koşul eksik!") << 1 << 2 << QByteArray("100") << false;
        // Step 2 writes cell 4094 and moves to 4095, the last cell. Step 3 writes there too, then
        // cannot move, so the head stays at 4095 and the stop is reported.
        QTest::newRow("right end of the tape") << QByteArray("001,0,1,>,001") << "4094" << QByteArray() << false << 3
                                               << stop("bant aşımı!") << 4095 << 1 << QByteArray("011") << false;
    }
    void run()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, position);
        QFETCH(QByteArray, inscription);
        QFETCH(bool, lite);
        QFETCH(int, steps);
        QFETCH(QStringList, stops);
        QFETCH(int, head);
        QFETCH(int, state);
        QFETCH(QByteArray, cells);
        QFETCH(bool, running);

        // Each row is run twice on separate fixtures: f goes through step() call by call, g resets
        // once and does the rest in stepMany(). The two paths must agree, so a change to one of
        // them has to be made in the other.
        Fixture f(program, lite ? TapeEnds::Hold : TapeEnds::Stop);
        f.host.position = position;
        f.host.inscription = inscription;
        for (int i = 0; i < steps; ++i)
            f.m.step();
        QCOMPARE(f.host.messages, QStringList{"Program çalıştırıldı."} + stops);
        QCOMPARE(f.m.headPos(), head);
        QCOMPARE(f.m.curState(), state);
        QCOMPARE(f.m.isRunning(), running);
        // Rows near the right end are checked through the last three cells, 4093 to 4095, so that
        // the window also shows one cell the run left untouched.
        const int from = head >= 4000 ? 4093 : 0;
        QCOMPARE(f.cells(from, int(cells.size())), cells);

        // The fast loop gives the same end, in one call after the reset.
        Fixture g(program, lite ? TapeEnds::Hold : TapeEnds::Stop);
        g.host.position = position;
        g.host.inscription = inscription;
        g.m.step();
        // One call has already been spent on the reset, so only steps - 1 transitions are left. A
        // row with a single step has none and skips the call.
        if (steps > 1)
            g.m.stepMany(quint64(steps - 1));
        QCOMPARE(g.host.messages, f.host.messages);
        QCOMPARE(g.m.headPos(), head);
        QCOMPARE(g.m.curState(), state);
        QCOMPARE(g.m.isRunning(), running);
        // Compares the whole tape, which also catches a stray write outside the few cells the row
        // lists.
        QVERIFY(g.m.tape() == f.m.tape());
    }

    // A refresh after every transition; only stops refresh in the fast loop.
    void refreshes()
    {
        Fixture f("001,0,1,>,002\n002,0,1,>,003\n003,0,1,>,DUR");
        f.m.step();
        // The reset alone accounts for this refresh; no rule has been applied yet.
        QCOMPARE(f.host.refreshes, 1);
        QCOMPARE(f.host.runStarts, 1);
        f.m.step();
        f.m.step();
        QCOMPARE(f.host.refreshes, 3);
        f.m.step();
        QCOMPARE(f.host.refreshes, 4); // the stop's own refresh
        Fixture g("001,0,1,>,002\n002,0,1,>,003\n003,0,1,>,DUR");
        g.m.step();
        // The return value is the number of transitions really made, the halting one included, so
        // it is 3 although 100 were allowed. The two refreshes expected next are the one of the
        // reset and the one of the stop.
        QCOMPARE(g.m.stepMany(100), quint64(3));
        QCOMPARE(g.host.refreshes, 2);
        QCOMPARE(g.m.transitions(), quint64(3));
    }

    void badNextState_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("head");
        QTest::addColumn<QByteArray>("cells");
        QTest::newRow("letters") << QByteArray("001,0,1,>,xyz") << "'xyz' is not a valid integer value" << 1
                                 << QByteArray("10");
        // The halting word is recognised only when all three letters are there. "DU" falls through
        // to the number conversion and fails.
        QTest::newRow("two letters of the halting word") << QByteArray("001,0,1,>,DU") << "'DU' is not a valid integer value"
                                                         << 1 << QByteArray("10");
        QTest::newRow("empty field") << QByteArray("001,0,1,-,") << "'' is not a valid integer value" << 0
                                     << QByteArray("10");
        // Columns past the end of a line read as NUL: the rule matches 0, writes a NUL byte and
        // has no move. The expected literal is split so that \0 and the character 0 are not read
        // as one octal escape.
        QTest::newRow("short line writes NUL") << QByteArray("001,0") << "'' is not a valid integer value" << 0
                                               << QByteArray("\0" "0", 2);
        QTest::newRow("Turkish letters in the message") << QByteArray("001,0,1,-,\xfe\xf0\xfd")
                                                        << QString::fromUtf8("'şğı' is not a valid integer value") << 0
                                                        << QByteArray("10");
    }
    void badNextState()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, message);
        QFETCH(int, head);
        QFETCH(QByteArray, cells);
        // Both ways of stepping must throw the same error and leave the same state behind, so each
        // program is run through step() and then, on a new fixture, through stepMany().
        for (bool fast : {false, true}) {
            Fixture f(program);
            f.m.step();
            const int refreshes = f.host.refreshes;
            try {
                if (fast)
                    f.m.stepMany(10);
                else
                    f.m.step();
                QFAIL("no error");
            } catch (const platform::EConvertError &e) {
                QCOMPARE(e.message(), message);
            }
            // The write and the move stand; the state and the view do not change.
            QCOMPARE(f.m.headPos(), head);
            QCOMPARE(f.cells(0, 2), cells);
            QCOMPARE(f.m.curState(), 1);
            QVERIFY(f.m.isRunning());
            QCOMPARE(f.host.refreshes, refreshes);
        }
    }

    void badStartPosition_data()
    {
        // The warning column says which exception is due: text that is no integer gives
        // EConvertError, while an integer outside 0 to 4095 gives EWarning with a message naming
        // the range.
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "abc" << false << "'abc' is not a valid integer value";
        QTest::newRow("trailing blank") << "5 " << false << "'5 ' is not a valid integer value";
        QTest::newRow("past the tape") << "4096" << true << "Konum 0'dan 4095'e kadar bir tamsayı olmalı!";
        QTest::newRow("negative") << "-1" << true << "Konum 0'dan 4095'e kadar bir tamsayı olmalı!";
    }
    void badStartPosition()
    {
        QFETCH(QString, position);
        QFETCH(bool, warning);
        QFETCH(QString, message);
        // The reset and two transitions bring the head to 2 and leave two 1s on the tape. These
        // leftovers make it visible how far the failed second reset gets.
        Fixture f("001,0,1,>,001\n001,1,1,>,001");
        f.m.step();
        f.m.step();
        f.m.step();
        f.host.position = position;
        f.host.inscription = "11";
        // The start position is read only in a reset, and a reset happens only on a step from the
        // stopped state, so the run has to be stopped first. The refresh count is taken afterwards
        // because the stop refreshes too.
        f.m.stop(machine::userStopReason());
        const int refreshes = f.host.refreshes;
        try {
            f.m.step();
            QFAIL("no error");
        } catch (const platform::EWarning &e) {
            QVERIFY(warning);
            QCOMPARE(e.message(), message);
        } catch (const platform::EConvertError &e) {
            QVERIFY(!warning);
            QCOMPARE(e.message(), message);
        }
        // Reset abandoned after blanking the tape: the old head and state stay,
        // the run is marked running, the view is not refreshed.
        QVERIFY(f.m.isRunning());
        QCOMPARE(f.m.headPos(), 2);
        QCOMPARE(f.cells(0, 4), QByteArray("0000"));
        QCOMPARE(f.host.refreshes, refreshes);
        QCOMPARE(f.host.messages.last(), QStringLiteral("Program çalıştırıldı."));
    }

    void inscriptionPastTheEnd()
    {
        Fixture f("001,0,1,>,DUR");
        f.host.position = "4090";
        // Only six cells, 4090 to 4095, are left for nine characters. The rest, "789", is dropped
        // without an error.
        f.host.inscription = "123456789";
        f.m.step();
        QCOMPARE(f.cells(4088, 8), QByteArray("00123456"));
        QCOMPARE(f.m.headPos(), 4090);
    }

    // Reduced edition: a machine running against the right end keeps going
    // with the head on the last cell until it is stopped.
    void liteHoldsAtTheRightEnd()
    {
        Fixture f("001,0,0,>,001", TapeEnds::Hold);
        f.host.position = "4090";
        f.m.step();
        for (int i = 0; i < 5; ++i)
            f.m.step();
        QCOMPARE(f.m.headPos(), 4095);
        // A move blocked by the tape end still counts as a transition, so the full 1000 are
        // reported although the head does not move.
        QCOMPARE(f.m.stepMany(1000), quint64(1000));
        QCOMPARE(f.m.headPos(), 4095);
        QVERIFY(f.m.isRunning());
        QCOMPARE(f.host.messages, QStringList{"Program çalıştırıldı."});
    }

    // A program may read every byte value, each its own symbol.
    void everyByteIsASymbol()
    {
        QList<QByteArray> lines;
        for (int c = 0; c < 256; ++c)
            lines << QByteArray("001,") + char(c) + ',' + char((c + 1) % 256) + ",>,001";
        QByteArray inscription;
        for (int c = 0; c < 256; ++c)
            inscription += char(c);
        RecordingHost host;
        host.inscription = inscription;
        TextLines program;
        // The lines are set directly because some of them contain CR, LF or NUL as a symbol, and
        // splitting a text would break the program at those bytes.
        program.setLines(lines);
        Machine m(host, program);
        host.m = &m;
        m.step();
        // The head visits each of the 4096 cells once. The transition in the last cell is counted
        // as well, since it writes before the move fails, so the run ends at TapeSize and not at
        // the limit of 10000.
        QCOMPARE(m.stepMany(10000), quint64(machine::TapeSize));
        QCOMPARE(host.messages.last(), QStringLiteral("   bant aşımı!"));
        QCOMPARE(m.curState(), 1);
        for (int c = 0; c < 256; ++c)
            QCOMPARE(quint8(m.tape()[size_t(c)]), quint8((c + 1) % 256));
        // Cells beyond the 256-byte inscription held the blank 0, which the rule for that symbol
        // raised to 1.
        QCOMPARE(m.tape()[machine::TapeSize - 1], '1');
    }

    // An edit between steps is used at the next step.
    void programChangesBetweenSteps()
    {
        RecordingHost host;
        TextLines program("001,0,1,>,001");
        Machine m(host, program);
        host.m = &m;
        m.step();
        m.step();
        QCOMPARE(m.headPos(), 1);
        // The new rule is applied to the tape as it stands: the head is on cell 1, reads 0, writes
        // 2, moves back to 0 and halts. Changing the text does not reset the run.
        program.setText("001,0,2,<,DUR");
        m.step();
        QCOMPARE(m.headPos(), 0);
        QCOMPARE(m.tape()[1], '2');
        QVERIFY(!m.isRunning());
    }

    // The scan from a given line, as Step calls it, and from elsewhere.
    void processLineFromAnyLine()
    {
        Fixture f("001,1,1,>,DUR\n001,0,2,>,DUR\n002,0,3,>,DUR");
        f.m.step();
        f.m.ProcessLine(1);
        QCOMPARE(f.m.tape()[0], '2');
        QVERIFY(!f.m.isRunning());
        Fixture g("001,1,1,>,DUR\n002,0,3,>,DUR");
        g.m.step();
        g.m.ProcessLine(1);
        QCOMPARE(g.host.messages.last(), QStringLiteral("   1. durum için koşul eksik!"));
    }
};

QTEST_APPLESS_MAIN(TestMachine)
#include "test_machine.moc"
