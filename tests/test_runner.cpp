// The headless runner as a whole process: its output and exit status, and
// its agreement with a plain line-by-line model of the machine on a few
// hundred generated programs, with and without the trace; the check's
// messages; control characters on a terminal and through a pipe.

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "support/devicenode.h"
#include "support/fullfilesystem.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Where a run's standard output goes in the tests of a full output.
enum class OutputTarget { DevFull, FullDisk };
// Test data columns keep their values as QVariant, so an enum used in addColumn() and QFETCH is
// declared as a metatype. The macro specialises a template of the global namespace and has to
// stand outside any namespace, which is why the enum is declared out here too.
Q_DECLARE_METATYPE(OutputTarget)

namespace {

// A default Result, with both texts empty and status -1, stands for a run that did not start, did
// not end in time or crashed. Exit codes of a finished process run from 0 to 255, so -1 matches no
// expected status.
struct Result {
    QString out;
    QString err;
    int status = -1;
};

// `locale`: the variables that choose the language (LC_ALL or LANG,
// "NAME=VALUE"); the test's own (C.UTF-8) when empty.
Result runRunner(const QStringList &args, const QByteArray &input = QByteArray(), const QString &locale = QString())
{
    QProcess p;
    if (!locale.isEmpty()) {
        // All four variables go before the chosen one is set. initTestCase() puts LC_ALL=C.UTF-8
        // into the environment the child would inherit, and LC_ALL outranks LANG, so a row with
        // "LANG=tr_TR.UTF-8" would otherwise still run under C.UTF-8.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        // Splits at the first "=": "LC_ALL=tr_TR.UTF-8" gives the name LC_ALL and the value
        // tr_TR.UTF-8. The second call has no end section, so a value may itself hold "=".
        env.insert(locale.section(QLatin1Char('='), 0, 0), locale.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(VARNOK_RUN_PATH), args);
    // The write is only queued here. closeWriteChannel() takes effect once the queued bytes are
    // out, and a runner that reads its program from "-" needs that end of input to go on. With the
    // default empty input the child sees the end at once.
    p.write(input);
    p.closeWriteChannel();
    // A start that failed and a run longer than 30 seconds both end up here. The QProcess
    // destructor kills a child that still runs, so a hanging run leaves no process behind.
    if (!p.waitForFinished(30000))
        return {};
    // exitCode() means something only after a normal exit, so a crash is turned into -1 rather
    // than passed on as a status.
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

// Writes `bytes` as the file `name` in `dir`; returns its path, or an empty
// path when it could not be written.
QString writeProgram(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // The size comparison catches a short write as well as a failed one. An empty program is
    // valid: 0 bytes written equals a size of 0, and the path comes back. The destructor of f
    // closes and flushes the file on return, before a caller hands the path to the runner.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Bytes rather than text, as they came from the descriptors; the tests decode them. `pipe` stays
// empty when standard output went to the terminal. `status` keeps -1 unless the child was
// collected after a normal exit.
struct TerminalResult {
    QByteArray terminal; // what the terminal received
    QByteArray pipe;     // standard output, when it went to a pipe
    int status = -1;
};

// Runs the runner on a fresh pseudo-terminal in raw mode (so that the bytes
// arrive as written), with standard error on the terminal and standard
// output on the terminal too or on a pipe.
TerminalResult runOnTerminal(const QStringList &args, bool stdoutToPipe)
{
    // argBytes owns the argument text and argv merely points into it. The vector is therefore
    // filled completely before the first pointer is taken, and it has to stay unchanged until
    // execv() in the child has used the pointers. Both are built before the fork, so the child
    // allocates nothing for them.
    std::vector<QByteArray> argBytes{QByteArray(VARNOK_RUN_PATH)};
    for (const QString &a : args)
        argBytes.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    // execv() finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);

    // Made before the fork so that both processes hold it. It is made even when standard output
    // stays on the terminal; the parent then reads an immediate end from it, and the loop below
    // needs no special case.
    int out[2];
    if (::pipe(out) != 0)
        return {};
    int master = -1;
    // The child starts with the slave side as standard input, output and error and as its
    // controlling terminal; the parent keeps the master side and reads there whatever the child
    // writes to the terminal.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return {};
    // The child. Raw mode is set before execv(), so it holds from the runner's first byte; without
    // it the terminal would turn "\n" into "\r\n" and the comparisons would fail. dup2() moves
    // standard output alone, leaving standard error on the terminal. If execv() fails, _exit()
    // leaves with 127 without running the exit handlers or flushing the buffers copied from the
    // test process.
    if (pid == 0) {
        termios t;
        if (::tcgetattr(STDIN_FILENO, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
        }
        if (stdoutToPipe)
            ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    TerminalResult r;
    // Both streams are polled together: reading one to its end first could leave the child blocked
    // on the other once that one's buffer is full. The pipe can report its end because the parent
    // has just closed its own copy of the write end; with that copy open, the read would never
    // give 0.
    pollfd fds[2] = {{master, POLLIN, 0}, {out[0], POLLIN, 0}};
    QByteArray *sinks[2] = {&r.terminal, &r.pipe};
    int open = 2;
    // The 10 seconds limit the silence between two pieces of output, not the whole run. The loop
    // ends when both descriptors have reported their end, or when poll() times out or fails.
    while (open > 0 && ::poll(fds, 2, 10000) > 0) {
        for (int k = 0; k < 2; ++k) {
            // A descriptor that is done has fd -1, which poll() skips. POLLHUP and POLLERR count
            // as readiness too, because an end can be reported without POLLIN, and only the read()
            // that follows tells remaining data from the end.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[4096];
            const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[k]->append(buf, n);
            } else {
                // The terminal reports the end with EIO once the child is gone.
                ::close(fds[k].fd);
                // The -1 does two jobs: poll() ignores the entry from now on, and the clean-up
                // loop below does not close the descriptor a second time.
                fds[k].fd = -1;
                --open;
            }
        }
    }
    // Finds something to close only when the loop ended early, on a timeout or an error.
    for (const pollfd &f : fds) {
        if (f.fd >= 0)
            ::close(f.fd);
    }
    // Collects the child so that no zombie stays behind. A child ended by a signal fails
    // WIFEXITED, and the status stays -1.
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    return r;
}

// Where the runner's standard output goes in a terminal test.
enum class Stdout { Terminal, Pipe };

// The model: the rules exactly as written for the interpreter, one line at a
// time, with nothing compiled. Its own integer reading, its own line access.
namespace model {

// Reads a whole string as an integer: leading blanks, then either a sign or "$" for hexadecimal,
// then at least one digit and nothing else. "  1" gives 1, "+03" gives 3 and "$1F" gives 31. "02
// ", "1,0", "0x1", "xx" and "" give no value, and neither does "-$1", since "$" is accepted only
// in place of a sign.
std::optional<int> toInt(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = false, hex = false;
    // The increment steps over either sign; "+" merely leaves neg false.
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    else if (i < s.size() && s[i] == '$')
        hex = true, ++i;
    // Catches the empty string, blanks alone, and a lone sign or "$".
    if (i == s.size())
        return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * (hex ? 16 : 10) + d;
        // Tested after each digit, so v stays far below the limits of long long however long the
        // string is. The bound is one above the largest int because the sign is applied later:
        // -2147483648 has to get through here, and the check at the end then turns down a positive
        // 2147483648.
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (neg)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return std::nullopt;
    return int(v);
}

// The whole machine state of one run. Every step works directly on `lines`, so nothing derived
// from the program can go stale. A run ends in one of two ways: stop() clears `running`, or a next
// state that is no number sets `badNext`. The caller sets `lines` and `lite` before run(), and
// reads `out`, `trace`, `last`, `error` and the summary afterwards. An object serves one run,
// since run() clears neither the tape nor the step count.
struct Model {
    std::vector<std::string> lines;
    bool lite = false;
    std::string tape = std::string(4096, '0');
    int head = 0, state = 1;
    bool running = false;
    // Counts rules carried out. A search that finds no rule adds nothing, so a run without rules
    // for state 1 ends with 0.
    long long steps = 0;
    QStringList out;
    // The latest stop message. A step can produce two, and the later one decides the expected exit
    // status.
    QString last;
    // Set when a rule's next state is neither DUR nor a number. No stop message is added for it;
    // the test expects exit status 3 and `error` on standard error.
    bool badNext = false;
    QString error;
    QStringList trace;

    // The states in which a step began, including one that turned out to have no rules. The test
    // counts them to tell whether a run went through many states.
    std::set<int> statesSeen;

    // An index past the end gives an empty line, which lineState() reads as -1. The search in
    // step() stops by that and needs no bounds check of its own. The empty string is static
    // because a reference to it is returned.
    const std::string &line(size_t i) const
    {
        static const std::string empty;
        return i < lines.size() ? lines[i] : empty;
    }
    // Columns count from 1, as in the rule format: 5 is the symbol read, 7 the symbol written, 9
    // the move. A line that is too short gives '\0'. That value can reach the tape: the rule
    // "004,0" has no column 7 and writes a zero byte.
    static char at(const std::string &l, size_t pos) { return pos <= l.size() ? l[pos - 1] : '\0'; }
    // Takes the first three characters. A field that is no number gives -1, the same as a field
    // that says "-01", so blank lines, comment lines and rules for state -1 look alike to the
    // search. "1,0" also gives -1, because of the comma.
    static int lineState(const std::string &l)
    {
        auto v = toInt(l.substr(0, std::min<size_t>(3, l.size())));
        return v ? *v : -1;
    }
    // Reports a stop as two output lines and ends the run, but not the step: the caller decides
    // whether to return. After a move off the tape step() carries on, which is how "bant aşımı!"
    // and "normal sonlanma." can both appear for one rule.
    void stop(const QString &m)
    {
        out << "Program sonlandı:" << "   " + m;
        running = false;
        last = m;
    }
    // One transition, in two stages: find the first line of the state's block, then try the lines
    // of that block in order until one reads the symbol under the head. The rule is then carried
    // out in a fixed order: write, count, move, trace, next state.
    void step()
    {
        statesSeen.insert(state);
        size_t i = 0;
        // The search also halts at the first line without a state number, so rules below such a
        // line are out of reach for all states but -1. For state -1 that line is itself the start
        // of the block.
        while (true) {
            int s = lineState(line(i));
            if (s == state || s == -1)
                break;
            ++i;
        }
        // True when the search ran past the last line. If it halted at an existing line without a
        // number instead, the loop below finds that the line is not of this state and reports a
        // missing rule, which is a different message.
        if (i + 1 > lines.size()) {
            stop("belirtilen durum bulunamadı!");
            return;
        }
        // Goes through the consecutive lines of the state, and the first match wins. With
        // "001,0,1,>,002" above "001,0,2,>,DUR", a 0 in state 1 takes the first and the second is
        // never tried. A line of another state ends the block, even if this state has more rules
        // further down.
        for (;;) {
            if (i >= lines.size() || lineState(line(i)) != state) {
                stop(QString::number(state) + ". durum için koşul eksik!");
                return;
            }
            // Taken before i++ moves on, because the trace names the line of the rule that fired,
            // counted from 1 in the program and not within the block.
            const int lineNumber = int(i) + 1;
            const std::string l = line(i++);
            // A line with fewer than five characters yields '\0' here, so it matches only a cell
            // into which a rule without a column 7 has written a zero byte.
            if (at(l, 5) != tape[size_t(head)])
                continue;
            // The trace shows the symbol and position from before the rule acted, so both are kept
            // before the tape and the head change.
            const char read = tape[size_t(head)];
            const int position = head;
            tape[size_t(head)] = at(l, 7);
            // Counted as soon as a rule fires. A rule that then runs off the tape or has a bad
            // next state is still one step in the summary.
            ++steps;
            const char mv = at(l, 9);
            if (mv == '<') {
                // The head stays at cell 0 in both editions; the full one also stops the run. The
                // rest of the rule is still carried out: "001,0,1,<,DUR" at position 0 gives "bant
                // aşımı!" followed by "normal sonlanma.", while with 002 as next state the run
                // ends with the first message alone and the summary shows state 2.
                if (head <= 0) {
                    if (!lite)
                        stop("bant aşımı!");
                } else
                    --head;
            } else if (mv == '>') {
                // The same at the right end, where 4095 is the last cell.
                if (head >= 4095) {
                    if (!lite)
                        stop("bant aşımı!");
                } else
                    ++head;
            }
            // Columns 11 to 13, or fewer if the line ends there. Text after column 13 is ignored,
            // so "DUR ok" halts like "DUR". The length test keeps substr() from throwing on a line
            // shorter than ten characters.
            std::string next = l.size() > 10 ? l.substr(10, 3) : std::string();
            // Upper case is for the comparison with DUR alone, so "dur" and "dUr" halt too. `next`
            // keeps its spelling, because the error message quotes it as written.
            std::string up = next;
            for (char &c : up)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 32);
            auto v = toInt(next);
            // Builds the string from one byte with an explicit length, so a zero byte is kept.
            // Bytes are read as Latin-1 here, which differs from the Turkish code page for some
            // letters; the generated programs use ASCII symbols, for which both agree.
            auto sym = [](char c) { return '"' + QString::fromLatin1(&c, 1) + '"'; };
            // The line is added before the next state is judged, so halting rules and rules with a
            // bad next state are traced as well. arg() with several strings fills all the places
            // in one pass, so a "%1" among the inserted symbols would not be replaced again.
            trace << QString("step %1: state %2, position %3, read %4, write %5, move %6, next %7, line %8")
                         .arg(QString::number(steps), QString::number(state), QString::number(position), sym(read),
                              sym(at(l, 7)), QString(mv == '<' ? "left" : mv == '>' ? "right" : "stay"),
                              up == "DUR" ? QString("DUR")
                              : v         ? QString::number(*v)
                                          : '"' + QString::fromLatin1(next.c_str()) + "\" (not a number)",
                              QString::number(lineNumber));
            // Has to come before the test of v, since DUR is no number either. The state is left
            // as it was, so the summary of a halted run names the state of the halting rule.
            if (up == "DUR") {
                stop("normal sonlanma.");
                return;
            }
            // `running` is left alone here; the loop in run() ends by badNext. If the same rule
            // also ran off the tape, its stop message is already in `out`, but the expected status
            // is still that of the bad next state.
            if (!v) {
                badNext = true;
                error = QString::fromLatin1("'%1' is not a valid integer value.").arg(QString::fromLatin1(next.c_str()));
                return;
            }
            state = *v;
            return;
        }
    }
    // The start line is added even when no step follows. The inscription is laid from the head's
    // start cell to the right, and whatever would go past cell 4095 is dropped.
    void run(int position, const std::string &inscription, long long maxSteps)
    {
        out << "Program çalıştırıldı.";
        running = true;
        head = position;
        for (size_t k = 0; k < inscription.size() && position + k < 4096; ++k)
            tape[position + k] = inscription[k];
        state = 1;
        while (running && !badNext) {
            // The limit is tested before a step, and only while the run goes on. With a limit of 3
            // exactly three steps are made before "durdurulma."; a run that halts in its third
            // step has already cleared `running` and gets no such message.
            if (steps >= maxSteps) {
                stop("durdurulma.");
                break;
            }
            step();
        }
    }
    QString summary() const
    {
        // The range shown starts as the head's own cell and grows to take in each cell that is not
        // '0'. After "001,0,1,>,DUR" cell 0 holds 1 and the head is on 1, so the range is 0-1 and
        // the text "10". On a tape of zeros it is the head's cell alone.
        int l = head, r = head;
        for (int i = 0; i < 4096; ++i)
            if (tape[size_t(i)] != '0')
                l = std::min(l, i), r = std::max(r, i);
        QStringList s;
        // The tape text is inserted by the last arg(), so a "%" in it cannot be taken for a place
        // to fill. It is built with its length, since the tape may hold zero bytes.
        s << QString("Konum: %1   Durum: %2").arg(head).arg(state) << QString("Adım: %1").arg(steps)
          << QString("Bant (%1-%2): %3").arg(l).arg(r).arg(QString::fromLatin1(tape.data() + l, r - l + 1));
        return s.join('\n');
    }
};

} // namespace model

// Chooses between the two generators, shortProgram() and manyStates(), in the data rows of
// agreesWithModel().
enum class Shape { Short, ManyStates };

} // namespace

// Stands after the closing brace because the macro cannot be used inside a namespace, although
// Shape itself lives in one.
Q_DECLARE_METATYPE(Shape)

class TestRunner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The runner's own texts are English outside a Turkish locale.
        qputenv("LC_ALL", "C.UTF-8");
        // LANGUAGE is a list of its own that translation lookups may consult besides LC_ALL, so
        // setting LC_ALL alone would not settle the language. Qt Test calls initTestCase() once
        // before the tests, and runs without a `locale` argument inherit this environment.
        qunsetenv("LANGUAGE");
    }

    // Qt Test calls a function named with "_data" to fill the table, then the test itself once per
    // row. The statuses expected here are 0 for a run that ends with "normal sonlanma.", 1 for one
    // that ends with another stop message and 3 for a next state that is no number.
    void wholeOutput_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("halts") << QByteArray("001,0,1,>,DUR\r\n") << QStringList() << 0
                               << "Program çalıştırıldı.\nProgram sonlandı:\n   normal sonlanma.\n"
                                  "Konum: 1   Durum: 1\nAdım: 1\nBant (0-1): 10\n"
                               << "";
        // In windows-1254 ş is the byte FE, ç is E7 and ğ is F0. The tape gets FE FE F0 from
        // position 3; the rule turns the first two into ç and moves on, and at position 5 it does
        // not read ğ. Hence two steps, the missing rule of state 1, and "ççğ" over 3-5.
        QTest::newRow("missing rule, Turkish inscription")
            << QByteArray("001,\xfe,\xe7,>,001\n") << QStringList{"--position", "3", "--tape", "şşğ"} << 1
            << "Program çalıştırıldı.\nProgram sonlandı:\n   1. durum için koşul eksik!\n"
               "Konum: 5   Durum: 1\nAdım: 2\nBant (3-5): ççğ\n"
            << "";
        // Two stop messages from one rule: the move off the tape is reported, then the rule's DUR.
        // The later message decides, so the status is 0.
        QTest::newRow("tape end then halt") << QByteArray("001,0,1,<,DUR") << QStringList() << 0
                                            << "Program çalıştırıldı.\nProgram sonlandı:\n   bant aşımı!\n"
                                               "Program sonlandı:\n   normal sonlanma.\n"
                                               "Konum: 0   Durum: 1\nAdım: 1\nBant (0-0): 1\n"
                                            << "";
        // The move left from cell 0 gives no message in this edition. The head stays, so state 2
        // reads the 1 just written there and replaces it by 2.
        QTest::newRow("lite holds the head") << QByteArray("001,0,1,<,002\n002,1,2,-,DUR") << QStringList{"--lite"} << 0
                                             << "Program çalıştırıldı.\nProgram sonlandı:\n   normal sonlanma.\n"
                                                "Konum: 0   Durum: 2\nAdım: 2\nBant (0-0): 2\n"
                                             << "";
        QTest::newRow("max steps") << QByteArray("001,0,1,>,001") << QStringList{"--max-steps", "3"} << 1
                                   << "Program çalıştırıldı.\nProgram sonlandı:\n   durdurulma.\n"
                                      "Konum: 3   Durum: 1\nAdım: 3\nBant (0-3): 1110\n"
                                   << "";
        QTest::newRow("bad next state") << QByteArray("001,0,1,>,0x1") << QStringList() << 3
                                        << "Program çalıştırıldı.\nKonum: 1   Durum: 1\nAdım: 1\nBant (0-1): 10\n"
                                        << "'0x1' is not a valid integer value.\n";
        // The length is given because a QByteArray made from a plain literal would end at the zero
        // byte. The literal is in two parts because digits right after "\0" would be taken into
        // the octal escape.
        QTest::newRow("zero byte ends the program")
            << QByteArray("001,0,1,>,001\n\0" "001,1,1,>,DUR", 29) << QStringList{"--max-steps", "1"} << 1
            << "Program çalıştırıldı.\nProgram sonlandı:\n   durdurulma.\nKonum: 1   Durum: 1\nAdım: 1\nBant (0-1): 10\n"
            << "";
    }
    void wholeOutput()
    {
        QFETCH(QByteArray, program);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // The blank and the ğ in the name let the same rows cover a path that is neither plain
        // ASCII nor free of spaces.
        const QString path = writeProgram(dir, "program ğ.vnk", program);
        QVERIFY(!path.isEmpty());
        Result r = runRunner(args + QStringList{path});
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
        QCOMPARE(r.status, status);
        // Standard input gives the same run.
        Result s = runRunner(args + QStringList{"-"}, program);
        QCOMPARE(s.out, out);
        QCOMPARE(s.status, status);
    }

