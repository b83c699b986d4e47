// The fast loop against the interpreter taken one transition at a time: the
// same program, start position and inscription run through the watched path
// (every transition through the slow path, handed to an observer), through
// the fast loop with and without sweeps in chunks of varying size, and with
// the loop proof; all must end alike, byte for byte, and the observer's
// transitions, replayed on a tape of their own, must give the final tape.
// A headless runner kept from input to input, as a grader's worker keeps
// one, must give a fresh machine's results, on the program's shared tables
// and on its own.
//
// Input: as fuzz_machine's (byte 0 edition and flags, bytes 1-2 start
// position, byte 3 length of the inscription, then the inscription, then the
// program).

#include "machine/headless.h"
#include "machine/linesource.h"
#include "machine/machine.h"
#include "machine/messages.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class Host : public machine::MachineHost {
public:
    QString position;
    QByteArray inscription;
    QStringList messages;
    QString startPositionText() const override { return position; }
    QByteArray startInscription() const override { return inscription; }
    void appendMessage(const QString &line) override { messages << line; }
    void runStarted() override {}
    void machineStopped(const QString &) override {}
    void tapeChanged() override {}
};

class Recorder : public machine::TransitionObserver {
public:
    explicit Recorder(bool lean = false) : m_lean(lean) {}
    std::vector<machine::Transition> taken;
    void transitionTaken(const machine::Transition &t) override { taken.push_back(t); }
    bool leanTransitions() const override { return m_lean; }

private:
    bool m_lean;
};

// What an observer of lean transitions is given of each.
bool sameLean(const std::vector<machine::Transition> &a, const std::vector<machine::Transition> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].step != b[i].step || a[i].head != b[i].head || a[i].state != b[i].state || a[i].read != b[i].read
            || a[i].written != b[i].written || a[i].move != b[i].move)
            return false;
    }
    return true;
}

struct Outcome {
    QStringList messages;
    QString error;
    std::array<char, machine::TapeSize> tape;
    qint32 head, state;
    bool running;
    quint64 transitions;
    bool loop = false;
};

constexpr quint64 kMaxTransitions = 20000;

enum class Way { Observed, Lean, LeanProof, Sweeps, Steps, Proof };

Outcome run(const QByteArray &program, const QString &position, const QByteArray &inscription, bool lite, Way way,
            quint32 seed, Recorder *recorder, quint64 limit = kMaxTransitions)
{
    Host host;
    host.position = position;
    host.inscription = inscription;
    machine::TextLines lines(program);
    machine::Machine m(host, lines, lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop);
    const bool observed = way == Way::Observed || way == Way::Lean || way == Way::LeanProof;
    m.setObserver(observed ? recorder : nullptr);
    m.setSweeps(way != Way::Steps);
    m.setLoopProof(way == Way::Proof || way == Way::LeanProof);
    Outcome o;
    try {
        m.step();
        quint64 left = limit;
        while (left > 0 && m.isRunning()) {
            // Chunks of 1 to 4096 transitions, so that chunk ends fall
            // inside sweeps and between a move off the tape and its stop.
            seed = seed * 1103515245u + 12345u;
            const quint64 chunk = observed ? left : std::min<quint64>(left, 1 + (seed >> 16) % 4096);
            const quint64 done = m.stepMany(chunk);
            if (done > chunk)
                std::abort();
            left -= done;
            if (done < chunk && m.isRunning())
                std::abort(); // a chunk ends early only at a stop
        }
    } catch (const platform::Error &e) {
        o.error = e.message();
    }
    o.messages = host.messages;
    o.tape = m.tape();
    o.head = m.headPos();
    o.state = m.curState();
    o.running = m.isRunning();
    o.transitions = m.transitions();
    o.loop = m.loop().has_value();
    return o;
}

bool sameResult(const machine::RunResult &a, const machine::RunResult &b)
{
    const bool loops = a.loop.has_value() == b.loop.has_value()
        && (!a.loop || (a.loop->start == b.loop->start && a.loop->length == b.loop->length));
    return a.stops == b.stops && a.stop == b.stop && a.error == b.error && a.steps == b.steps
        && a.stepLimit == b.stepLimit && a.head == b.head && a.state == b.state && a.tape == b.tape
        && a.tapeFrom == b.tapeFrom && loops;
}

