// The headless runner as a whole process: its output and exit status, and
// its agreement with a plain line-by-line model of the machine on a few
// hundred generated programs.

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "support/fullfilesystem.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Where a run's standard output goes in the tests of a full output.
enum class OutputTarget { DevFull, FullDisk };
Q_DECLARE_METATYPE(OutputTarget)

namespace {

struct Result {
    QString out;
    QString err;
    int status = -1;
};

Result runRunner(const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(VARNOK_RUN_PATH), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return {};
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
            p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

// The model: the rules exactly as written for the interpreter, one line at a
// time, with nothing compiled. Its own integer reading, its own line access.
namespace model {

std::optional<int> toInt(const std::string &s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = false, hex = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    else if (i < s.size() && s[i] == '$')
        hex = true, ++i;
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
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (neg)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return std::nullopt;
    return int(v);
}

struct Model {
    std::vector<std::string> lines;
    bool lite = false;
    std::string tape = std::string(4096, '0');
    int head = 0, state = 1;
    bool running = false;
    long long steps = 0;
    QStringList out;
    QString last;
    bool badNext = false;
    QString error;

    std::set<int> statesSeen;

    const std::string &line(size_t i) const
    {
        static const std::string empty;
        return i < lines.size() ? lines[i] : empty;
    }
    static char at(const std::string &l, size_t pos) { return pos <= l.size() ? l[pos - 1] : '\0'; }
    static int lineState(const std::string &l)
    {
        auto v = toInt(l.substr(0, std::min<size_t>(3, l.size())));
        return v ? *v : -1;
    }
    void stop(const QString &m)
    {
        out << "Program sonlandı:" << "   " + m;
        running = false;
        last = m;
    }
    void step()
    {
        statesSeen.insert(state);
        size_t i = 0;
        while (true) {
            int s = lineState(line(i));
            if (s == state || s == -1)
                break;
            ++i;
        }
        if (i + 1 > lines.size()) {
            stop("belirtilen durum bulunamadı!");
            return;
        }
        for (;;) {
            if (i >= lines.size() || lineState(line(i)) != state) {
                stop(QString::number(state) + ". durum için koşul eksik!");
                return;
            }
            const std::string l = line(i++);
            if (at(l, 5) != tape[size_t(head)])
                continue;
            tape[size_t(head)] = at(l, 7);
            ++steps;
            const char mv = at(l, 9);
            if (mv == '<') {
                if (head <= 0) {
                    if (!lite)
                        stop("bant aşımı!");
                } else
                    --head;
            } else if (mv == '>') {
                if (head >= 4095) {
                    if (!lite)
                        stop("bant aşımı!");
                } else
                    ++head;
            }
            std::string next = l.size() > 10 ? l.substr(10, 3) : std::string();
            std::string up = next;
            for (char &c : up)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 32);
            if (up == "DUR") {
                stop("normal sonlanma.");
                return;
            }
            auto v = toInt(next);
            if (!v) {
                badNext = true;
                error = QString::fromLatin1("'%1' is not a valid integer value.").arg(QString::fromLatin1(next.c_str()));
                return;
            }
            state = *v;
            return;
        }
    }
    void run(int position, const std::string &inscription, long long maxSteps)
    {
        out << "Program çalıştırıldı.";
        running = true;
        head = position;
        for (size_t k = 0; k < inscription.size() && position + k < 4096; ++k)
            tape[position + k] = inscription[k];
        state = 1;
        while (running && !badNext) {
            if (steps >= maxSteps) {
                stop("durdurulma.");
                break;
            }
            step();
        }
    }
    QString summary() const
    {
        int l = head, r = head;
        for (int i = 0; i < 4096; ++i)
            if (tape[size_t(i)] != '0')
                l = std::min(l, i), r = std::max(r, i);
        QStringList s;
        s << QString("Konum: %1   Durum: %2").arg(head).arg(state) << QString("Adım: %1").arg(steps)
          << QString("Bant (%1-%2): %3").arg(l).arg(r).arg(QString::fromLatin1(tape.data() + l, r - l + 1));
        return s.join('\n');
    }
};

} // namespace model

enum class Shape { Short, ManyStates };

} // namespace

Q_DECLARE_METATYPE(Shape)