    // Output that falls short (standard output on a full disk, or on a
    // full device) gives the write error and the status of a failed run
    // rather than the status of the run, whether the output fits in the
    // output buffer or not.
    void fullOutput_data()
    {
        // Two targets times five kinds of output. fullOutput() expects the same message and status
        // from all ten, whatever the run itself would have given.
        QTest::addColumn<OutputTarget>("target");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("args");
        for (const auto &[target, name] :
             {std::pair{OutputTarget::DevFull, "a full device"}, std::pair{OutputTarget::FullDisk, "full disk"}}) {
            QTest::addRow("%s, a few lines", name) << target << QByteArray("001,0,1,>,DUR") << QStringList();
            // 4095 moves to the right from cell 0 fill cells 0 to 4094 and leave the head on 4095,
            // the last cell. The summary then shows all 4096 cells, which makes the output long
            // without a tape end message.
            QTest::addRow("%s, more than the output buffer", name)
                << target << QByteArray("001,0,1,>,001") << QStringList{"--max-steps", "4095"};
            // Without a step limit only the first failed write ends it.
            QTest::addRow("%s, an endless trace", name) << target << QByteArray("001,0,0,-,001") << QStringList{"--trace"};
            QTest::addRow("%s, --help", name) << target << QByteArray() << QStringList{"--help"};
            QTest::addRow("%s, --version", name) << target << QByteArray() << QStringList{"--version"};
        }
    }
    void fullOutput()
    {
        QFETCH(OutputTarget, target);
        QFETCH(QByteArray, program);
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const QString path = writeProgram(dir, "p.vnk", program);
        QVERIFY(!path.isEmpty());
        // Declared after `dir`, so it is destroyed first, while the temporary folder that holds
        // its mount point still exists.
        FullFileSystem disk;
        // A full device of the test's own, never the system's.
        QString out = dir.filePath(QStringLiteral("full"));
        if (target == OutputTarget::DevFull) {
            // make() and mount() answer with the reason they could not do their work, or an empty
            // text on success. Such a machine skips the row and does not fail it.
            const QString why = devicenode::make(out, devicenode::Device::Full);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
        }
        if (target == OutputTarget::FullDisk) {
            const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), 64);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            out = dir.filePath(QStringLiteral("disk/out.txt"));
            QVERIFY(disk.fill(0));
        }
        QProcess p;
        // The runner gets the target as its own standard output, so the failing write happens in
        // the runner. Read through a QProcess pipe, the output would never meet the full disk.
        p.setStandardOutputFile(out);
        p.start(QStringLiteral(VARNOK_RUN_PATH), args + QStringList{path});
        // For the endless trace this wait is the real check: with no step limit, a runner that
        // ignored the failed write would still be running after 30 seconds.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QStringLiteral("varnok-run: Stream yazma hatası.\n"));
        QCOMPARE(p.exitCode(), 2);
    }

    // The rows give a part of the message, since a usage error is followed by further lines. The
    // file "f" is never created by the test: in the rows that name it, the complaint has to be
    // about the arguments.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("no file") << QStringList() << "no program file given";
        QTest::newRow("missing value") << QStringList{"--position"} << "--position needs a value";
        QTest::newRow("bad max steps") << QStringList{"--max-steps", "-1", "f"} << "--max-steps needs a whole number";
        QTest::newRow("unknown option") << QStringList{"--fast", "f"} << "unexpected argument '--fast'";
        QTest::newRow("missing file") << QStringList{"/nonexistent/x.vnk"}
                                      << "varnok-run: cannot open /nonexistent/x.vnk: no such file or folder\n";
        QTest::newRow("directory") << QStringList{"/tmp"} << "varnok-run: cannot open /tmp: it is a folder\n";
        // The position is checked before the run writes its first line.
        QTest::newRow("position not a number") << QStringList{"--position", "abc", "f"}
                                               << "--position needs a whole number from 0 to 4095, not 'abc'";
        QTest::newRow("position off the tape") << QStringList{"--position", "5000", "f"}
                                               << "--position needs a whole number from 0 to 4095, not '5000'";
        QTest::newRow("position below the tape") << QStringList{"--position=-1", "f"}
                                                 << "--position needs a whole number from 0 to 4095, not '-1'";
        QTest::newRow("two files") << QStringList{"a.vnk", "b.vnk"} << "unexpected argument 'b.vnk'";
        // What the tape gets is what was typed: no character becomes "?".
        QTest::newRow("tape outside the code page") << QStringList{"--tape", QStringLiteral("1ə1"), "f"}
            << "--tape holds a character that the Turkish code page (windows-1254) does not have: '1ə1'";
        QTest::newRow("tape with an emoji") << QStringList{"--tape", QStringLiteral("1😀"), "f"}
            << "--tape holds a character that the Turkish code page (windows-1254) does not have";
        QTest::newRow("unknown single-dash option") << QStringList{"-x", "f"} << "unexpected argument '-x'";
        // Two rules in one row: a single dash is accepted for a long option and answered under its
        // "--" name, and an option at the very end has no value to take.
        QTest::newRow("missing value, single dash") << QStringList{"f", "-tape"} << "--tape needs a value";
        QTest::newRow("check with a run option") << QStringList{"--check", "--trace", "f"}
                                                 << "--check does not run the program: --trace has no use with it";
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        Result r = runRunner(args);
        // Status 2 with empty standard output shows that the run had not begun, since a run writes
        // "Program çalıştırıldı." even if it makes no step.
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // The trace comes first, then the same lines as without it.
    void trace_data()
    {
        // The expected texts are written out by hand, independent of the model below, so these
        // rows also pin down the format that the model reproduces. Positions count from 0, lines
        // from 1.
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString halted = "Program çalıştırıldı.\nProgram sonlandı:\n   normal sonlanma.\n";
        // Cell 0 becomes 1, cell 1 becomes 1, then the head is back on cell 0, which becomes 0.
        // The range is still 0-1, because cell 1 is not 0, and the text is "01".
        QTest::newRow("three rules")
            << QByteArray("001,0,1,>,002\r\n002,0,1,<,003\r\n003,1,0,-,DUR\r\n") << QStringList() << 0
            << "step 1: state 1, position 0, read \"0\", write \"1\", move right, next 2, line 1\n"
               "step 2: state 2, position 1, read \"0\", write \"1\", move left, next 3, line 2\n"
               "step 3: state 3, position 0, read \"1\", write \"0\", move stay, next DUR, line 3\n"
                + halted + "Konum: 0   Durum: 3\nAdım: 3\nBant (0-1): 01\n"
            << "";
        QTest::newRow("the rule's line within its block")
            << QByteArray("001,1,1,>,001\n001,0,x,<,dur\n") << QStringList{"--position", "7", "--tape", "1"} << 0
            << "step 1: state 1, position 7, read \"1\", write \"1\", move right, next 1, line 1\n"
               "step 2: state 1, position 8, read \"0\", write \"x\", move left, next DUR, line 2\n"
                + halted + "Konum: 7   Durum: 1\nAdım: 2\nBant (7-8): 1x\n"
            << "";
        QTest::newRow("the first of two rules for a symbol")
            << QByteArray("001,0,1,>,002\n001,0,2,>,DUR\n002,0,3,-,DUR") << QStringList() << 0
            << "step 1: state 1, position 0, read \"0\", write \"1\", move right, next 2, line 1\n"
               "step 2: state 2, position 1, read \"0\", write \"3\", move stay, next DUR, line 3\n"
                + halted + "Konum: 1   Durum: 2\nAdım: 2\nBant (0-1): 13\n"
            << "";
        QTest::newRow("tape end then halt")
            << QByteArray("001,0,1,<,DUR") << QStringList() << 0
            << "step 1: state 1, position 0, read \"0\", write \"1\", move left, next DUR, line 1\n"
               "Program çalıştırıldı.\nProgram sonlandı:\n   bant aşımı!\nProgram sonlandı:\n   normal sonlanma.\n"
               "Konum: 0   Durum: 1\nAdım: 1\nBant (0-0): 1\n"
            << "";
        // The head starts on the last cell. The move right has no effect and gives no message, so
        // state 2 reads the 1 written a step earlier on the same cell.
        QTest::newRow("lite holds the head at the right end")
            << QByteArray("001,0,1,>,002\n002,1,2,-,DUR") << QStringList{"--lite", "--position", "4095"} << 0
            << "step 1: state 1, position 4095, read \"0\", write \"1\", move right, next 2, line 1\n"
               "step 2: state 2, position 4095, read \"1\", write \"2\", move stay, next DUR, line 2\n"
                + halted + "Konum: 4095   Durum: 2\nAdım: 2\nBant (4095-4095): 2\n"
            << "";
        QTest::newRow("max steps bounds the trace")
            << QByteArray("001,0,1,>,001") << QStringList{"--max-steps", "2"} << 1
            << "step 1: state 1, position 0, read \"0\", write \"1\", move right, next 1, line 1\n"
               "step 2: state 1, position 1, read \"0\", write \"1\", move right, next 1, line 1\n"
               "Program çalıştırıldı.\nProgram sonlandı:\n   durdurulma.\nKonum: 2   Durum: 1\nAdım: 2\nBant (0-2): 110\n"
            << "";
        QTest::newRow("a missing rule adds no line")
            << QByteArray("001,0,1,>,002\n002,1,1,>,DUR") << QStringList() << 1
            << "step 1: state 1, position 0, read \"0\", write \"1\", move right, next 2, line 1\n"
               "Program çalıştırıldı.\nProgram sonlandı:\n   2. durum için koşul eksik!\nKonum: 1   Durum: 2\nAdım: 1\nBant (0-1): 10\n"
            << "";
        QTest::newRow("no state: no line at all")
            << QByteArray("002,0,1,>,DUR") << QStringList() << 1
            << "Program çalıştırıldı.\nProgram sonlandı:\n   belirtilen durum bulunamadı!\nKonum: 0   Durum: 1\nAdım: 0\nBant (0-0): 0\n"
            << "";
        // "-01" is a valid number, so the run goes on in state -1. The search takes "---" for a
        // line of that state, since a field that is no number counts as -1, and its columns 5 to
        // 13 work like those of any rule.
        QTest::newRow("state -1 takes the lines without a state number")
            << QByteArray("001,0,1,>,-01\n---,0,2,<,DUR") << QStringList() << 0
            << "step 1: state 1, position 0, read \"0\", write \"1\", move right, next -1, line 1\n"
               "step 2: state -1, position 1, read \"0\", write \"2\", move left, next DUR, line 2\n"
                + halted + "Konum: 0   Durum: -1\nAdım: 2\nBant (0-1): 12\n"
            << "";
        // Symbols stand between the quotes as they are, without escapes: a written quote shows as
        // three quotes in a row.
        QTest::newRow("a space, a quote and a Turkish letter as symbols")
            << QByteArray("001, ,\",>,002\n002,\xfe,',<,DUR") << QStringList{"--tape", " ş"} << 0
            << "step 1: state 1, position 0, read \" \", write \"\"\", move right, next 2, line 1\n"
               "step 2: state 2, position 1, read \"ş\", write \"'\", move left, next DUR, line 2\n"
                + halted + "Konum: 0   Durum: 2\nAdım: 2\nBant (0-1): \"'\n"
            << "";
        QTest::newRow("a next state that is not a number")
            << QByteArray("001,0,1,>,0x1") << QStringList() << 3
            << "step 1: state 1, position 0, read \"0\", write \"1\", move right, next \"0x1\" (not a number), line 1\n"
               "Program çalıştırıldı.\nKonum: 1   Durum: 1\nAdım: 1\nBant (0-1): 10\n"
            << "'0x1' is not a valid integer value.\n";
        // The line ends after column 10, so the next state is empty. The move off the tape is
        // still reported, but the bad next state decides the status, 3 and not 1.
        QTest::newRow("off the tape with a bad next state")
            << QByteArray("001,0,1,<,") << QStringList() << 3
            << "step 1: state 1, position 0, read \"0\", write \"1\", move left, next \"\" (not a number), line 1\n"
               "Program çalıştırıldı.\nProgram sonlandı:\n   bant aşımı!\nKonum: 0   Durum: 1\nAdım: 1\nBant (0-0): 1\n"
            << "'' is not a valid integer value.\n";
    }
    void trace()
    {
        QFETCH(QByteArray, program);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Result r = runRunner(QStringList{"--trace"} + args + QStringList{"-"}, program);
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
        QCOMPARE(r.status, status);
    }

    // --loops: a proved loop stops the run with its own report and exit
    // status 5; a run that stops, and any run without --loops, is as before.
    void loops_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        // Moves between cells 0 and 1 without changing the tape. After two steps head, state and
        // tape are as at the start, so the loop starts at step 0 and has the length 2.
        const QByteArray swing("001,0,0,>,002\n002,0,0,<,001\n");
        QTest::newRow("two cells back and forth")
            << swing << QStringList{"--loops"} << 5
            << "Program çalıştırıldı.\nProgram sonlandı:\n   sonsuz döngü.\nKonum: 1   Durum: 2\nAdım: 3\nBant (1-1): 0\n"
               "Döngü başlangıcı: 0\nDöngü uzunluğu: 2\n";
        // Steps 1 and 2 write a 1 on cells 4094 and 4095, and the head is then held at the end.
        // Step 3 reads 1, writes 1 and changes nothing, so what stood after step 2 repeats with
        // length 1.
        QTest::newRow("the reduced edition held at the end, with a trace")
            << QByteArray("001,0,1,>,001\n001,1,1,>,001\n")
            << QStringList{"--loops", "--lite", "--position", "4094", "--trace"} << 5
            << "step 1: state 1, position 4094, read \"0\", write \"1\", move right, next 1, line 1\n"
               "step 2: state 1, position 4095, read \"0\", write \"1\", move right, next 1, line 1\n"
               "step 3: state 1, position 4095, read \"1\", write \"1\", move right, next 1, line 2\n"
               "step 4: state 1, position 4095, read \"1\", write \"1\", move right, next 1, line 2\n"
               "Program çalıştırıldı.\nProgram sonlandı:\n   sonsuz döngü.\nKonum: 4095   Durum: 1\nAdım: 4\n"
               "Bant (4094-4095): 11\nDöngü başlangıcı: 2\nDöngü uzunluğu: 1\n";
        QTest::newRow("without --loops, the step limit")
            << swing << QStringList{"--max-steps", "10"} << 1
            << "Program çalıştırıldı.\nProgram sonlandı:\n   durdurulma.\nKonum: 0   Durum: 1\nAdım: 10\nBant (0-0): 0\n";
        // The loop has length 2, more than a quarter of the limit of 2, so the run ends by the
        // limit with status 1 and no loop report.
        QTest::newRow("a loop longer than a quarter of the step limit is not waited for")
            << swing << QStringList{"--loops", "--max-steps", "2"} << 1
            << "Program çalıştırıldı.\nProgram sonlandı:\n   durdurulma.\nKonum: 0   Durum: 1\nAdım: 2\nBant (0-0): 0\n";
        // Without a loop the option leaves no mark: the output is that of a plain run. The
        // inscription 001 becomes 111, the third cell's rule halts, and the head on cell 3 adds
        // the last 0.
        QTest::newRow("a halting run")
            << QByteArray("001,0,1,>,001\n001,1,1,>,DUR\n") << QStringList{"--loops", "--tape", "001"} << 0
            << "Program çalıştırıldı.\nProgram sonlandı:\n   normal sonlanma.\nKonum: 3   Durum: 1\nAdım: 3\nBant (0-3): 1110\n";
    }
    void loops()
    {
        QFETCH(QByteArray, program);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        const Result r = runRunner(args + QStringList{"-"}, program);
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, status);
    }

    // In these rows an error gives status 1, while notes alone or no finding at all give 0. Lines
    // and positions in the messages count from 1, and positions count bytes.
    void check_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // FILE stands for the file's name
        // The blank line and the comment end the search here too, but no rule stands below them,
        // so there is nothing to report. The next row has a rule below the blank line and gets
        // both errors.
        QTest::newRow("nothing found") << QByteArray("001,0,1,>,002\r\n002,0,1,<,DUR ok\r\n\r\na comment\r\n") << 0 << "";
        QTest::newRow("rules below a blank line")
            << QByteArray("001,0,1,>,DUR\n\n002,0,1,<,DUR") << 1
            << "FILE:2: error: the search for a state's rules ends here, at the first line without a state number: "
               "no rule below it is ever used\n"
               "FILE:3: error: never used: it lies below line 2, where the search for a state's rules ends\n";
        QTest::newRow("state fields")
            << QByteArray("001,0,1,>,DUR\n02 ,0,1,>,DUR\n-01,0,1,>,DUR") << 1
            << "FILE:2: error: the state field \"02 \" (positions 1-3) is not a number, so this line is no rule\n"
               "FILE:3: error: the state field \"-01\" (positions 1-3) reads -1, which the search takes for a line "
               "without a state number\n";
        QTest::newRow("a second block and a hidden rule")
            << QByteArray("001,0,1,>,002\n001,0,0,>,002\n002,0,1,<,DUR\n001,1,1,>,DUR") << 1
            << "FILE:2: error: never fires: line 1, above it in the rules of state 1, already reads \"0\"\n"
               "FILE:4: error: never used: state 1 has its rules from line 1 on, and the search only finds a state's "
               "first block\n";
        QTest::newRow("next states")
            << QByteArray("001,0,1,>,0x1\n001,1,1,>\n001,2,1,>,003") << 1
            << "FILE:1: error: the next state \"0x1\" (positions 11-13) is neither DUR nor a number: a run that takes "
               "this rule ends with an error\n"
               "FILE:2: error: the next state (positions 11-13) is missing: a run that takes this rule ends with an "
               "error\n"
               "FILE:3: error: state 3, the next state, has no rules: a run that takes this rule stops there\n";
        // Notes alone leave the status 0 (the "UTF-8" row); an error does not.
        QTest::newRow("moves that stay")
            << QByteArray("001,0,1,-,DUR\n001,1,1") << 1
            << "FILE:1: note: the move \"-\" (position 9) is neither < nor >: the head stays where it is\n"
               "FILE:2: error: the next state (positions 11-13) is missing: a run that takes this rule ends with an "
               "error\n"
               "FILE:2: note: the move (position 9) is missing: the head stays where it is\n";
        // The two bytes follow 13 characters of rule, a blank and an "a", hence position 16. Read
        // as windows-1254, C4 is "Ä" and B1 is "±".
        QTest::newRow("UTF-8")
            << QByteArray("001,0,1,>,002 a\xc4\xb1\n002,0,1,=,DUR") << 0
            << "FILE:1: note: the bytes C4 B1 at position 16 look like UTF-8 for \"ı\": the machine reads the Turkish "
               "code page, one byte a character, and sees \"Ä±\"\n"
               "FILE:2: note: the move \"=\" (position 9) is neither < nor >: the head stays where it is\n";
        // The three bytes fill positions 1 to 3, where the state number would stand, so the only
        // line is no rule and state 1 has none. The literal is split because a hexadecimal escape
        // would swallow the digits that follow it.
        QTest::newRow("a byte order mark")
            << QByteArray("\xef\xbb\xbf" "001,0,1,>,DUR") << 1
            << "FILE:1: note: the bytes EF BB BF at position 1 look like a UTF-8 byte order mark: the machine reads "
               "the Turkish code page, one byte a character, and sees \"ï»¿\"\n"
               "FILE:1: error: there are no rules for state 1, where every run starts: a run stops at once\n";
        // The fields stand at fixed columns; the likely cause is named
        // instead of what the columns happen to hold.
        QTest::newRow("fields off their columns")
            << QByteArray("001, 0, 1, >, 002\n002,0,1,>,0003\n003,0,1,>,DUR\n03,1,1,<,DUR") << 1
            << "FILE:1: error: spaces shift the fields: the fields stand at fixed columns (state 1-3, read 5, write "
               "7, move 9, next state 11-13)\n"
               "FILE:2: error: the next state field is 3 characters wide, but the next state here is written in 4, "
               "so the rule goes to state 0: the fields stand at fixed columns (state 1-3, read 5, write 7, move 9, "
               "next state 11-13)\n"
               "FILE:2: note: state 2: no rule leads here\n"
               "FILE:3: note: state 3: no rule leads here\n"
               "FILE:4: error: the state field is 3 characters wide, but the state here is written in 2 (001 for "
               "state 1): the fields stand at fixed columns (state 1-3, read 5, write 7, move 9, next state 11-13)\n";
        // The chain runs from 9 to 7 to 1. Nothing leads to 9, and 7 is reached from 9 alone, so
        // the two notes are worded differently.
        QTest::newRow("states no run reaches are notes")
            << QByteArray("001,0,1,>,DUR\n009,0,0,>,007\n007,0,0,>,001") << 0
            << "FILE:2: note: state 9: no rule leads here\n"
               "FILE:3: note: state 7: no rule leads here from state 1 or a state it reaches, only line 2 of a state "
               "no run reaches\n";
        QTest::newRow("no rules for state 1")
            << QByteArray("002,0,1,>,DUR") << 1
            << "FILE:1: error: there are no rules for state 1, where every run starts: a run stops at once\n";
    }
    void check()
    {
        QFETCH(QByteArray, program);
        QFETCH(int, status);
        QFETCH(QString, out);
        QTemporaryDir dir;
        const QString path = writeProgram(dir, "program ğ.vnk", program);
        QVERIFY(!path.isEmpty());
        const Result r = runRunner({"--check", path});
        // Works on a copy, since replace() changes the string in place and `out` is needed again
        // for the run from standard input. The colon in "FILE:" keeps the replacement to the start
        // of a message.
        QCOMPARE(r.out, QString(out).replace("FILE:", path + ':'));
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, status);
        // Standard input is named "-".
        const Result s = runRunner({"--check", "-"}, program);
        QCOMPARE(s.out, QString(out).replace("FILE:", "-:"));
        QCOMPARE(s.status, status);
    }

    // File names are bytes: a program whose name is not valid UTF-8 (what
    // unzip leaves of a zip made on Turkish Windows) is found by the name it
    // is given, and a name in a message shows its undecodable bytes as
    // "\xFC". The names are passed as bytes through bash's $'...'.
    void byteNames_data()
    {
        // In the commands "$0" is the runner: bash -c takes the first argument after the command
        // as $0. The backslashes are doubled so that C++ passes "\xfc" on as text and bash turns
        // it into the byte.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("run") << "\"$0\" $'G\\xfcl_\\xdcnal.vnk'" << 0
                             << "Program çalıştırıldı.\nProgram sonlandı:\n   normal sonlanma.\n"
                                "Konum: 1   Durum: 1\nAdım: 1\nBant (0-1): 10\n"
                             << "";
        QTest::newRow("check") << "\"$0\" --check $'G\\xfcl_\\xdcnal.vnk' $'k\\xf6t\\xfc.vnk'" << 1
                               << "k\\xF6t\\xFC.vnk:1: error: state 2, the next state, has no rules: "
                                  "a run that takes this rule stops there\n"
                               << "";
        QTest::newRow("missing") << "\"$0\" $'yok\\xfc.vnk'" << 2 << ""
                                 << "varnok-run: cannot open yok\\xFC.vnk: no such file or folder\n";
    }
    void byteNames()
    {
        QFETCH(QString, command);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // Paths are built as bytes from here on, because the names below are not valid UTF-8 and
        // would not survive a trip through QString.
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        // QTemporaryDir removes names by their text, which such a name has
        // not, so they are removed by their bytes.
        struct Remover {
            // Declared after `dir`, so its destructor runs first and the folder is free of these
            // files when QTemporaryDir removes it. As a destructor it also runs when a failed
            // QVERIFY returns early.
            QByteArray folder;
            ~Remover()
            {
                for (const char *name : {"G\xfcl_\xdcnal.vnk", "k\xf6t\xfc.vnk"})
                    ::unlink((folder + name).constData());
            }
        } remover{folder};
        for (const auto &[name, text] : {std::pair{QByteArray("G\xfcl_\xdcnal.vnk"), QByteArray("001,0,1,>,DUR")},
                                         std::pair{QByteArray("k\xf6t\xfc.vnk"), QByteArray("001,0,1,>,002")}}) {
            const QByteArray path = folder + name;
            FILE *f = std::fopen(path.constData(), "wb");
            QVERIFY(f);
            QCOMPARE(std::fwrite(text.constData(), 1, size_t(text.size()), f), size_t(text.size()));
            // fwrite() may leave the data in the buffer, so a write error can show up as late as
            // here.
            QCOMPARE(std::fclose(f), 0);
        }
        QProcess p;
        // The commands use bare file names, so they are found from this folder, and the messages
        // show the name without a path.
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral("bash"), {QStringLiteral("-c"), command, QStringLiteral(VARNOK_RUN_PATH)});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
        QCOMPARE(p.exitCode(), status);
    }

    // Each file gets its own report; the worst decides the status.
    void checkSeveralFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("status");
        QTest::newRow("notes only") << QStringList{"note", "clean"} << 0;
        QTest::newRow("an error") << QStringList{"note", "error", "clean"} << 1;
        // Status 2 for the file that cannot be opened outranks the 1 of the file with an error.
        // The note after it is still expected, so the check has to go on past the missing file.
        QTest::newRow("an unreadable file") << QStringList{"error", "missing", "note"} << 2;
    }
    void checkSeveralFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QMap<QString, QByteArray> programs = {{"clean", "001,0,1,>,DUR"},
                                                    {"note", "001,0,1,-,DUR"},
                                                    {"error", "001,0,1,>,002"}};
        const QMap<QString, QString> reports = {
            {"clean", ""},
            {"note", "FILE:1: note: the move \"-\" (position 9) is neither < nor >: the head stays where it is\n"},
            {"error", "FILE:1: error: state 2, the next state, has no rules: a run that takes this rule stops there\n"}};
        QStringList args{"--check"};
        QString out;
        QString err;
        for (const QString &name : std::as_const(files)) {
            const QString path = dir.filePath(name + ".vnk");
            // A name without a program, such as "missing", is passed to the runner without being
            // written. Its message is expected on standard error, while the reports of the others
            // collect on standard output in the order of the arguments.
            if (programs.contains(name)) {
                QVERIFY(!writeProgram(dir, name + ".vnk", programs[name]).isEmpty());
                out += QString(reports[name]).replace("FILE:", path + ':');
            } else {
                err += "varnok-run: cannot open " + path + ": no such file or folder\n";
            }
            args << path;
        }
        const Result r = runRunner(args);
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
        QCOMPARE(r.status, status);
    }

    // The runner's own texts follow the locale; the machine's texts and the
    // trace are the same in every one.
    void languages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err"); // PROGRAM stands for the program's path
        QTest::addColumn<QString>("out");
        const QString tr = QStringLiteral("LC_ALL=tr_TR.UTF-8");
        const QString en = QStringLiteral("LC_ALL=en_US.UTF-8");
        QTest::newRow("missing file, Turkish") << tr << QStringList{"/nonexistent/x.vnk"}
                                               << "varnok-run: /nonexistent/x.vnk dosyası açılamıyor: böyle bir dosya ya "
                                                  "da klasör yok\n"
                                               << "";
        QTest::newRow("missing file, English") << en << QStringList{"/nonexistent/x.vnk"}
                                               << "varnok-run: cannot open /nonexistent/x.vnk: no such file or folder\n"
                                               << "";
        // Works because runRunner() takes LC_ALL out of the environment first; otherwise LC_ALL
        // would decide.
        QTest::newRow("a folder, Turkish through LANG")
            << "LANG=tr_TR.UTF-8" << QStringList{"/"} << "varnok-run: / dosyası açılamıyor: bu bir klasör\n" << "";
        QTest::newRow("usage error, Turkish")
            << tr << QStringList{"--position", "-1", "PROGRAM"}
            << "varnok-run: --position 0'dan 4095'e kadar bir tamsayı ister, '-1' değil\n"
               "kullanım: varnok-run [seçenekler] DOSYA\n"
               "          varnok-run --check DOSYA...\n"
               "Daha fazlası için 'varnok-run --help' yazın.\n"
            << "";
        QTest::newRow("usage error, English")
            << en << QStringList{"--fast", "PROGRAM"}
            << "varnok-run: unexpected argument '--fast'\n"
               "usage: varnok-run [options] FILE\n"
               "       varnok-run --check FILE...\n"
               "Try 'varnok-run --help' for more.\n"
            << "";
        QTest::newRow("check, Turkish")
            << tr << QStringList{"--check", "PROGRAM"} << ""
            << "PROGRAM:1: hata: sonraki durum \"0x1\" (11-13. konumlar) ne DUR ne de bir sayı: bu kuralı alan bir "
               "çalışma hatayla biter\n"
               "PROGRAM:3: not: hareket \"-\" (9. konum) ne < ne de >: kafa yerinde kalır\n"
               "PROGRAM:4: not: 9. durum: buraya hiçbir kural götürmüyor\n";
        const QString run = "step 1: state 1, position 0, read \"0\", write \"1\", move right, next 2, line 2\n"
                            "step 2: state 2, position 1, read \"0\", write \"1\", move stay, next DUR, line 3\n"
                            "Program çalıştırıldı.\nProgram sonlandı:\n   normal sonlanma.\n"
                            "Konum: 1   Durum: 2\nAdım: 2\nBant (0-1): 11\n";
        QTest::newRow("run and trace, Turkish") << tr << QStringList{"--trace", "--tape", "00", "PROGRAM"} << "" << run;
        QTest::newRow("run and trace, English") << en << QStringList{"--trace", "--tape", "00", "PROGRAM"} << "" << run;
        // With a 1 on the tape the first line of the program fires, whose next state is 0x1. Its
        // message belongs to the machine and stays the same under the Turkish locale.
        QTest::newRow("a machine error, Turkish")
            << tr << QStringList{"--tape", "1", "PROGRAM"} << "'0x1' is not a valid integer value.\n"
            << "Program çalıştırıldı.\nKonum: 1   Durum: 1\nAdım: 1\nBant (0-1): 10\n";
    }
    void languages()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        QFETCH(QString, out);
        QTemporaryDir dir;
        const QString path = writeProgram(dir, "p.vnk", "001,1,1,>,0x1\n001,0,1,>,002\n002,0,1,-,DUR\n009,0,0,>,001");
        QVERIFY(!path.isEmpty());
        // The replacement is case-sensitive, so the machine's own "Program çalıştırıldı." in the
        // expected output is left alone.
        args.replaceInStrings(QStringLiteral("PROGRAM"), path);
        const Result r = runRunner(args, QByteArray(), locale);
        QCOMPARE(r.err, QString(err).replace("PROGRAM", path));
        QCOMPARE(r.out, QString(out).replace("PROGRAM", path));
    }

    // --help in each language: every option, every section, 79 columns.
    void help_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("English") << "LC_ALL=C.UTF-8" << QStringList{"\nOptions:\n", "\nTrace (--trace)", "\nExit status:\n"};
        QTest::newRow("Turkish") << "LC_ALL=tr_TR.UTF-8" << QStringList{"\nSeçenekler:\n", "\nİz (--trace)", "\nÇıkış durumu:\n"};
    }
    void help()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, parts);
        const Result help = runRunner({"--help"}, QByteArray(), locale);
        QCOMPARE(help.status, 0);
        QCOMPARE(help.err, QString());
        // The line break and two blanks in front demand that the option starts an entry of its
        // own; a mention inside another entry's text does not count.
        for (const char *option : {"--position N", "--tape TEXT", "--lite", "--max-steps N", "--trace", "--check",
                                   "-h, --help", "--version"})
            QVERIFY2(help.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(option))), option);
        // The trace's format is the same in every language.
        parts << "\n  step N: state S, position P, read \"R\", write \"W\", move M, next X, line L\n" << "\n  4  ";
        for (const QString &part : std::as_const(parts))
            QVERIFY2(help.out.contains(part), qPrintable(part));
        // size() counts UTF-16 units. The Turkish letters take one each, so for these texts it
        // equals the number of columns.
        for (const QString &line : help.out.split('\n'))
            QVERIFY2(line.size() <= 79, qPrintable(line));
    }

    void helpAndVersion()
    {
        const Result help = runRunner({"--help"});
        QCOMPARE(help.status, 0);
        QCOMPARE(runRunner({"-h"}).out, help.out);

        const Result version = runRunner({"--version"});
        QCOMPARE(version.out, QStringLiteral("varnok-run " VARNOK_VERSION "\n"));
        QCOMPARE(version.status, 0);
    }

    // A program's control characters reach a terminal only in caret
    // notation; a pipe gets every byte. Each stream decides for itself.
    void controlCharacters_data()
    {
        // Three arrangements per row: both streams on pipes, both on one terminal, and standard
        // error alone on the terminal. Caret notation adds 64 to the code: ESC, 27, becomes "^["
        // and a tab, 9, becomes "^I". DEL shows as "^?", and for 9D the high bit becomes "M-",
        // which leaves 1D, "^]".
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("pipeOut"); // FILE stands for the file's name
        QTest::addColumn<QString>("pipeErr");
        QTest::addColumn<QString>("terminal"); // both streams on one terminal
        QTest::addColumn<QString>("terminalErr");
        QTest::newRow("ESC on the tape and in the next state")
            << QByteArray("001,0,\x1b,>,\x1b[2") << QStringList() << 3
            << "Program çalıştırıldı.\nKonum: 1   Durum: 1\nAdım: 1\nBant (0-1): \x1b" "0\n"
            << "'\x1b[2' is not a valid integer value.\n"
            << "Program çalıştırıldı.\n'^[[2' is not a valid integer value.\nKonum: 1   Durum: 1\nAdım: 1\nBant (0-1): ^[0\n"
            << "'^[[2' is not a valid integer value.\n";
        // The last line, "004,0", ends before column 7, so its rule writes a zero byte, stays and
        // has an empty next state. The expected text adds that byte as QChar(0), because a literal
        // would end there.
        QTest::newRow("DEL, a C1 code, a tab and NUL in the trace")
            << QByteArray("001,0,\x7f,>,002\n002,0,\x9d,>,003\n003,0,\t,>,004\n004,0") << QStringList{"--trace"} << 3
            << QString("step 1: state 1, position 0, read \"0\", write \"\x7f\", move right, next 2, line 1\n"
                       "step 2: state 2, position 1, read \"0\", write \"\u009d\", move right, next 3, line 2\n"
                       "step 3: state 3, position 2, read \"0\", write \"\t\", move right, next 4, line 3\n"
                       "step 4: state 4, position 3, read \"0\", write \"")
                   + QChar(0)
                   + QString("\", move stay, next \"\" (not a number), line 4\n"
                             "Program çalıştırıldı.\nKonum: 3   Durum: 4\nAdım: 4\nBant (0-3): \x7f\u009d\t")
                   + QChar(0) + "\n"
            << "'' is not a valid integer value.\n"
            << "step 1: state 1, position 0, read \"0\", write \"^?\", move right, next 2, line 1\n"
               "step 2: state 2, position 1, read \"0\", write \"M-^]\", move right, next 3, line 2\n"
               "step 3: state 3, position 2, read \"0\", write \"^I\", move right, next 4, line 3\n"
               "step 4: state 4, position 3, read \"0\", write \"^@\", move stay, next \"\" (not a number), line 4\n"
               "Program çalıştırıldı.\n'' is not a valid integer value.\nKonum: 3   Durum: 4\nAdım: 4\nBant (0-3): ^?M-^]^I^@\n"
            << "'' is not a valid integer value.\n";
        QTest::newRow("the check quotes a field")
            << QByteArray("001,0,1,\x1b,DUR") << QStringList{"--check"} << 0
            << "FILE:1: note: the move \"\x1b\" (position 9) is neither < nor >: the head stays where it is\n"
            << ""
            << "FILE:1: note: the move \"^[\" (position 9) is neither < nor >: the head stays where it is\n"
            << "";
    }
    void controlCharacters()
    {
        QFETCH(QByteArray, program);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, pipeOut);
        QFETCH(QString, pipeErr);
        QFETCH(QString, terminal);
        QFETCH(QString, terminalErr);
        QTemporaryDir dir;
        const QString path = writeProgram(dir, "p.vnk", program);
        QVERIFY(!path.isEmpty());
        // Takes the text by value, so the fetched columns stay unchanged and can be used for more
        // than one comparison.
        const auto named = [&](QString text) { return text.replace("FILE:", path + ':'); };
        const QStringList all = args + QStringList{path};

        const Result piped = runRunner(all);
        QCOMPARE(piped.out, named(pipeOut));
        QCOMPARE(piped.err, pipeErr);
        QCOMPARE(piped.status, status);

        // Both streams share one terminal here, so this also fixes their order: the error message
        // has to appear after the start line and before the summary.
        const TerminalResult both = runOnTerminal(all, false);
        QCOMPARE(QString::fromUtf8(both.terminal), named(terminal));
        QCOMPARE(both.status, status);

        // Standard output keeps the raw bytes on its pipe, while standard error in the same run
        // gets caret notation.
        const TerminalResult split = runOnTerminal(all, true);
        QCOMPARE(QString::fromUtf8(split.pipe), named(pipeOut));
        QCOMPARE(QString::fromUtf8(split.terminal), terminalErr);
        QCOMPARE(split.status, status);
    }

    // Generated programs, each run by the runner and by the model from the
    // same start, on both editions. Short programs: odd separators, short
    // lines, blank and comment lines, hex and padded state fields, lower-case
    // halting words and bad next states. Hundreds of states: long runs that
    // wander through most of them, with duplicate rules, split blocks, lines
    // below a blank or comment line, state -1 and the rarer stops.
    void agreesWithModel_data()
    {
        // The seeds are fixed, so a failing program comes up again in the next run. Both rows set
        // a step limit, since many generated programs would never stop by themselves.
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("programs");
        QTest::addColumn<int>("maxSteps");
        // How many programs' runs must go through at least 200 states.
        QTest::addColumn<int>("wideRuns");
        QTest::newRow("short programs") << Shape::Short << quint32(20261222) << 300 << 2000 << 0;
        QTest::newRow("hundreds of states") << Shape::ManyStates << quint32(20261223) << 60 << 5000 << 20;
    }
    void agreesWithModel()
    {
        QFETCH(Shape, shape);
        QFETCH(quint32, seed);
        QFETCH(int, programs);
        QFETCH(int, maxSteps);
        QFETCH(int, wideRuns);
        QRandomGenerator rng(seed);
        QTemporaryDir dir;
        // Mismatches are counted and logged with the program and its arguments, and the loop goes
        // on; the verdict comes after the last program.
        int mismatches = 0;
        int traceMismatches = 0;
        int wide = 0;
        for (int n = 0; n < programs; ++n) {
            const Case c = shape == Shape::Short ? shortProgram(rng) : manyStates(rng);
            const std::string &text = c.text;
            // The model reads lines as the editor gives them.
            model::Model m;
            m.lite = c.lite;
            // Drop the piece after a final break, as the line access does.
            {
                // "\r\n", "\r" and "\n" each end a line, a pair counting as one. `pending` is true
                // only while characters have come since the last break: "a\n" gives one line,
                // "a\n\nb" gives "a", "" and "b". Blank lines in the middle have to be kept, since
                // they end the search for a state.
                std::vector<std::string> split;
                std::string cur;
                bool pending = false;
                for (size_t i = 0; i < text.size(); ++i) {
                    if (text[i] == '\r' || text[i] == '\n') {
                        split.push_back(cur);
                        cur.clear();
                        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                            ++i;
                        pending = false;
                    } else {
                        cur += text[i];
                        pending = true;
                    }
                }
                if (pending)
                    split.push_back(cur);
                m.lines = split;
            }
            m.run(c.position, c.inscription, maxSteps);
            if (m.statesSeen.size() >= 200)
                ++wide;
            QString expectedOut = m.out.join('\n') + '\n' + m.summary() + '\n';
            // The bad next state comes first, because such a run may also have left a stop
            // message. Otherwise the last message decides, so a tape end followed by a normal halt
            // is 0.
            int expectedStatus = m.badNext ? 3 : (m.last == "normal sonlanma." ? 0 : 1);

            const QString path = writeProgram(dir, QString("p%1.vnk").arg(n), QByteArray(text.data(), qsizetype(text.size())));
            QVERIFY(!path.isEmpty());
            QStringList args{"--position", QString::number(c.position), "--tape", QString::fromLatin1(c.inscription.c_str()),
                             "--max-steps", QString::number(maxSteps), path};
            if (m.lite)
                args.prepend("--lite");
            Result r = runRunner(args);
            // Standard error is compared only when the model expects an error text.
            if (r.out != expectedOut || r.status != expectedStatus || (m.badNext && r.err != m.error + '\n')) {
                ++mismatches;
                qWarning().noquote() << "program:" << QString::fromLatin1(text.c_str()).replace('\r', "\\r").replace('\n', "\\n")
                                     << "args:" << args.join(' ') << "\nexpected:" << expectedOut << expectedStatus
                                     << "\nactual:" << r.out << r.status << r.err;
            }
            // The trace, transition by transition, then the same lines.
            const QString expectedTrace = m.trace.isEmpty() ? expectedOut : m.trace.join('\n') + '\n' + expectedOut;
            Result t = runRunner(QStringList{"--trace"} + args);
            if (t.out != expectedTrace || t.status != expectedStatus || (m.badNext && t.err != m.error + '\n')) {
                ++traceMismatches;
                qWarning().noquote() << "program:" << QString::fromLatin1(text.c_str()).replace('\r', "\\r").replace('\n', "\\n")
                                     << "args: --trace" << args.join(' ') << "\nexpected:" << expectedTrace << expectedStatus
                                     << "\nactual:" << t.out << t.status << t.err;
            }
        }
        QCOMPARE(mismatches, 0);
        QCOMPARE(traceMismatches, 0);
        // Checks the generator rather than the runner: if its programs stopped early, the
        // comparison would pass without having tried long runs through many states.
        QVERIFY2(wide >= wideRuns, qPrintable(QString("only %1 runs went through 200 states or more").arg(wide)));
    }

