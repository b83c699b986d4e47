#pragma once
// The state graph as Graphviz DOT text, in UTF-8.

#include "stategraph.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace diagram {

// A symbol as the pictures show it: its character of the Turkish code page,
// a space as "␣", control characters in caret notation (^@ to ^_, ^?, and
// M-^@ to M-^_ for the code page's unused places), so that each symbol is
// visible and none can be mistaken for another.
QString symbolText(char symbol);

// The arrow and its mark for a move: ◀, ▶, or ● for a head that stays.
QString moveText(machine::Move move);

// "0 → 1, ▶": one rule as the full labels show it.
QString ruleText(const GraphRule &rule);

// Where a symbol stands in the order the labels list symbols in: the
// digits, the capital letters of the Turkish alphabet (A B C Ç D ... Z, 29
// of them), its small letters (a b c ç d ... z), then every other byte by
// its code. Symbols next to each other in this order form ranges (a–z).
int alphabetRank(char symbol);

// Symbols in the alphabet's order, runs of three or more neighbours as a
// range: "0, 1, a–z".
QString symbolSetText(QList<char> symbols);

// One line of an edge's label and the rules it stands for.
struct LabelLine {
    QString text;
    QList<int> lines; // the rules' lines, counted from 1
};

// The lines of an edge's label, as a textbook writes them: a rule that
// writes back what it reads shows only its move (a → ▶); rules with the same
// action share a line (a, b → x, ◀); rules that map three or more
// neighbours of the alphabet onto neighbours in step share a line too
// (a–z → A–Z, ▶). Lines in the alphabet's order of their first symbol.
// `full` gives one line a rule in the order of the lines, "read → write,
// move".
QList<LabelLine> ruleLabelLines(const QList<GraphRule> &rules, bool full);

// How often runs took each rule, by its line (counted from 1).
using RuleUse = QHash<int, quint64>;

struct DotOptions {
    bool fullLabels = false;
    // The direction of the ranks: left to right, or top to bottom.
    bool topToBottom = false;
    // When set, the edges are drawn by how often the runs took their rules:
    // the line's width and the count beside each label line; rules no run
    // took in light grey, as edges of their own.
    const RuleUse *use = nullptr;
    // Lines under the picture before the notes (a run's stop).
    QStringList caption;
};

// A DOT quoted string for a label: double quotes and backslashes escaped,
// so that Graphviz shows exactly `text` (its own escapes such as \N never
// take effect). Line breaks are given as `lineEnd` after each line.
QByteArray dotLabel(const QStringList &lines, const char *lineEnd = "\\n");

// What the picture says about the rules it leaves out and the states no
// run reaches, empty when there are none.
QStringList leftOutNote(const StateGraph &graph);

QByteArray dotText(const StateGraph &graph, const DotOptions &options = {});

// A count as the pictures write it, with its digits grouped (1,234,567; in
// Turkish 1.234.567).
QString groupedNumber(quint64 n);

} // namespace diagram