class TestRunner : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("missing rule, Turkish inscription")
            << QByteArray("001,\xfe,\xe7,>,001\n") << QStringList{"--position", "3", "--tape", "şşğ"} << 1
            << "Program çalıştırıldı.\nProgram sonlandı:\n   1. durum için koşul eksik!\n"
               "Konum: 5   Durum: 1\nAdım: 2\nBant (3-5): ççğ\n"
            << "";
        QTest::newRow("tape end then halt") << QByteArray("001,0,1,<,DUR") << QStringList() << 0
                                            << "Program çalıştırıldı.\nProgram sonlandı:\n   bant aşımı!\n"
                                               "Program sonlandı:\n   normal sonlanma.\n"
                                               "Konum: 0   Durum: 1\nAdım: 1\nBant (0-0): 1\n"
                                            << "";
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
        QTest::newRow("position not a number") << QByteArray("001,0,1,>,DUR") << QStringList{"--position", "x"} << 2
                                               << "Program çalıştırıldı.\n"
                                               << "varnok-run: 'x' is not a valid integer value.\n";
        QTest::newRow("position off the tape") << QByteArray("001,0,1,>,DUR") << QStringList{"--position", "4096"} << 2
                                               << "Program çalıştırıldı.\n"
                                               << "varnok-run: Konum 0'dan 4095'e kadar bir tamsayı olmalı!\n";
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
        const QString path = dir.filePath("program ğ.vnk");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(program);
        f.close();
        Result r = runRunner(args + QStringList{path});
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
        QCOMPARE(r.status, status);
        // Standard input gives the same run.
        Result s = runRunner(args + QStringList{"-"}, program);
        QCOMPARE(s.out, out);
        QCOMPARE(s.status, status);
    }

    // Output that falls short (standard output on a full disk, or on
    // /dev/full) gives the write error and the status of a failed run
    // rather than the status of the run, whether the output fits in the
    // output buffer or not.
    void fullOutput_data()
    {
        QTest::addColumn<OutputTarget>("target");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("args");
        for (const auto &[target, name] :
             {std::pair{OutputTarget::DevFull, "/dev/full"}, std::pair{OutputTarget::FullDisk, "full disk"}}) {
            QTest::addRow("%s, a few lines", name) << target << QByteArray("001,0,1,>,DUR") << QStringList();
            QTest::addRow("%s, more than the output buffer", name)
                << target << QByteArray("001,0,1,>,001") << QStringList{"--max-steps", "4095"};
        }
    }
    void fullOutput()
    {
        QFETCH(OutputTarget, target);
        QFETCH(QByteArray, program);
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const QString path = dir.filePath("p.vnk");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(program);
        f.close();
        FullFileSystem disk;
        QString out = QStringLiteral("/dev/full");
        if (target == OutputTarget::FullDisk) {
            const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), 64);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            out = dir.filePath(QStringLiteral("disk/out.txt"));
            QVERIFY(disk.fill(0));
        }
        QProcess p;
        p.setStandardOutputFile(out);
        p.start(QStringLiteral(VARNOK_RUN_PATH), args + QStringList{path});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QStringLiteral("varnok-run: Stream yazma hatası.\n"));
        QCOMPARE(p.exitCode(), 2);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("no file") << QStringList() << "no program file given";
        QTest::newRow("missing value") << QStringList{"--position"} << "--position needs a value";
        QTest::newRow("bad max steps") << QStringList{"--max-steps", "-1", "f"} << "--max-steps needs a whole number";
        QTest::newRow("unknown option") << QStringList{"--fast", "f"} << "unexpected argument '--fast'";
        QTest::newRow("missing file") << QStringList{"/nonexistent/x.vnk"} << "/nonexistent/x.vnk dosyası açılamıyor.";
        QTest::newRow("directory") << QStringList{"/tmp"} << "/tmp dosyası açılamıyor.";
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        Result r = runRunner(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // Generated programs, each run by the runner and by the model from the
    // same start, on both editions. Short programs: odd separators, short
    // lines, blank and comment lines, hex and padded state fields, lower-case
    // halting words and bad next states. Hundreds of states: long runs that
    // wander through most of them, with duplicate rules, split blocks, lines
    // below a blank or comment line, state -1 and the rarer stops.
    void agreesWithModel_data()
    {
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
        int mismatches = 0;
        int wide = 0;
        for (int n = 0; n < programs; ++n) {
            const Case c = shape == Shape::Short ? shortProgram(rng) : manyStates(rng);
            const std::string &text = c.text;
            // The model reads lines as the editor gives them.
            model::Model m;
            m.lite = c.lite;
            // Drop the piece after a final break, as the line access does.
            {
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
            int expectedStatus = m.badNext ? 3 : (m.last == "normal sonlanma." ? 0 : 1);

            const QString path = dir.filePath(QString("p%1.vnk").arg(n));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.data(), qint64(text.size()));
            f.close();
            QStringList args{"--position", QString::number(c.position), "--tape", QString::fromLatin1(c.inscription.c_str()),
                             "--max-steps", QString::number(maxSteps), path};
            if (m.lite)
                args.prepend("--lite");
            Result r = runRunner(args);
            if (r.out != expectedOut || r.status != expectedStatus || (m.badNext && r.err != m.error + '\n')) {
                ++mismatches;
                qWarning().noquote() << "program:" << QString::fromLatin1(text.c_str()).replace('\r', "\\r").replace('\n', "\\n")
                                     << "args:" << args.join(' ') << "\nexpected:" << expectedOut << expectedStatus
                                     << "\nactual:" << r.out << r.status << r.err;
            }
        }
        QCOMPARE(mismatches, 0);
        QVERIFY2(wide >= wideRuns, qPrintable(QString("only %1 runs went through 200 states or more").arg(wide)));
    }

private:
    struct Case {
        std::string text;
        bool lite = false;
        int position = 0;
        std::string inscription;
    };

    static Case shortProgram(QRandomGenerator &rng)
    {
        const char *stateFields[] = {"001", "002", "003", "  1", "  2", "+03", "$01", "$02", "1,0", "-01", "000", "004"};
        const char *nextFields[] = {"001", "002", "003", "DUR", "dur", "Dur", "  2", "$03", "+01", "-01", "xx", "DU", "", "000"};
        const char symbols[] = {'0', '1', 'a', ' ', 'L'};
        const char moves[] = {'<', '>', '-', '=', '>', '<'};
        const char seps[] = {',', ';', ' ', ',', ','};
        std::vector<std::string> lines;
        const int count = 1 + int(rng.bounded(12));
        for (int i = 0; i < count; ++i) {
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
            if (rng.bounded(4) == 0)
                l += " comment";
            if (rng.bounded(8) == 0)
                l.resize(rng.bounded(int(l.size()) + 1));
            lines.push_back(l);
        }
        Case c;
        const char *breaks[] = {"\r\n", "\n", "\r"};
        for (size_t i = 0; i < lines.size(); ++i) {
            c.text += lines[i];
            if (i + 1 < lines.size() || rng.bounded(2))
                c.text += breaks[rng.bounded(3)];
        }
        c.lite = rng.bounded(2) == 1;
        c.position = rng.bounded(3) == 0 ? int(rng.bounded(4096)) : int(rng.bounded(2)) * 4090 + int(rng.bounded(6));
        for (quint32 k = rng.bounded(8); k > 0; --k)
            c.inscription += symbols[rng.bounded(int(std::size(symbols)))];
        return c;
    }

    template<typename List>
    static void shuffle(QRandomGenerator &rng, List &list)
    {
        for (size_t i = list.size(); i > 1; --i)
            std::swap(list[i - 1], list[rng.bounded(quint32(i))]);
    }

    // A state number as a rule line writes it: mostly three digits, sometimes
    // padded with blanks, signed or in hexadecimal.
    static std::string stateField(QRandomGenerator &rng, int s)
    {
        char buf[16];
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
            if (!rare)
                return stateField(rng, successors[rng.bounded(5) == 0]);
            const char *fields[] = {"DUR", "dur", "dUr", "xx", "DU", "-01", "  ", "$1", "2"};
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
            l += w < 994 ? writes[w % 8] : w < 999 ? 'a' : 'x';
            l += ',';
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
        auto rare = [&] { return rng.bounded(quint32(rules)) < 2; };
        const int unreached[2] = {1, 1};
        std::vector<std::vector<std::string>> blocks;
        for (size_t i = 0; i < order.size(); ++i) {
            const std::string field = stateField(rng, order[i]);
            const int successors[2] = {order[(i + 1) % order.size()], order[(i + 2) % order.size()]};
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
            lines.push_back(rng.bounded(2) ? "" : "; son");
            for (quint32 k = rng.bounded(6); k > 0; --k)
                lines.push_back(rule(rng.bounded(2) ? std::string("-01") : stateField(rng, 1 + int(rng.bounded(states))),
                                     "01a"[rng.bounded(3)], unreached, false));
        }
        Case c;
        for (const std::string &l : lines)
            c.text += l + "\r\n";
        c.lite = rng.bounded(2) == 1;
        c.position = rng.bounded(4) == 0 ? int(rng.bounded(2)) * 4092 + int(rng.bounded(4)) : 2048;
        for (quint32 k = rng.bounded(6); k > 0; --k)
            c.inscription += "01"[rng.bounded(2)];
        return c;
    }
};

QTEST_GUILESS_MAIN(TestRunner)
#include "test_runner.moc"
