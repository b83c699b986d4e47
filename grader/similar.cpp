#include "similar.h"

#include "machine/programcheck.h"
#include "machine/ruleline.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <map>

namespace grader {

MachineShape machineShape(const machine::LineSource &program)
{
    const machine::RuleSearch search(program);
    const int n = search.lineCount();
    MachineShape shape;
    std::map<qint32, int> number; // state -> its number in walk order
    std::deque<qint32> pending;
    auto numberOf = [&](qint32 state) {
        const auto [it, isNew] = number.try_emplace(state, int(number.size()) + 1);
        if (isNew)
            pending.push_back(state);
        return it->second;
    };
    numberOf(1);
    while (!pending.empty()) {
        const qint32 s = pending.front();
        pending.pop_front();
        const int from = number[s];
        // The rules of the block the search scans for this state, each kept
        // when the search for its symbol ends on it, by the symbol read.
        std::map<quint8, machine::DecodedRule> rules;
        for (int i = search.scanStart(s); i < n && search.state(i) == s; ++i) {
            const machine::DecodedRule rule = machine::decodeRule(program.line(i));
            const machine::RuleMatch match = search.find(s, rule.read);
            if (match.outcome == machine::RuleMatch::Found && match.line == i)
                rules.emplace(quint8(rule.read), rule);
        }
        // States are numbered as they are met, so the rules come in the
        // order of (state, symbol) already.
        for (const auto &[read, rule] : rules) {
            MachineShape::Rule r;
            r.state = from;
            r.read = read;
            r.begin = shape.actions.size();
            shape.actions += rule.write;
            shape.actions += rule.move == machine::Move::Left ? '<' : rule.move == machine::Move::Right ? '>' : '.';
            switch (rule.next) {
            case machine::Next::Go:
                shape.actions += QByteArray::number(numberOf(rule.nextState));
                break;
            case machine::Next::Halt:
                shape.actions += 'H';
                break;
            case machine::Next::NotANumber:
                shape.actions += 'E';
                shape.actions += QByteArrayView(rule.nextField.data(), qsizetype(rule.nextField.size()));
                break;
            }
            r.end = shape.actions.size();
            const qsizetype length = r.end - r.begin;
            r.code = quint64(std::min<qsizetype>(length, 8)) << 56;
            for (qsizetype k = 0; k < std::min<qsizetype>(length, 7); ++k)
                r.code |= quint64(quint8(shape.actions[r.begin + k])) << (8 * k);
            shape.rules.append(r);
        }
    }
    for (const MachineShape::Rule &r : std::as_const(shape.rules)) {
        shape.key += QByteArray::number(r.state) + ':' + QByteArray::number(r.read) + '=';
        shape.key += shape.action(r).toByteArray().toHex() + ';';
    }
    return shape;
}

int shapeDistance(const MachineShape &a, const MachineShape &b)
{
    auto before = [](const MachineShape::Rule &x, const MachineShape::Rule &y) {
        return x.state < y.state || (x.state == y.state && x.read < y.read);
    };
    int distance = 0;
    qsizetype i = 0;
    qsizetype j = 0;
    const qsizetype m = a.rules.size();
    const qsizetype n = b.rules.size();
    while (i < m || j < n) {
        if (j == n || (i < m && before(a.rules[i], b.rules[j]))) {
            ++distance;
            ++i;
        } else if (i == m || before(b.rules[j], a.rules[i])) {
            ++distance;
            ++j;
        } else {
            distance += a.sameAction(a.rules[i], b, b.rules[j]) ? 0 : 1;
            ++i;
            ++j;
        }
    }
    return distance;
}

Copies findCopies(const QList<Fingerprint> &programs)
{
    Copies copies;
    // Every program with a key, grouped by it, the groups in the order of
    // their first program; those of two or more go to `groups`.
    auto group = [&](auto keyOf, QList<QList<int>> &groups) {
        QHash<QByteArray, int> at;
        QList<QList<int>> all;
        for (int i = 0; i < programs.size(); ++i) {
            const QByteArray &key = keyOf(programs[i]);
            if (key.isEmpty())
                continue;
            const auto it = at.constFind(key);
            if (it == at.constEnd()) {
                at.insert(key, int(all.size()));
                all.append(QList<int>{i});
            } else {
                all[*it].append(i);
            }
        }
        for (const QList<int> &g : std::as_const(all)) {
            if (g.size() > 1)
                groups.append(g);
        }
        return all;
    };
    const QList<QList<int>> machines =
        group([](const Fingerprint &f) -> const QByteArray & { return f.shape.key; }, copies.sameMachine);
    group([](const Fingerprint &f) -> const QByteArray & { return f.digest; }, copies.sameBytes);

    // The near pairs among the distinct machines: one program stands for
    // each group of the same machine, the first.
    QList<int> distinct;
    for (const QList<int> &g : machines) {
        if (int(programs[g.first()].shape.rules.size()) >= NearFrom)
            distinct.append(g.first());
    }
    for (qsizetype x = 0; x < distinct.size(); ++x) {
        for (qsizetype y = x + 1; y < distinct.size(); ++y) {
            const MachineShape &a = programs[distinct[x]].shape;
            const MachineShape &b = programs[distinct[y]].shape;
            // Sizes alone may already tell that more rules differ.
            if (std::abs(int(a.rules.size()) - int(b.rules.size())) > NearRules)
                continue;
            const int d = shapeDistance(a, b);
            if (d > 0 && d <= NearRules)
                copies.near.append({distinct[x], distinct[y], d});
        }
    }
    return copies;
}

} // namespace grader