bool same(const Outcome &a, const Outcome &b)
{
    return a.messages == b.messages && a.error == b.error && a.tape == b.tape && a.head == b.head &&
        a.state == b.state && a.running == b.running && a.transitions == b.transitions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const bool lite = data[0] & 1;
    QString position = QString::number((data[1] | (data[2] << 8)) % machine::TapeSize);
    if ((data[0] & 0x30) == 0x30)
        position = QStringLiteral("x") + position;
    const size_t n = std::min<size_t>(data[3], size - 4);
    const QByteArray inscription(reinterpret_cast<const char *>(data) + 4, qsizetype(n));
    const QByteArray program(reinterpret_cast<const char *>(data) + 4 + n, qsizetype(size - 4 - n));
    quint32 seed = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        seed = (seed ^ data[i]) * 16777619u;

    Recorder recorder;
    const Outcome single = run(program, position, inscription, lite, Way::Observed, seed, &recorder);
    const Outcome sweeps = run(program, position, inscription, lite, Way::Sweeps, seed, nullptr);
    const Outcome steps = run(program, position, inscription, lite, Way::Steps, seed ^ 0x5bd1e995u, nullptr);
    if (!same(single, sweeps) || !same(single, steps))
        std::abort();
    // An observer of lean transitions: the same run, the same transitions.
    Recorder leanRecorder(true);
    if (!same(run(program, position, inscription, lite, Way::Lean, seed, &leanRecorder), single)
        || !sameLean(leanRecorder.taken, recorder.taken))
        std::abort();

    // The observer saw every transition, and they make the final tape.
    if (recorder.taken.size() != single.transitions)
        std::abort();
    if (!recorder.taken.empty()) {
        std::array<char, machine::TapeSize> tape;
        tape.fill(machine::Blank);
        const qint32 start = recorder.taken.front().head;
        std::copy_n(inscription.constData(), std::min<qsizetype>(inscription.size(), machine::TapeSize - start),
                    tape.begin() + start);
        for (size_t i = 0; i < recorder.taken.size(); ++i) {
            const machine::Transition &t = recorder.taken[i];
            if (t.step != i + 1 || tape[size_t(t.head)] != t.read)
                std::abort();
            tape[size_t(t.head)] = t.written;
        }
        if (tape != single.tape)
            std::abort();
    }

    if ((data[0] & 0x30) != 0x30) {
        static machine::HeadlessRunner kept;
        const machine::TextLines lines(program);
        const std::shared_ptr<const machine::SharedTables> tables = machine::SharedTables::build(lines);
        machine::RunSettings settings;
        settings.position = position.toInt();
        settings.inscription = inscription;
        settings.ends = lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop;
        settings.stepLimit = kMaxTransitions;
        settings.proveLoops = data[0] & 2;
        const machine::RunResult fresh = machine::runHeadless(lines, settings);
        if (!sameResult(kept.run(lines, settings, tables), fresh) || !sameResult(kept.run(lines, settings), fresh))
            std::abort();
    }

    // With the loop proof the run is the same up to a proved loop, and a
    // proved loop is a configuration the plain run comes back to.
    const Outcome proof = run(program, position, inscription, lite, Way::Proof, seed, nullptr);
    Recorder leanProof(true);
    const Outcome leanProved = run(program, position, inscription, lite, Way::LeanProof, seed, &leanProof);
    if (!same(leanProved, proof) || leanProved.loop != proof.loop || leanProof.taken.size() != proof.transitions
        || !std::equal(leanProof.taken.begin(), leanProof.taken.end(), recorder.taken.begin(),
                       [](const machine::Transition &a, const machine::Transition &b) {
                           return a.step == b.step && a.head == b.head && a.state == b.state && a.read == b.read
                               && a.written == b.written && a.move == b.move;
                       }))
        std::abort();
    if (!proof.loop) {
        if (!same(proof, single))
            std::abort();
    } else {
        if (proof.messages.last() != QStringLiteral("   ") + machine::loopReason() || proof.running)
            std::abort();
        const Outcome upTo = run(program, position, inscription, lite, Way::Sweeps, seed, nullptr, proof.transitions);
        if (upTo.tape != proof.tape || upTo.head != proof.head || upTo.state != proof.state || !upTo.running)
            std::abort();
    }
    return 0;
}
