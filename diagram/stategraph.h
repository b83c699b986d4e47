#pragma once
// The state graph of a program: one node a state, one edge the rules that
// lead from one state to one target, taken from the machine's own rule
// search, so that it holds exactly the rules a run can take once it is in
// their state. Rules that no run can ever reach are counted by why they are
// left out; states that no rule leads to from state 1 are marked.

#include "machine/linesource.h"
#include "machine/ruleline.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace diagram {

// One rule a run can take.
struct GraphRule {
    int line = 0; // counted from 1
    char read = 0;
    char write = 0;
    machine::Move move = machine::Move::Stay;

    bool operator==(const GraphRule &) const = default;
};

// Where a rule leads.
struct Target {
    enum Kind { State, Halt, Error };
    Kind kind = State;
    qint32 state = 0;  // for State
    QByteArray field;  // for Error: positions 11-13, neither DUR nor a number

    bool operator==(const Target &) const = default;
};

struct Edge {
    qint32 from = 0;
    Target to;
    QList<GraphRule> rules; // by line
};

struct StateNode {
    qint32 state = 0;
    // False for a state that a rule leads to but that has no rule: a run
    // that gets there stops.
    bool hasRules = true;
    // False when no run gets here: no rule of state 1 or of a state it
    // reaches leads here.
    bool reachable = true;
};

struct StateGraph {
    // The states with rules in the order of their first line, then those
    // only led to, in the order of the first rule leading there. State 1,
    // where every run starts, is always one of them.
    QList<StateNode> states;
    // In the order of their first rule's line.
    QList<Edge> edges;
    bool halts = false; // some rule leads to DUR
    // The distinct next-state fields that are not numbers, in the order the
    // states and their rules are met.
    QList<QByteArray> errorFields;
    // Whether a run can get to DUR and to each of errorFields: some rule of
    // a reachable state leads there.
    bool haltReachable = false;
    QList<bool> errorReachable;

    // Rules left out, by why no run can use them.
    int belowSearchEnd = 0; // below the first line without a state number
    int secondBlock = 0;    // in a later block of lines of a state
    int hidden = 0;         // an earlier rule of the block reads the same symbol
    int searchEndLine = 0;  // that first line without a state number, counted from 1; 0 for none

    int ruleCount() const;
    int leftOut() const { return belowSearchEnd + secondBlock + hidden; }
    // Whether a run can get to state `state` (false for a state not in the
    // graph), and the states it cannot get to, in the order of `states`.
    bool reachable(qint32 state) const;
    QList<qint32> unreachable() const;
};

StateGraph buildStateGraph(const machine::LineSource &program);

} // namespace diagram
