#pragma once
// The state graph as Graphviz DOT text, in UTF-8.

#include "stategraph.h"

#include <QByteArray>
#include <QString>

namespace diagram {

// A symbol as the pictures show it: its character of the Turkish code page,
// a space as "␣", control characters in caret notation (^@ to ^_, ^?, and
// M-^@ to M-^_ for the code page's unused places), so that each symbol is
// visible and none can be mistaken for another.
QString symbolText(char symbol);

// The arrow and its mark for a move: ◀, ▶, or ● for a head that stays.
QString moveText(machine::Move move);

// "0 → 1, ▶": one rule as an edge label shows it.
QString ruleText(const GraphRule &rule);

// A DOT quoted string for a label: double quotes and backslashes escaped,
// so that Graphviz shows exactly `text` (its own escapes such as \N never
// take effect). Line breaks are given as `lineEnd` after each line.
QByteArray dotLabel(const QStringList &lines, const char *lineEnd = "\\n");

// What the picture says about the rules it leaves out, empty when none.
QStringList leftOutNote(const StateGraph &graph);

QByteArray dotText(const StateGraph &graph);

} // namespace diagram
