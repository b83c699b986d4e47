// The program check and the rule search it shares with the runner's trace:
// small programs and exactly what is found in them.

#include <QTest>

#include "machine/linesource.h"
#include "machine/programcheck.h"

using machine::Finding;
using machine::Problem;
using machine::RuleMatch;

// Qt Test carries row values in QVariant, so these types must be known to the meta-type system
// before addColumn and QFETCH can use them. The declarations have to stand outside any namespace.
Q_DECLARE_METATYPE(QList<machine::Finding>)
Q_DECLARE_METATYPE(machine::RuleMatch::Outcome)

namespace {

// Builds an expected finding. Lines count from 1 here, so an otherLine of 0 means that no other
// line is involved. Arguments left out stand for details the problem does not carry.
Finding F(int line, Problem problem, int otherLine = 0, qint32 state = 0, const QByteArray &text = {}, int position = 0)
{
    Finding f;
    f.line = line;
    f.problem = problem;
    f.otherLine = otherLine;
    f.state = state;
    f.text = text;
    f.position = position;
    return f;
}

} // namespace

namespace QTest {
// Lets a failed QCOMPARE print the finding. Qt Test releases the returned string with delete[], so
// it has to come from qstrdup and not from a temporary.
template <>
char *toString(const Finding &f)
{
    return qstrdup(QStringLiteral("{line %1, problem %2, other %3, state %4, text %5, position %6}")
                       .arg(f.line)
                       .arg(int(f.problem))
                       .arg(f.otherLine)
                       .arg(f.state)
                       .arg(QString::fromLatin1(f.text.toHex(' ')))
                       .arg(f.position)
                       .toLatin1()
                       .constData());
}
} // namespace QTest

