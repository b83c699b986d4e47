#include "dot.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace diagram {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("diagram", text);
}

QString count(int n, const char *one, const char *many)
{
    return n == 1 ? tr(one) : tr(many).arg(n);
}

// The colours of what no run reaches and of rules no run took.
constexpr const char *kUnreachable = "#8c8c8c";
constexpr const char *kUntakenLine = "#c8c8c8";
constexpr const char *kUntakenText = "#a0a0a0";

QByteArray targetId(const StateGraph &g, const Target &t)
{
    switch (t.kind) {
    case Target::State:
        return "\"s" + QByteArray::number(t.state) + '"';
    case Target::Halt:
        return "halt";
    case Target::Error:
        return "\"e" + QByteArray::number(g.errorFields.indexOf(t.field) + 1) + '"';
    }
    return {};
}

// The field of a next state that is not a number, as the error node shows it.
QString fieldText(const QByteArray &field)
{
    QString text;
    for (const char c : field)
        text += c == ' ' ? QStringLiteral("␣") : symbolText(c);
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The ranks of every byte: the digits from 0, the Turkish capitals from
// 20, the small letters from 60, the rest from 100 by code, so that only
// neighbours within one group differ by one.
const std::array<int, 256> &ranks()
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> r{};
        for (int c = 0; c < 256; ++c)
            r[size_t(c)] = 100 + c;
        for (int d = 0; d < 10; ++d)
            r[size_t('0' + d)] = d;
        const QByteArray capitals = platform::toCodePage(QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ"));
        const QByteArray smalls = platform::toCodePage(QStringLiteral("abcçdefgğhıijklmnoöprsştuüvyz"));
        for (qsizetype i = 0; i < capitals.size(); ++i)
            r[quint8(capitals[i])] = 20 + int(i);
        for (qsizetype i = 0; i < smalls.size(); ++i)
            r[quint8(smalls[i])] = 60 + int(i);
        return r;
    }();
    return table;
}

bool neighbours(char a, char b)
{
    return alphabetRank(b) == alphabetRank(a) + 1;
}

void sortByRank(QList<char> &symbols)
{
    std::sort(symbols.begin(), symbols.end(), [](char a, char b) { return alphabetRank(a) < alphabetRank(b); });
}

// A count's weight on the picture: the width of the line, from 1 for a
// single transition to 5 for the most taken edge, on a logarithmic scale so
// that a loop taken a million times leaves the rest visible.
double penWidth(quint64 taken, quint64 most)
{
    if (most <= 1)
        return 1.5;
    return 1.0 + 4.0 * std::log1p(double(taken)) / std::log1p(double(most));
}

// Graphviz draws an arrowhead wider with the line: a smaller one keeps the
// heads of the widest lines about the size of the others.
double arrowSize(double width)
{
    return std::min(1.0, 1.6 / std::sqrt(width + 1.0));
}

} // namespace

QString symbolText(char symbol)
{
    const quint8 b = quint8(symbol);
    if (b == ' ')
        return QStringLiteral("␣");
    if (b < 0x20)
        return QLatin1Char('^') + QChar(char16_t(b + 0x40));
    if (b == 0x7f)
        return QStringLiteral("^?");
    const QString c = platform::fromCodePage(&symbol, 1);
    const char16_t u = c.isEmpty() ? 0 : c[0].unicode();
    if (u >= 0x80 && u < 0xa0)
        return QStringLiteral("M-^") + QChar(char16_t(u - 0x80 + 0x40));
    return c;
}

QString moveText(machine::Move move)
{
    switch (move) {
    case machine::Move::Left:
        return QStringLiteral("◀");
    case machine::Move::Right:
        return QStringLiteral("▶");
    case machine::Move::Stay:
        break;
    }
    return QStringLiteral("●");
}

QString ruleText(const GraphRule &rule)
{
    return symbolText(rule.read) + QStringLiteral(" → ") + symbolText(rule.write) + QStringLiteral(", ")
        + moveText(rule.move);
}

int alphabetRank(char symbol)
{
    return ranks()[quint8(symbol)];
}

QString symbolSetText(QList<char> symbols)
{
    sortByRank(symbols);
    QStringList parts;
    for (qsizetype i = 0; i < symbols.size();) {
        qsizetype e = i + 1;
        while (e < symbols.size() && neighbours(symbols[e - 1], symbols[e]))
            ++e;
        if (e - i >= 3) {
            parts << symbolText(symbols[i]) + QStringLiteral("–") + symbolText(symbols[e - 1]);
        } else {
            for (qsizetype k = i; k < e; ++k)
                parts << symbolText(symbols[k]);
        }
        i = e;
    }
    return parts.join(QStringLiteral(", "));
}

