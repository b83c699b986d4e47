#include "stategraph.h"

#include "machine/programcheck.h"
#include "machine/ruleline.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>

namespace diagram {

bool StateGraph::reachable(qint32 state) const
{
    for (const StateNode &s : states) {
        if (s.state == state)
            return s.reachable;
    }
    return false;
}

QList<qint32> StateGraph::unreachable() const
{
    QList<qint32> out;
    for (const StateNode &s : states) {
        if (!s.reachable)
            out.append(s.state);
    }
    return out;
}

int StateGraph::ruleCount() const
{
    int n = 0;
    for (const Edge &e : edges)
        n += int(e.rules.size());
    return n;
}

namespace {

// The states with rules, in the order of their first line (every line above
// the search's end belongs to one), and how many rule lines stand below
// the search's end.
QList<qint32> statesInLineOrder(const machine::RuleSearch &search, StateGraph &g)
{
    const int n = search.lineCount();
    const int end = search.searchEnd();
    QList<qint32> order;
    QSet<qint32> known;
    for (int i = 0; i < end; ++i) {
        const qint32 s = search.state(i);
        if (!known.contains(s)) {
            known.insert(s);
            order.append(s);
        }
    }
    for (int i = end + 1; i < n; ++i) {
        if (search.state(i) != -1)
            ++g.belowSearchEnd;
    }
    return order;
}

// Where a rule goes; a halt and a next state that is no number are noted
// in the graph.
Target targetOf(const machine::DecodedRule &rule, StateGraph &g)
{
    Target to;
    switch (rule.next) {
    case machine::Next::Go:
        to.kind = Target::State;
        to.state = rule.nextState;
        break;
    case machine::Next::Halt:
        to.kind = Target::Halt;
        g.halts = true;
        break;
    case machine::Next::NotANumber:
        to.kind = Target::Error;
        to.field = QByteArray(rule.nextField.data(), qsizetype(rule.nextField.size()));
        if (!g.errorFields.contains(to.field))
            g.errorFields.append(to.field);
        break;
    }
    return to;
}

// The states as nodes, each marked by whether a run from state 1 reaches
// it, and whether a reachable rule halts or ends on each bad next state.
void markReachable(StateGraph &g, const machine::LineSource &program, const QList<qint32> &order,
                   QList<StateNode> ledTo, const QList<Edge> &edges)
{
    const QSet<qint32> reached = machine::reachableStates(program);
    for (const qint32 s : order)
        g.states.append({s, true, reached.contains(s)});
    for (StateNode &s : ledTo)
        s.reachable = reached.contains(s.state);
    g.states.append(ledTo);
    g.errorReachable.fill(false, g.errorFields.size());
    for (const Edge &e : edges) {
        if (!reached.contains(e.from))
            continue;
        if (e.to.kind == Target::Halt)
            g.haltReachable = true;
        else if (e.to.kind == Target::Error)
            g.errorReachable[g.errorFields.indexOf(e.to.field)] = true;
    }
}

} // namespace

// Long, as the walk over the states' blocks keeps its list of states to
// visit, the states met and the edges found together; split, each piece
// would have to pass all of them on.
StateGraph buildStateGraph(const machine::LineSource &program)
{
    const machine::RuleSearch search(program);
    const int n = search.lineCount();
    const int end = search.searchEnd();

    StateGraph g;
    g.searchEndLine = end < n ? end + 1 : 0;
    QList<qint32> order = statesInLineOrder(search, g);
    QSet<qint32> known(order.cbegin(), order.cend());

    // The rules of a state: its block from where the search starts, each
    // line kept only when the search for its symbol ends on it.
    QList<qint32> pending = order;
    QList<Edge> edges;
    std::map<std::tuple<qint32, int, qint32, QByteArray>, qsizetype> edgeOf;
    QList<StateNode> ledTo;
    auto addState = [&](qint32 s) {
        if (known.contains(s))
            return;
        known.insert(s);
        // Only -1 can find rules outside the lines above the search's end:
        // it scans the lines without a state number from there on.
        const int start = search.scanStart(s);
        if (s == -1 && start < n && search.state(start) == -1) {
            pending.append(s);
            order.append(s);
        } else {
            ledTo.append({s, false});
        }
    };
    addState(1);

    // The end of the block the search scans, by state.
    std::map<qint32, int> blockEnd;
    for (qsizetype k = 0; k < pending.size(); ++k) {
        const qint32 s = pending[k];
        int i = search.scanStart(s);
        for (; i < n && search.state(i) == s; ++i) {
            const machine::DecodedRule rule = machine::decodeRule(program.line(i));
            const machine::RuleMatch match = search.find(s, rule.read);
            if (match.outcome != machine::RuleMatch::Found || match.line != i) {
                ++g.hidden;
                continue;
            }
            const Target to = targetOf(rule, g);
            if (to.kind == Target::State)
                addState(to.state);
            const GraphRule r{i + 1, rule.read, rule.write, rule.move};
            const auto [it, isNew] = edgeOf.try_emplace(std::make_tuple(s, int(to.kind), to.state, to.field), edges.size());
            if (isNew)
                edges.append(Edge{s, to, {r}});
            else
                edges[it->second].rules.append(r);
        }
        blockEnd[s] = i;
    }

    // Lines above the search's end outside the block the search scans.
    for (int i = 0; i < end; ++i) {
        const qint32 s = search.state(i);
        if (i < search.scanStart(s) || i >= blockEnd[s])
            ++g.secondBlock;
    }

    markReachable(g, program, order, ledTo, edges);
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge &a, const Edge &b) { return a.rules.first().line < b.rules.first().line; });
    g.edges = std::move(edges);
    return g;
}

} // namespace diagram