private:
    // One generated program with the start it is run from, so that the model and the runner
    // receive the same values.
    struct Case {
        std::string text;
        bool lite = false;
        int position = 0;
        std::string inscription;
    };

    static Case shortProgram(QRandomGenerator &rng)
    {
        // All of these are three characters wide, so the later columns stay in place whichever is
        // picked. "1,0" is no number and "-01" reads -1, so both end the search for the other
        // states; "$01" and "  1" are further spellings of state 1.
        const char *stateFields[] = {"001", "002", "003", "  1", "  2", "+03", "$01", "$02", "1,0", "-01", "000", "004"};
        const char *nextFields[] = {"001", "002", "003", "DUR", "dur", "Dur", "  2", "$03", "+01", "-01", "xx", "DU", "", "000"};
        const char symbols[] = {'0', '1', 'a', ' ', 'L'};
        const char moves[] = {'<', '>', '-', '=', '>', '<'};
        // The machine goes by columns and never looks at what stands between the fields, so any
        // single character will do.
        const char seps[] = {',', ';', ' ', ',', ','};
        std::vector<std::string> lines;
        const int count = 1 + int(rng.bounded(12));
        for (int i = 0; i < count; ++i) {
            // One line in twenty is blank and one in twenty a comment. Either hides the rules
            // below it from the search.
            const quint32 kind = rng.bounded(20);
            if (kind == 0) {
                lines.push_back("");
                continue;
            }
            if (kind == 1) {
                lines.push_back("; not a rule");
                continue;
            }
            std::string l = stateFields[rng.bounded(int(std::size(stateFields)))];
            l += seps[rng.bounded(int(std::size(seps)))];
            l += symbols[rng.bounded(int(std::size(symbols)))];
            l += seps[rng.bounded(int(std::size(seps)))];
            l += symbols[rng.bounded(int(std::size(symbols)))];
            l += seps[rng.bounded(int(std::size(seps)))];
            l += moves[rng.bounded(int(std::size(moves)))];
            l += seps[rng.bounded(int(std::size(seps)))];
            l += nextFields[rng.bounded(int(std::size(nextFields)))];
            // After a next state shorter than three characters the comment moves into columns 11
            // to 13: "DU" becomes "DU ", and an empty field becomes " co".
            if (rng.bounded(4) == 0)
                l += " comment";
            // One line in eight is cut to a random length, from nothing up to its full length,
            // which leaves fields missing.
            if (rng.bounded(8) == 0)
                l.resize(rng.bounded(int(l.size()) + 1));
            lines.push_back(l);
        }
        Case c;
        const char *breaks[] = {"\r\n", "\n", "\r"};
        for (size_t i = 0; i < lines.size(); ++i) {
            c.text += lines[i];
            // The last line gets a break in half of the cases; the draw is made for that line
            // alone. A "\r" followed by a blank line that ends in "\n" merges into one break,
            // which does no harm, as the model splits the finished text and not this list.
            if (i + 1 < lines.size() || rng.bounded(2))
                c.text += breaks[rng.bounded(3)];
        }
        c.lite = rng.bounded(2) == 1;
        // A third of the programs start anywhere; the others start on cells 0 to 5 or 4090 to
        // 4095, where a few moves run off the tape. An inscription there may reach past the last
        // cell and is cut.
        c.position = rng.bounded(3) == 0 ? int(rng.bounded(4096)) : int(rng.bounded(2)) * 4090 + int(rng.bounded(6));
        for (quint32 k = rng.bounded(8); k > 0; --k)
            c.inscription += symbols[rng.bounded(int(std::size(symbols)))];
        return c;
    }

    template<typename List>
    static void shuffle(QRandomGenerator &rng, List &list)
    {
        // Swaps each place, from the last down, with a random one at or before it, so all orders
        // are possible. The result depends on the numbers drawn from rng alone and is therefore
        // repeatable by the seed.
        for (size_t i = list.size(); i > 1; --i)
            std::swap(list[i - 1], list[rng.bounded(quint32(i))]);
    }

    // A state number as a rule line writes it: mostly three digits, sometimes
    // padded with blanks, signed or in hexadecimal.
    static std::string stateField(QRandomGenerator &rng, int s)
    {
        char buf[16];
        // Each form is exactly three characters wide for the numbers used here, which stay below
        // 1000; a wider field would shift the columns after it. The limits 256 and 100 keep the
        // hexadecimal and the signed form to two digits, and a larger number falls through to the
        // plain form. State 7 can appear as "  7", "$07", "+07" or "007".
        const quint32 form = rng.bounded(40);
        if (form == 0)
            std::snprintf(buf, sizeof buf, "%3d", s);
        else if (form == 1 && s < 256)
            std::snprintf(buf, sizeof buf, "$%02X", s);
        else if (form == 2 && s < 100)
            std::snprintf(buf, sizeof buf, "+%02d", s);
        else
            std::snprintf(buf, sizeof buf, "%03d", s);
        return buf;
    }

    static Case manyStates(QRandomGenerator &rng)
    {
        const int states = 200 + int(rng.bounded(600));
        // The rules go on to one of the two states after theirs in a ring of
        // all states, so that a run goes round through most of them; a few
        // per program do one of the rarer things.
        auto nextField = [&](const int successors[2], bool rare) -> std::string {
            // The comparison serves as the index: four times in five it is 0, the next state in
            // the ring, and otherwise 1, the one after that.
            if (!rare)
                return stateField(rng, successors[rng.bounded(5) == 0]);
            const char *fields[] = {"DUR", "dur", "dUr", "xx", "DU", "-01", "  ", "$1", "2"};
            // Two values more than there are fields: the first extra one gives a state above the
            // highest in use, the second gives state 0. Neither has rules. A field of fewer than
            // three characters is completed by a trailing comment, so "$1" reads 1 at the end of a
            // line but is no number before " ; yorum".
            const quint32 k = rng.bounded(int(std::size(fields)) + 2);
            if (k == std::size(fields))
                return stateField(rng, states + 1 + int(rng.bounded(50))); // no such state
            if (k == std::size(fields) + 1)
                return "000";
            return fields[k];
        };
        const char writes[] = {'0', '1', '0', '1', '0', '1', '0', '1'};
        auto rule = [&](const std::string &state, char read, const int successors[2], bool rare) {
            std::string l = state + ',' + read + ',';
            // Now and then a symbol that not every state, or none, reads.
            const quint32 w = rng.bounded(1000);
            // Of 1000 draws, 994 write 0 or 1, five write "a", which most blocks read, and one
            // writes "x", which no generated rule reads. A run that comes back to an "x" stops
            // with a missing rule.
            l += w < 994 ? writes[w % 8] : w < 999 ? 'a' : 'x';
            l += ',';
            // Left and right are equally likely, 9 in 20 each, so the head wanders around its
            // start instead of heading for an end of the tape.
            const quint32 mv = rng.bounded(20);
            l += mv < 9 ? '<' : mv < 18 ? '>' : '-';
            l += ',' + nextField(successors, rare);
            if (rng.bounded(10) == 0)
                l += " ; yorum";
            return l;
        };

        std::vector<int> order;
        for (int s = 1; s <= states; ++s)
            order.push_back(s);
        shuffle(rng, order);
        const int rules = states * 5 / 2;
        // Two chances in `rules` for each rule keep the rare next states to a few per program of
        // any size. With 400 states that is 2 in 1000.
        auto rare = [&] { return rng.bounded(quint32(rules)) < 2; };
        const int unreached[2] = {1, 1};
        std::vector<std::vector<std::string>> blocks;
        for (size_t i = 0; i < order.size(); ++i) {
            const std::string field = stateField(rng, order[i]);
            // The modulo closes the ring: the successors of the last state in the order are the
            // first two.
            const int successors[2] = {order[(i + 1) % order.size()], order[(i + 2) % order.size()]};
            // Every block reads 0 and 1, the symbols written nearly always. One block in twenty
            // lacks "a", which leaves a missing rule for a run to meet there.
            std::string reads = "01";
            if (rng.bounded(20))
                reads += 'a';
            if (rng.bounded(5) == 0)
                reads += rng.bounded(2) ? ' ' : 'L';
            shuffle(rng, reads);
            // A second rule for a symbol the block already reads is never used.
            if (rng.bounded(10) == 0)
                reads += reads[rng.bounded(quint32(reads.size()))];
            blocks.emplace_back();
            for (char r : reads)
                blocks.back().push_back(rule(field, r, successors, rare()));
        }
        // A second block of a state, further down, is never reached.
        for (quint32 k = rng.bounded(8); k > 0; --k) {
            // The place drawn lies between the one right after block b and the very end, so the
            // added rules stand below the block whose state they repeat. The first three
            // characters of its first rule are the state field, spelling included.
            const size_t b = rng.bounded(quint32(blocks.size()));
            const std::string state = blocks[b].front().substr(0, 3);
            blocks.insert(blocks.begin() + qsizetype(b + 1 + rng.bounded(quint32(blocks.size() - b))),
                          {rule(state, '0', unreached, false), rule(state, 'a', unreached, false)});
        }
        std::vector<std::string> lines;
        for (const auto &block : blocks)
            lines.insert(lines.end(), block.begin(), block.end());
        // Below a blank or comment line: rules no search reaches, and the
        // rules of state -1.
        if (rng.bounded(3) == 0) {
            // Either line reads as state -1. It ends the search for all numbered states and begins
            // the block of state -1, so the "-01" rules directly below it can be used by a run
            // that was sent there. They stop counting at the first line with another number.
            lines.push_back(rng.bounded(2) ? "" : "; son");
            for (quint32 k = rng.bounded(6); k > 0; --k)
                lines.push_back(rule(rng.bounded(2) ? std::string("-01") : stateField(rng, 1 + int(rng.bounded(states))),
                                     "01a"[rng.bounded(3)], unreached, false));
        }
        Case c;
        // Every line ends in a break, the last one too, so the model's splitting leaves no piece
        // after it.
        for (const std::string &l : lines)
            c.text += l + "\r\n";
        c.lite = rng.bounded(2) == 1;
        // Three in four programs start in the middle of the tape, which leaves room for long runs.
        // The others start on cells 0 to 3 or 4092 to 4095, to meet the ends.
        c.position = rng.bounded(4) == 0 ? int(rng.bounded(2)) * 4092 + int(rng.bounded(4)) : 2048;
        for (quint32 k = rng.bounded(6); k > 0; --k)
            c.inscription += "01"[rng.bounded(2)];
        return c;
    }
};

// Supplies main() with a QCoreApplication and no GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestRunner)
#include "test_runner.moc"
