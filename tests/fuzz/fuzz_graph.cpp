// Any program file gives a state graph whose DOT text Graphviz reads, with
// one node a state, DUR and each bad next state (and a copy of each that a
// rule of a state no run reaches leads to), one edge each group of rules and
// the start arrow; every rule of the program is either drawn or
// counted as left out, and what is left out is what the check reports.
//
// Input: the bytes of a program file.

#include "diagram/dot.h"
#include "diagram/render.h"
#include "diagram/stategraph.h"

#include "machine/linesource.h"
#include "machine/programcheck.h"

#include <QSet>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool fact)
{
    if (!fact)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    machine::TextLines program;
    program.setLines(machine::splitProgramLines(bytes));
    const diagram::StateGraph g = diagram::buildStateGraph(program);
    const QByteArray dot = diagram::dotText(g);

    int nodes = 0;
    int edges = 0;
    check(diagram::parseDot(dot, &nodes, &edges));
    // Rules of states no run reaches that lead to what a run does reach
    // point at a copy of their target, one a target.
    QSet<QByteArray> copies;
    for (const diagram::Edge &e : g.edges) {
        if (g.reachable(e.from))
            continue;
        if (e.to.kind == diagram::Target::State && g.reachable(e.to.state))
            copies.insert("s" + QByteArray::number(e.to.state));
        else if (e.to.kind == diagram::Target::Halt && g.haltReachable)
            copies.insert("DUR");
        else if (e.to.kind == diagram::Target::Error && g.errorReachable[g.errorFields.indexOf(e.to.field)])
            copies.insert("e" + e.to.field);
    }
    check(nodes == int(g.states.size() + (g.halts ? 1 : 0) + g.errorFields.size() + 1 + copies.size()));
    // What a reachable state's rule leads to is reachable; state 1 always is.
    check(g.reachable(1));
    for (const diagram::Edge &e : g.edges) {
        if (g.reachable(e.from) && e.to.kind == diagram::Target::State)
            check(g.reachable(e.to.state));
    }
    check(edges == int(g.edges.size() + 1));
    check(QString::fromUtf8(dot).toUtf8() == dot);

    int below = 0;
    int second = 0;
    int hidden = 0;
    for (const machine::Finding &f : machine::checkProgram(program)) {
        below += f.problem == machine::Problem::BelowSearchEnd;
        second += f.problem == machine::Problem::SecondBlock;
        hidden += f.problem == machine::Problem::NeverFires;
    }
    check(g.belowSearchEnd == below && g.secondBlock == second);
    // State -1 can use, and hide, lines that the check takes for text.
    const machine::RuleSearch search(program);
    int rules = 0;
    for (int i = 0; i < program.lineCount(); ++i)
        rules += search.state(i) != -1;
    bool minusOne = false;
    for (const diagram::StateNode &s : g.states)
        minusOne = minusOne || (s.state == -1 && s.hasRules);
    if (!minusOne) {
        check(g.hidden == hidden);
        check(g.ruleCount() + g.leftOut() == rules);
    }
    return 0;
}