class TestProgramCheck : public QObject {
    Q_OBJECT
private slots:
    // The expected lists are complete and ordered by line, so a row also fails when the check
    // reports something extra. Many rows therefore contain neighbouring lines that must stay
    // silent.
    void findings_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QList<Finding>>("expected");
        QTest::newRow("a clean program") << QByteArray("001,0,1,>,002\n002,0,1,<,dur comment\n002,1,1,<,001")
                                         << QList<Finding>{};
        // The blank line ends the rule search, but nothing after it has the shape of a rule, so
        // there is nothing to report. Several lines begin with digits to show that a number alone
        // does not make a rule.
        QTest::newRow("comment lines at the end are harmless")
            << QByteArray("001,0,1,>,DUR\n\nadds one\n; 2,0 is no state\n+-- a drawing\n13 ones in 107 steps\n"
                          "0 is the blank\n1. a b c d e")
            << QList<Finding>{};
        QTest::newRow("rules below a blank line")
            << QByteArray("001,0,1,>,002\n\n002,0,1,<,DUR\nnot a rule\n002,1,1,<,DUR")
            << QList<Finding>{F(1, Problem::NextStateMissing, 0, 2), F(2, Problem::SearchEnds, 0, 0, ""),
                              F(3, Problem::BelowSearchEnd, 2), F(5, Problem::BelowSearchEnd, 2)};
        QTest::newRow("a line of blanks ends the search too")
            << QByteArray("001,0,1,>,002\n   \n002,0,1,<,DUR")
            << QList<Finding>{F(1, Problem::NextStateMissing, 0, 2), F(2, Problem::SearchEnds, 0, 0, "   "),
                              F(3, Problem::BelowSearchEnd, 2)};
        // Two different findings share the state field: "1,0" comes from a one-digit state, and
        // its position gives that digit count, while "02 " and "$1G" have the full width but
        // cannot be read as numbers.
        QTest::newRow("state fields that are not numbers")
            << QByteArray("001,0,1,>,DUR\n1,0,1,>,DUR\n02 ,0,1,>,DUR\n$1G,0,1,>,DUR")
            << QList<Finding>{F(2, Problem::StateWidth, 0, 0, {}, 1), F(3, Problem::StateNotNumber, 0, 0, "02 "),
                              F(4, Problem::StateNotNumber, 0, 0, "$1G")};
        QTest::newRow("a state field that ends the search")
            << QByteArray("1,0,1,>,002\n002,0,1,<,DUR")
            << QList<Finding>{F(1, Problem::SearchEnds, 0, 0, "1,0"), F(1, Problem::StateWidth, 0, 0, {}, 1),
                              F(1, Problem::NoStartState), F(2, Problem::BelowSearchEnd, 1)};
        QTest::newRow("state -1") << QByteArray("001,0,1,>,-01\n-01,1,1,>,DUR")
                                  << QList<Finding>{F(2, Problem::StateMinusOne, 0, 0, "-01")};
        QTest::newRow("a second block of a state")
            << QByteArray("001,0,1,>,002\n002,0,0,<,001\n001,1,1,>,DUR\n001,a,a,>,DUR\n002,1,1,<,DUR")
            << QList<Finding>{F(3, Problem::SecondBlock, 1, 1), F(4, Problem::SecondBlock, 1, 1),
                              F(5, Problem::SecondBlock, 2, 2)};
        QTest::newRow("padded and hex state fields are the same state")
            << QByteArray("001,0,1,>,DUR\n  1,1,1,>,DUR\n$01,0,0,>,DUR\n+01,1,1,>,DUR")
            << QList<Finding>{F(3, Problem::NeverFires, 1, 1, "0"), F(4, Problem::NeverFires, 2, 1, "1")};
        QTest::newRow("a rule an earlier one hides, separators and case")
            << QByteArray("001,0,1,>,DUR\n001;a;1;>;DUR\n001,A,1,>,DUR\n001 0 0 < DUR\n001, ,1,>,DUR\n001, ,0,>,DUR")
            << QList<Finding>{F(4, Problem::NeverFires, 1, 1, "0"), F(6, Problem::NeverFires, 5, 1, " ")};
        QTest::newRow("next states that are not numbers")
            << QByteArray("001,0,1,>,0x1\n001,1,1,>,DU\n001,2,1,>,2 ;\n001,3,1,>\n001,4,1,>,  1\n001,5,1,>,$01")
            << QList<Finding>{F(1, Problem::NextNotNumber, 0, 0, "0x1"), F(2, Problem::NextNotNumber, 0, 0, "DU"),
                              F(3, Problem::NextNotNumber, 0, 0, "2 ;"), F(4, Problem::NextNotNumber, 0, 0, "")};
        QTest::newRow("moves that stay")
            << QByteArray("001,0,1,-,002\n002,0,1,=,DUR\n002,1,1,<,DUR\n002,2,2,>,DUR\n002,3,1,L,DUR\n002,4,4")
            << QList<Finding>{F(1, Problem::MoveStays, 0, 0, "-"), F(2, Problem::MoveStays, 0, 0, "="),
                              F(5, Problem::MoveStays, 0, 0, "L"), F(6, Problem::NextNotNumber, 0, 0, ""),
                              F(6, Problem::MoveStays, 0, 0, "")};
        QTest::newRow("the faults of an unused line are still found")
            << QByteArray("001,0,1,>,DUR\n\n002,0,1,-,xx")
            << QList<Finding>{F(2, Problem::SearchEnds), F(3, Problem::BelowSearchEnd, 2),
                              F(3, Problem::NextNotNumber, 0, 0, "xx"), F(3, Problem::MoveStays, 0, 0, "-")};
        // In the Turkish code page ı is FD, ş FE, ç E7: these never pair up
        // as UTF-8. The same letters saved as UTF-8 do.
        QTest::newRow("Turkish code page letters are fine")
            << QByteArray("001,\xfd,\xfe,>,DUR \xe7\xfc\xf0\xf6 \xdd\xde") << QList<Finding>{};
        QTest::newRow("UTF-8 letters")
            << QByteArray("001,0,1,>,DUR a\xc3\xa7\xc4\xb1k\n001,\xc4\xb1,1,>,DUR")
            << QList<Finding>{F(1, Problem::LooksLikeUtf8, 0, 0, "\xc3\xa7", 16), F(2, Problem::NextNotNumber, 0, 0, ",DU"), F(2, Problem::MoveStays, 0, 0, ","),
                              F(2, Problem::LooksLikeUtf8, 0, 0, "\xc4\xb1", 5)};
        // Rules meant as STATE,READ,WRITE,MOVE,NEXT whose fields the fixed
        // columns read otherwise: only the likely cause is found on the line.
        QTest::newRow("spaces shift the fields")
            << QByteArray("001, 0, 1, >, 002\n002,0,1,<,DUR\n002 ,1 ,1 ,< ,DUR")
            << QList<Finding>{F(1, Problem::SpacedFields), F(2, Problem::Unreachable, 0, 2), F(3, Problem::SpacedFields)};
        QTest::newRow("a state of two digits")
            << QByteArray("01,0,1,>,DUR\n01,1,1,>,02 too short\n0001,0,1,>,DUR")
            << QList<Finding>{F(1, Problem::SearchEnds, 0, 0, "01,"), F(1, Problem::StateWidth, 0, 0, {}, 2),
                              F(1, Problem::NoStartState), F(2, Problem::StateWidth, 0, 0, {}, 2),
                              F(3, Problem::BelowSearchEnd, 1), F(3, Problem::StateWidth, 0, 0, {}, 4)};
        QTest::newRow("a next state of four digits")
            << QByteArray("001,0,1,>,0002\n002,0,1,>,DUR\n000,0,0,>,DUR")
            << QList<Finding>{F(1, Problem::NextStateWidth, 0, 0, {}, 4), F(2, Problem::Unreachable, 0, 2)};
        // The shift explains the fields; that the search never reaches the
        // rule stays true beside it.
        QTest::newRow("a hidden rule with a next state of four digits")
            << QByteArray("001,0,1,>,DUR\n001,0,1,>,0002\n002,0,0,<,DUR")
            << QList<Finding>{F(2, Problem::NeverFires, 1, 1, "0"), F(2, Problem::NextStateWidth, 0, 0, {}, 4),
                              F(3, Problem::Unreachable, 0, 2)};
        QTest::newRow("a next state without rules")
            << QByteArray("001,0,1,>,003\n001,1,1,>,002\n002,0,0,<,DUR\n\n003,0,0,<,DUR")
            << QList<Finding>{F(1, Problem::NextStateMissing, 0, 3), F(4, Problem::SearchEnds),
                              F(5, Problem::BelowSearchEnd, 4)};
        // A run starts in state 1. Without it the whole program is unused, so this one finding
        // stands alone and state 2 is not listed as unreachable as well.
        QTest::newRow("no rules for state 1")
            << QByteArray("002,0,1,>,DUR") << QList<Finding>{F(1, Problem::NoStartState)};
        QTest::newRow("a rule no run takes has no next state to miss")
            << QByteArray("001,0,1,>,DUR\n001,0,1,>,005\n002,0,1,>,006\n001,1,1,>,007")
            << QList<Finding>{F(2, Problem::NeverFires, 1, 1, "0"), F(3, Problem::NextStateMissing, 0, 6),
                              F(3, Problem::Unreachable, 0, 2), F(4, Problem::SecondBlock, 1, 1)};
        // States no rule of a reachable state leads to; the rule that leads
        // to 6 is one of state 5's, which no run reaches either. A state that
        // a hidden rule names is still unreachable.
        QTest::newRow("states no run reaches")
            << QByteArray("001,0,1,>,+02\n002,0,1,>, 03\n  3,0,0,>,$0A\n$0A,0,0,>,-05\n-05,0,0,>,7  \n"
                          "007,0,0,>,001\n009,0,0,>,001")
            << QList<Finding>{F(5, Problem::NextNotNumber, 0, 0, "7  "), F(6, Problem::Unreachable, 0, 7),
                              F(7, Problem::Unreachable, 0, 9)};
        QTest::newRow("led to only from a state no run reaches")
            << QByteArray("001,0,0,>,DUR\n001,0,0,>,008\n005,0,0,>,006\n006,0,0,>,001\n008,1,1,>,DUR")
            << QList<Finding>{F(2, Problem::NeverFires, 1, 1, "0"), F(3, Problem::Unreachable, 0, 5),
                              F(4, Problem::Unreachable, 3, 6), F(5, Problem::Unreachable, 0, 8)};
        // Each state of the loop is led to by the other, so being named by some rule is not
        // enough; the states must be followed from state 1.
        QTest::newRow("a loop of states no run reaches")
            << QByteArray("001,0,0,>,DUR\n002,0,0,>,003\n003,0,0,<,002")
            << QList<Finding>{F(2, Problem::Unreachable, 3, 2), F(3, Problem::Unreachable, 2, 3)};
        QTest::newRow("an empty program") << QByteArray() << QList<Finding>{F(1, Problem::NoStartState)};
        QTest::newRow("a UTF-8 byte order mark")
            << QByteArray("\xef\xbb\xbf" "001,0,1,>,DUR\n001,1,1,>,DUR")
            << QList<Finding>{F(1, Problem::SearchEnds, 0, 0, "\xef\xbb\xbf"), F(1, Problem::LooksLikeUtf8, 0, 0, "\xef\xbb\xbf", 1),
                              F(1, Problem::NoStartState), F(2, Problem::BelowSearchEnd, 1)};
        // The sequences are, in order, a wrong continuation byte, a cut-off character, a
        // surrogate, a value above U+10FFFF and an overlong form. None is valid UTF-8, so the
        // bytes are taken as code page text.
        QTest::newRow("broken UTF-8 is not UTF-8")
            << QByteArray("001,0,1,>,DUR \xc3\x28 \xe2\x82 \xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf") << QList<Finding>{};
        QTest::newRow("a four-byte character")
            << QByteArray("001,0,1,>,DUR \xf0\x9f\x98\x80") << QList<Finding>{F(1, Problem::LooksLikeUtf8, 0, 0, "\xf0\x9f\x98\x80", 15)};
    }
    void findings()
    {
        QFETCH(QByteArray, program);
        QFETCH(QList<Finding>, expected);
        const machine::TextLines lines(program);
        QCOMPARE(machine::checkProgram(lines), expected);
    }

    void ruleSearch_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<int>("state");
        QTest::addColumn<char>("symbol");
        QTest::addColumn<RuleMatch::Outcome>("outcome");
        QTest::addColumn<int>("line");
        // Lines count from 0 in this test, unlike in the findings: the empty line is 5, the rule
        // of state 3 is 6 and xyz is 7.
        const QByteArray p("001,0,1,>,002\n002,0,1,<,001\n002,1,1,<,001\n001,1,1,>,DUR\n002,a,a,>,DUR\n\n003,0,0,>,DUR\nxyz,0,0,>,DUR");
        QTest::newRow("first rule") << p << 1 << '0' << RuleMatch::Found << 0;
        QTest::newRow("second rule of a block") << p << 2 << '1' << RuleMatch::Found << 2;
        QTest::newRow("a second block is not searched") << p << 1 << '1' << RuleMatch::MissingRule << -1;
        QTest::newRow("below the blank line") << p << 3 << '0' << RuleMatch::MissingRule << -1;
        // The empty line reads as state -1, and its absent symbol column reads as NUL, so it
        // matches this symbol like a rule.
        QTest::newRow("state -1 takes the lines from the blank line on") << p << -1 << '\0' << RuleMatch::Found << 5;
        QTest::newRow("state -1 block ends at a state number") << p << -1 << '0' << RuleMatch::MissingRule << -1;
        QTest::newRow("no line without a state number") << QByteArray("001,0,1,>,DUR") << 2 << '0'
                                                       << RuleMatch::StateNotFound << -1;
        QTest::newRow("empty program") << QByteArray() << 1 << '0' << RuleMatch::StateNotFound << -1;
    }
    void ruleSearch()
    {
        QFETCH(QByteArray, program);
        QFETCH(int, state);
        QFETCH(char, symbol);
        QFETCH(RuleMatch::Outcome, outcome);
        QFETCH(int, line);
        const machine::TextLines lines(program);
        const RuleMatch m = machine::RuleSearch(lines).find(state, symbol);
        QCOMPARE(m.outcome, outcome);
        // The line is checked for failures too: it must be -1 whenever no rule was found.
        QCOMPARE(m.line, line);
    }
};

QTEST_GUILESS_MAIN(TestProgramCheck)
#include "test_programcheck.moc"
