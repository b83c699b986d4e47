#include "dot.h"

#include "platform/codepage.h"

#include <QCoreApplication>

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

QByteArray nodeId(const StateNode &s)
{
    return "\"s" + QByteArray::number(s.state) + '"';
}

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

QStringList leftOutNote(const StateGraph &g)
{
    if (g.leftOut() == 0)
        return {};
    QStringList lines;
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

QByteArray dotText(const StateGraph &g)
{
    QByteArray out;
    out += "digraph varnok {\n";
    out += "  graph [rankdir=LR, charset=\"UTF-8\", fontname=\"DejaVu Sans\", fontsize=11";
    const QStringList note = leftOutNote(g);
    if (!note.isEmpty())
        out += ", labelloc=b, labeljust=l, label=" + dotLabel(note, "\\l");
    out += "];\n";
    out += "  node [shape=circle, fontname=\"DejaVu Sans\", fontsize=14];\n";
    out += "  edge [fontname=\"DejaVu Sans\", fontsize=12];\n";
    out += "  start [shape=point, width=0.12, label=\"\"];\n";
    for (const StateNode &s : g.states) {
        out += "  " + nodeId(s) + " [label=\"" + QByteArray::number(s.state) + '"';
        if (!s.hasRules)
            out += ", style=dashed, tooltip=" + dotLabel({tr("no rules: a run stops here")});
        out += "];\n";
    }
    if (g.halts)
        out += "  halt [shape=doublecircle, label=\"DUR\"];\n";
    for (qsizetype i = 0; i < g.errorFields.size(); ++i) {
        out += "  \"e" + QByteArray::number(i + 1) + "\" [shape=box, style=filled, color=\"#b00000\", "
               "fillcolor=\"#ffe4e4\", fontsize=12, label="
            + dotLabel({fieldText(g.errorFields[i]), tr("not a state number")}) + "];\n";
    }
    out += "  start -> \"s1\";\n";
    for (const Edge &e : g.edges) {
        QStringList lines;
        for (const GraphRule &r : e.rules)
            lines << ruleText(r);
        out += "  \"s" + QByteArray::number(e.from) + "\" -> " + targetId(g, e.to) + " [label=" + dotLabel(lines, "\\l");
        if (e.to.kind == Target::Error)
            out += ", color=\"#b00000\"";
        out += "];\n";
    }
    out += "}\n";
    return out;
}

} // namespace diagram
