/*
 * Drives a run step by step and checks each step against its own reading of the rules. traceRun
 * notes the machine's state, looks the rule up itself, lets the run take one step and compares the
 * outcome with what the rule calls for, then reports the transition. The stops list has to be the
 * host's own, not a copy, because the reasons of a step are found by how far the list grew during
 * it.
 */
#include "trace.h"

#include "machine/programcheck.h"
#include "machine/ruleline.h"

#include "platform/conversions.h"
#include "platform/errors.h"

#include <exception>

namespace runner {

TraceMismatch::TraceMismatch(quint64 step, const char *fact)
    : std::runtime_error(fact)
    , step(step)
{
}

void traceRun(machine::Machine &m, machine::RunToEnd &run, const machine::LineSource &program,
              machine::TapeEnds ends, std::optional<quint64> limit, const QStringList &stops,
              const std::function<void(const Transition &)> &report)
{
    const machine::RuleSearch search(program);
    while (m.isRunning()) {
        const quint64 before = m.transitions();
        const qint32 state = m.curState();
        const qint32 position = m.headPos();
        const char read = m.tape()[size_t(position)];
        const qsizetype stopsBefore = stops.size();
        // Looked up before the step, which may overwrite the symbol and change the state.
        const machine::RuleMatch match = search.find(state, read);
        auto expect = [&](bool fact, const char *what) {
            // Names the step being attempted: a mismatch after two transitions is reported as step
            // 3.
            if (!fact)
                throw TraceMismatch(before + 1, what);
        };

        // The error is kept for later, because the transition that raised it still has to be
        // checked and reported. Other exceptions leave at once.
        std::exception_ptr error;
        try {
            run.stepOnce();
        } catch (const platform::EConvertError &) {
            error = std::current_exception();
        }
        const QStringList newStops = stops.mid(stopsBefore);

        if (m.transitions() == before) {
            // No transition: the run stopped before one.
            expect(!error && !m.isRunning() && newStops.size() == 1, "a stop without a transition");
            QString reason;
            // The limit is tested first: a run that reaches it in a state without rules has to
            // give the user stop as its reason.
            if (limit && before >= *limit)
                reason = machine::userStopReason();
            else if (match.outcome == machine::RuleMatch::StateNotFound)
                reason = machine::stateNotFoundReason();
            else if (match.outcome == machine::RuleMatch::MissingRule)
                reason = QString::number(state) + machine::missingRuleSuffix();
            expect(newStops.first() == reason, "the reason of the stop");
            expect(m.tape()[size_t(position)] == read && m.headPos() == position && m.curState() == state,
                   "the machine unchanged by the stop");
            return;
        }

        expect(m.transitions() == before + 1, "one transition");
        expect(match.outcome == machine::RuleMatch::Found, "a rule for the state and the symbol");
        const std::string_view line = program.line(match.line);

        Transition t;
        t.step = m.transitions();
        t.state = state;
        t.position = position;
        t.read = read;
        const machine::DecodedRule rule = machine::decodeRule(line);
        t.written = rule.write;
        // The search counts lines from 0, the trace from 1.
        t.line = match.line + 1;
        t.move = rule.move == machine::Move::Left ? Transition::Left
            : rule.move == machine::Move::Right   ? Transition::Right
                                                  : Transition::Stay;
        if (rule.next == machine::Next::Halt) {
            t.next = Transition::Halt;
        } else if (rule.next == machine::Next::Go) {
            t.next = Transition::Go;
            t.nextState = rule.nextState;
        } else {
            t.next = Transition::NotANumber;
            // Copied, since rule.nextField only refers to bytes held elsewhere.
            t.nextField = QByteArray(rule.nextField.data(), qsizetype(rule.nextField.size()));
        }

        expect(m.tape()[size_t(position)] == t.written, "the symbol written");
        const machine::HeadMove moved = machine::moveHead(position, rule.move, machine::TapeSize);
        const qint32 head = moved.position;
        const bool offTape = moved.offTape;
        const bool tapeEndStop = offTape && ends == machine::TapeEnds::Stop;
        expect(m.headPos() == head, "the head's move");

        // One transition can stop the run twice: a halting rule that also moves off the tape gives
        // the tape end first, then the halt, and the comparison depends on that order.
        QStringList reasons;
        if (tapeEndStop)
            reasons << machine::tapeEndReason();
        if (t.next == Transition::Halt)
            reasons << machine::haltedReason();
        expect(newStops == reasons, "the stops of the transition");
        expect(bool(error) == (t.next == Transition::NotANumber), "the error of a next state that is not a number");
        // Only a numeric next state is taken over, even when the tape end stops the run; after a
        // halt or a bad field the old state stays.
        expect(m.curState() == (t.next == Transition::Go ? t.nextState : state), "the next state");
        // A bad next state adds no stop reason, so the machine may still count as running; the
        // rethrow below is what ends the loop then.
        expect(m.isRunning() == reasons.isEmpty(), "whether the machine runs on");

        report(t);
        if (error)
            std::rethrow_exception(error);
    }
}

} // namespace runner