// Long, as it is one pass over a state's rules to one target: the rules are
// grouped by their action, the groups ordered by the alphabet, and each
// group's symbols written as ranges, which all share the same lists.
QList<LabelLine> ruleLabelLines(const QList<GraphRule> &rules, bool full)
{
    QList<LabelLine> out;
    if (full) {
        for (const GraphRule &r : rules)
            out.append({ruleText(r), {r.line}});
        return out;
    }
    // Each line with the rank of its first symbol, for the order.
    QList<std::pair<int, LabelLine>> ranked;
    auto lineOf = [](const QList<GraphRule> &group) {
        QList<int> lines;
        for (const GraphRule &r : group)
            lines << r.line;
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    auto firstRank = [](const QList<GraphRule> &group) {
        int rank = 1 << 30;
        for (const GraphRule &r : group)
            rank = std::min(rank, alphabetRank(r.read));
        return rank;
    };

    // The rules that write back what they read, by move; those that write
    // another symbol, by that symbol and the move.
    std::map<int, QList<GraphRule>> keeping;
    std::map<std::pair<int, int>, QList<GraphRule>> writing;
    for (const GraphRule &r : rules) {
        if (r.write == r.read)
            keeping[int(r.move)].append(r);
        else
            writing[{alphabetRank(r.write), int(r.move)}].append(r);
    }
    for (const auto &[move, group] : keeping) {
        QList<char> reads;
        for (const GraphRule &r : group)
            reads << r.read;
        ranked.append({firstRank(group),
                       {symbolSetText(reads) + QStringLiteral(" → ") + moveText(machine::Move(move)), lineOf(group)}});
    }
    // Rules alone with their action, by move: neighbours that map onto
    // neighbours in step make one line.
    std::map<int, QList<GraphRule>> alone;
    for (const auto &[action, group] : writing) {
        if (group.size() == 1) {
            alone[action.second].append(group.first());
            continue;
        }
        QList<char> reads;
        for (const GraphRule &r : group)
            reads << r.read;
        ranked.append({firstRank(group),
                       {symbolSetText(reads) + QStringLiteral(" → ") + symbolText(group.first().write)
                            + QStringLiteral(", ") + moveText(group.first().move),
                        lineOf(group)}});
    }
    for (auto &[move, group] : alone) {
        std::sort(group.begin(), group.end(),
                  [](const GraphRule &a, const GraphRule &b) { return alphabetRank(a.read) < alphabetRank(b.read); });
        for (qsizetype i = 0; i < group.size();) {
            qsizetype e = i + 1;
            while (e < group.size() && neighbours(group[e - 1].read, group[e].read)
                   && neighbours(group[e - 1].write, group[e].write))
                ++e;
            if (e - i >= 3) {
                const QList<GraphRule> run = group.mid(i, e - i);
                ranked.append({firstRank(run),
                               {symbolText(group[i].read) + QStringLiteral("–") + symbolText(group[e - 1].read)
                                    + QStringLiteral(" → ") + symbolText(group[i].write) + QStringLiteral("–")
                                    + symbolText(group[e - 1].write) + QStringLiteral(", ")
                                    + moveText(machine::Move(move)),
                                lineOf(run)}});
            } else {
                for (qsizetype k = i; k < e; ++k)
                    ranked.append({alphabetRank(group[k].read), {ruleText(group[k]), {group[k].line}}});
            }
            i = e;
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[rank, line] : ranked)
        out.append(std::move(line));
    return out;
}

QByteArray dotLabel(const QStringList &lines, const char *lineEnd)
{
    QByteArray out = "\"";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (const char c : lines[i].toUtf8()) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        if (lines.size() > 1)
            out += lineEnd;
    }
    out += '"';
    return out;
}

QString groupedNumber(quint64 n)
{
    //: The locale whose digit grouping the pictures' numbers take.
    const QLocale locale(tr("en_US"));
    QLocale grouped = locale;
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return grouped.toString(n);
}

QStringList leftOutNote(const StateGraph &g)
{
    QStringList lines;
    const QList<qint32> unreachable = g.unreachable();
    if (!unreachable.isEmpty()) {
        QStringList names;
        for (const qint32 s : unreachable)
            names << QString::number(s);
        lines << (unreachable.size() == 1 ? tr("No run reaches state %1: it is drawn grey and dashed, apart")
                                                .arg(names.first())
                                          : tr("No run reaches %1 states: %2; they are drawn grey and dashed, apart")
                                                .arg(unreachable.size())
                                                .arg(names.join(QStringLiteral(", "))));
    }
    if (g.leftOut() == 0)
        return lines;
    lines << count(g.leftOut(), "Left out, since no run can use it: 1 rule", "Left out, since no run can use them: %1 rules");
    if (g.belowSearchEnd)
        lines << (g.belowSearchEnd == 1 ? tr("1 below line %1, the first line without a state number").arg(g.searchEndLine)
                                        : tr("%1 below line %2, the first line without a state number")
                                              .arg(g.belowSearchEnd)
                                              .arg(g.searchEndLine));
    if (g.secondBlock)
        lines << count(g.secondBlock, "1 in a second block of lines of its state",
                       "%1 in a second block of lines of their state");
    if (g.hidden)
        lines << count(g.hidden, "1 hidden by an earlier rule of its state that reads the same symbol",
                       "%1 hidden by an earlier rule of their state that reads the same symbol");
    return lines;
}

// Long, as it writes the DOT file from top to bottom in the order Graphviz
// reads it (graph settings, the states reached, those no run reaches, the
// edges, the note), each part with the options it shares with the others.
QByteArray dotText(const StateGraph &g, const DotOptions &o)
{
    // The nodes a run can get to; those it cannot get to form a part of
    // their own, declared first so that dot places it below the rest (to
    // its right from top to bottom). Where a rule of such a state leads to
    // a state a run does reach, it points at a dotted copy of that state in
    // its own part, so that no edge ties the two parts together.
    QByteArray reached;
    QByteArray apart;
    QByteArray ghosts;
    const QByteArray grey = QByteArray(", color=\"") + kUnreachable + "\", fontcolor=\"" + kUnreachable + '"';
    for (const StateNode &s : g.states) {
        const QByteArray id = "\"s" + QByteArray::number(s.state) + '"';
        const QByteArray label = "label=\"" + QByteArray::number(s.state) + '"';
        if (!s.reachable)
            apart += "  " + id + " [" + label + grey + ", style=dashed];\n";
        else if (!s.hasRules)
            reached += "  " + id + " [" + label + ", style=dashed, tooltip=" + dotLabel({tr("no rules: a run stops here")})
                + "];\n";
        else
            reached += "  " + id + " [" + label + "];\n";
    }
    if (g.halts && g.haltReachable)
        reached += "  halt [shape=doublecircle, label=\"DUR\"];\n";
    else if (g.halts)
        apart += "  halt [shape=doublecircle, label=\"DUR\"" + grey + ", style=dashed];\n";
    auto errorLabel = [&](qsizetype i) {
        return dotLabel({fieldText(g.errorFields[i]), tr("not a state number")});
    };
    for (qsizetype i = 0; i < g.errorFields.size(); ++i) {
        const QByteArray id = "\"e" + QByteArray::number(i + 1) + '"';
        if (g.errorReachable[i])
            reached += "  " + id + " [shape=box, style=filled, color=\"#b00000\", fillcolor=\"#ffe4e4\", fontsize=12, label="
                + errorLabel(i) + "];\n";
        else
            apart += "  " + id + " [shape=box, fontsize=12, label=" + errorLabel(i) + grey + ", style=dashed];\n";
    }

    // The copies of reachable targets that rules of unreachable states
    // lead to, one a target.
    QList<QByteArray> copied;
    auto copyOf = [&](const Target &t) -> QByteArray {
        const QByteArray id = targetId(g, t);
        const QByteArray copy = id.startsWith('"') ? "\"c" + id.mid(1) : "c" + id;
        if (copied.contains(copy))
            return copy;
        copied << copy;
        QByteArray attributes;
        switch (t.kind) {
        case Target::State:
            attributes = "label=\"" + QByteArray::number(t.state) + '"';
            break;
        case Target::Halt:
            attributes = "shape=doublecircle, label=\"DUR\"";
            break;
        case Target::Error:
            attributes = "shape=box, fontsize=12, label=" + errorLabel(g.errorFields.indexOf(t.field));
            break;
        }
        ghosts += "  " + copy + " [" + attributes + grey + ", style=dotted, tooltip="
            + dotLabel({tr("drawn again: a state a run reaches")}) + "];\n";
        return copy;
    };
    auto targetReached = [&](const Target &t) {
        switch (t.kind) {
        case Target::State:
            return g.reachable(t.state);
        case Target::Halt:
            return g.haltReachable;
        case Target::Error:
            return bool(g.errorReachable[g.errorFields.indexOf(t.field)]);
        }
        return false;
    };

    // The edges; with a run's counts, the taken rules of an edge and those
    // never taken are drawn as two edges.
    quint64 most = 0;
    if (o.use) {
        for (const Edge &e : g.edges) {
            quint64 sum = 0;
            for (const GraphRule &r : e.rules)
                sum += o.use->value(r.line);
            most = std::max(most, sum);
        }
    }
    QByteArray edges;
    for (const Edge &e : g.edges) {
        const bool reachable = g.reachable(e.from);
        const QByteArray from = "\"s" + QByteArray::number(e.from) + '"';
        const QByteArray to = reachable || !targetReached(e.to) ? targetId(g, e.to) : copyOf(e.to);
        const QByteArray errorColour = e.to.kind == Target::Error ? ", color=\"#b00000\"" : "";
        if (!reachable) {
            QStringList lines;
            for (const LabelLine &l : ruleLabelLines(e.rules, o.fullLabels))
                lines << l.text;
            edges += "  " + from + " -> " + to + " [label=" + dotLabel(lines, "\\l") + grey + ", style=dashed];\n";
            continue;
        }
        if (!o.use) {
            QStringList lines;
            for (const LabelLine &l : ruleLabelLines(e.rules, o.fullLabels))
                lines << l.text;
            edges += "  " + from + " -> " + to + " [label=" + dotLabel(lines, "\\l") + errorColour + "];\n";
            continue;
        }
        QList<GraphRule> taken;
        QList<GraphRule> untaken;
        for (const GraphRule &r : e.rules)
            (o.use->value(r.line) > 0 ? taken : untaken).append(r);
        if (!taken.isEmpty()) {
            QStringList lines;
            quint64 sum = 0;
            for (const LabelLine &l : ruleLabelLines(taken, o.fullLabels)) {
                quint64 n = 0;
                for (const int line : l.lines)
                    n += o.use->value(line);
                sum += n;
                lines << l.text + QStringLiteral("  ×") + groupedNumber(n);
            }
            edges += "  " + from + " -> " + to + " [label=" + dotLabel(lines, "\\l") + errorColour
                + ", penwidth=" + QByteArray::number(penWidth(sum, most), 'f', 2)
                + ", arrowsize=" + QByteArray::number(arrowSize(penWidth(sum, most)), 'f', 2) + "];\n";
        }
        if (!untaken.isEmpty()) {
            QStringList lines;
            for (const LabelLine &l : ruleLabelLines(untaken, o.fullLabels))
                lines << l.text;
            edges += "  " + from + " -> " + to + " [label=" + dotLabel(lines, "\\l") + ", color=\"" + kUntakenLine
                + "\", fontcolor=\"" + kUntakenText + "\"];\n";
        }
    }

    QByteArray out;
    out += "digraph varnok {\n";
    // Room between the states of a rank and between the ranks, so that the
    // labels of neighbouring edges and of self-loops keep clear of each
    // other; a large graph gets less, to stay within a picture's size.
    const bool small = g.states.size() <= 24;
    out += QByteArray("  graph [rankdir=") + (o.topToBottom ? "TB" : "LR") + ", nodesep="
        + (small ? "0.5" : "0.4") + ", ranksep=" + (small ? "0.8" : "0.5")
        + ", charset=\"UTF-8\", fontname=\"DejaVu Sans\", fontsize=11";
    const QStringList note = o.caption + leftOutNote(g);
    if (!note.isEmpty())
        out += ", labelloc=b, labeljust=l, label=" + dotLabel(note, "\\l");
    out += "];\n";
    out += "  node [shape=circle, fontname=\"DejaVu Sans\", fontsize=14];\n";
    // Labels are joined to their edges by a line where the layout leaves
    // them apart (the picture decides that, edge by edge).
    out += "  edge [fontname=\"DejaVu Sans\", fontsize=12, decorate=false];\n";
    // The part no run reaches is an invisible cluster, so that dot keeps it
    // in one block beside the rest instead of filling the ranks of both
    // parts in turn.
    QByteArray start = "  start [shape=point, width=0.12, label=\"\"];\n" + reached;
    QByteArray cluster;
    if (!apart.isEmpty() || !ghosts.isEmpty()) {
        auto invisibleCluster = [](const char *name, const QByteArray &nodes) {
            QByteArray indented = nodes;
            indented.replace("\n  ", "\n    ");
            return QByteArray("  subgraph ") + name + " {\n    graph [style=invis];\n  " + indented + "  }\n";
        };
        // Both parts are clusters, so that their boxes do not overlap: the
        // part no run reaches lies wholly below (or right of) the rest.
        cluster = invisibleCluster("cluster_apart", apart + ghosts);
        start = invisibleCluster("cluster_reached", start);
    }
    if (!o.topToBottom)
        out += cluster;
    out += start;
    if (o.topToBottom)
        out += cluster;
    out += "  start -> \"s1\";\n";
    out += edges;
    out += "}\n";
    return out;
}

} // namespace diagram
