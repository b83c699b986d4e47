#pragma once
// Reading a program as the rule search of a step reads it, one line at a
// time: which rule a state and a symbol lead to, and which lines no run can
// ever use. The headless runner's trace names the rule of every transition
// with RuleSearch; its check reports what checkProgram finds.
//
// This is a plain line-by-line reading, independent of the machine's own
// index of the program, so that the two can be held against each other.

#include "linesource.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QtGlobal>
#include <unordered_map>
#include <vector>

namespace machine {

// Where the rule search for a state and the symbol under the head ends.
struct RuleMatch {
    enum Outcome {
        Found,         // `line` is the rule the transition takes
        StateNotFound, // "belirtilen durum bulunamadı!"
        MissingRule,   // "N. durum için koşul eksik!"
    };
    Outcome outcome = StateNotFound;
    int line = -1; // 0-based, for Found
};

class RuleSearch {
public:
    explicit RuleSearch(const LineSource &program);

    // The search of a step: from the first line to the first whose state
    // is `state` or which has no state number, then down that block of
    // consecutive lines of the state to the first that reads `symbol`.
    RuleMatch find(qint32 state, char symbol) const;
    // The line where that search starts looking at rules: the state's first
    // line above searchEnd(), or searchEnd() itself for any other state (a
    // state other than -1 then finds no rule there). lineCount() when the
    // search runs past the last line.
    int scanStart(qint32 state) const;

    int lineCount() const { return int(m_states.size()); }
    // The state number of line `index` (LineState), -1 for none.
    qint32 state(int index) const { return m_states[size_t(index)]; }
    // The first line without a state number (0-based), or lineCount() when
    // every line has one. The search for any state ends there at the latest.
    int searchEnd() const { return m_searchEnd; }
    // Whether the search finds any rule lines of `state` (above the end).
    bool hasRules(qint32 state) const { return m_firstLine.count(state) != 0; }

private:
    const LineSource &m_program;
    std::vector<qint32> m_states;
    int m_searchEnd = 0;
    // Each state's first line above the search's end.
    std::unordered_map<qint32, int> m_firstLine;
};

// What a student gets wrong in a program, line by line.
enum class Problem {
    // The first line without a state number, where the search for every
    // state ends, with rule lines below it. `text`: positions 1-3.
    SearchEnds,
    // A line with a state number below SearchEnds's line; `otherLine` is
    // that line.
    BelowSearchEnd,
    // A line shaped like a rule (the same separator at positions 4, 6 and
    // 8) whose positions 1-3 begin like a number but are not one (1,0 or
    // 01 ), so it is no rule. `text`: positions 1-3.
    StateNotNumber,
    // A line shaped like a rule whose positions 1-3 read -1, which the
    // search cannot tell from a line without a state number. `text`:
    // positions 1-3.
    StateMinusOne,
    // A line of a state whose first block lies above (`otherLine`); the
    // search only ever finds the first block. `state`.
    SecondBlock,
    // A rule whose state and read symbol an earlier line of the same block
    // (`otherLine`) already has: it can never fire. `state`, `text`: the
    // symbol.
    NeverFires,
    // Positions 11-13 are neither DUR nor a number; a transition by this
    // rule ends in an error. `text`: the field, empty when missing.
    NextNotNumber,
    // The move at position 9 is neither < nor >: the head stays. `text`:
    // the character, empty when the line is shorter than 9 characters.
    MoveStays,
    // Bytes that read as a UTF-8 character rather than characters of the
    // Turkish code page. `position`: the first byte's (1-based), `text`:
    // the bytes of the first such character on the line.
    LooksLikeUtf8,
    // A rule written with its fields separated as intended (001, 0, 1, >,
    // 002) that the fixed columns read otherwise, because blanks around the
    // separators shift the fields. Replaces the line's other findings but
    // SearchEnds, BelowSearchEnd and LooksLikeUtf8.
    SpacedFields,
    // The same, because the state is written with fewer or more than three
    // characters (01,0,1,>,DUR). `position`: the characters written.
    StateWidth,
    // The same, because the next state is written with more than three
    // characters (001,0,1,>,0002): only positions 11-13 are read. `position`:
    // the characters written, `state`: the state positions 11-13 name.
    NextStateWidth,
    // A rule a run can take whose next state has no rules anywhere the
    // search finds them;
    // a run that takes it stops with "belirtilen durum bulunamadı!".
    // `state`: the next state.
    NextStateMissing,
    // No rule for state 1, where every run starts (on line 1). A run stops
    // at once.
    NoStartState,
    // A state with rules that no run reaches from state 1: no rule of state
    // 1 or of a state it leads to leads here (on the state's first line).
    // `state`; `otherLine`: the first rule of another state that does lead
    // here (above or below), from a state no run reaches either, 0 when no
    // rule of another state leads here.
    Unreachable,
};

// An error is something a run stops on or a rule no run can ever use; a
// note is legal but often a mistake (a move that stays, bytes that look
// like UTF-8).
enum class Severity { Error, Note };
Severity severityOf(Problem problem);

struct Finding {
    int line = 0; // 1-based, as editors count
    Problem problem = Problem::SearchEnds;
    int otherLine = 0; // 1-based, where the problem names a second line
    qint32 state = 0;
    QByteArray text; // bytes of the Turkish code page, see Problem
    int position = 0;

    bool operator==(const Finding &) const = default;
};

// Every finding, by line and, within a line, in the order of Problem.
QList<Finding> checkProgram(const LineSource &program);

// The states a run can reach: state 1, and every state a rule that the
// search finds for a reachable state leads to (state 1 even when it has no
// rules).
QSet<qint32> reachableStates(const LineSource &program);

} // namespace machine
