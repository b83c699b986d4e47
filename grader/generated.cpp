/*
 * Turns an alphabet and a range of lengths into cases whose expectation is left to the reference
 * program. generatedCases() writes the settings left open back into the caller's RandomCases, then
 * lists every word or draws some, and records there how many were made. generatedSummary() reads
 * that number, so it has to run afterwards. Words are built and compared as code-page bytes.
 */
#include "generated.h"

#include "text.h"

#include "platform/codepage.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace grader {

namespace {

constexpr quint64 Unbounded = std::numeric_limits<quint64>::max();

Case generatedCase(const QString &name, int position, const QByteArray &inscription)
{
    Case c;
    c.name = name;
    c.position = position;
    c.inscription = inscription;
    c.fromReference = true;
    return c;
}

// Every word of `length` symbols in the alphabet's order, handed to `take`
// until it returns false. Returns whether every word was handed over.
template <typename Take>
bool eachWord(const QByteArray &alphabet, int length, Take &&take)
{
    // digit[i] is the place of word[i] in the alphabet; the two must change together. Length 0
    // hands over the empty word once, then i starts at -1 and the walk ends.
    std::vector<int> digit(size_t(length), 0);
    QByteArray word(length, alphabet.isEmpty() ? '\0' : alphabet[0]);
    for (;;) {
        if (!take(word))
            return false;
        // The next word: the last symbol advanced, carrying to the left.
        int i = length - 1;
        // Over "ab", the word "abb" has its last two symbols set back to a and its first advanced,
        // giving "baa"; "bbb" carries past the left end, which ends the walk.
        while (i >= 0 && digit[size_t(i)] == alphabet.size() - 1) {
            digit[size_t(i)] = 0;
            word[i] = alphabet[0];
            --i;
        }
        if (i < 0)
            return true;
        ++digit[size_t(i)];
        word[i] = alphabet[digit[size_t(i)]];
    }
}

bool overAlphabet(const QByteArray &word, const QByteArray &alphabet)
{
    for (const char c : word) {
        if (!alphabet.contains(c))
            return false;
    }
    return true;
}

QList<Case> allWords(const RandomCases &r, const QByteArray &alphabet)
{
    QList<Case> cases;
    cases.reserve(qsizetype(wordCount(int(alphabet.size()), r.minLength, r.maxLength)));
    for (int length = r.minLength; length <= r.maxLength; ++length) {
        eachWord(alphabet, length, [&](const QByteArray &word) {
            cases << generatedCase(QStringLiteral("w%1").arg(cases.size() + 1), r.position, word);
            return true;
        });
    }
    return cases;
}

// Distinct random words. Each word's length is drawn first, evenly from the
// range, then its symbols; a word already made (or one of the table's cases
// at the same position) is drawn again. When the words wanted are more than
// half of those there are, drawing again would take long: then every word
// is listed and the wanted number picked from the list at random.
QList<Case> randomWords(RandomCases &r, const QByteArray &alphabet, const CaseList &table)
{
    // Only words that could be drawn go in, each once, so that subtracting their number from the
    // total leaves exactly the words still free.
    QSet<QByteArray> taken;
    for (const Case &c : table) {
        if (c.position == r.position && c.inscription.size() >= r.minLength && c.inscription.size() <= r.maxLength
            && overAlphabet(c.inscription, alphabet))
            taken.insert(c.inscription);
    }
    const quint64 total = wordCount(int(alphabet.size()), r.minLength, r.maxLength);
    const quint64 available = total - quint64(taken.size());
    const qsizetype wanted = qsizetype(std::min<quint64>(quint64(r.count), available));

    QRandomGenerator64 rng(r.seed);
    QList<Case> cases;
    cases.reserve(wanted);
    auto add = [&](const QByteArray &word) {
        cases << generatedCase(QStringLiteral("r%1").arg(cases.size() + 1), r.position, word);
    };
    // Listing holds at most twice the wanted number of words. In the other branch free words
    // always remain, so the drawing can end.
    if (available <= 2 * quint64(wanted)) {
        QList<QByteArray> words;
        for (int length = r.minLength; length <= r.maxLength; ++length) {
            eachWord(alphabet, length, [&](const QByteArray &word) {
                if (!taken.contains(word))
                    words << word;
                return true;
            });
        }
        // The first `wanted` places of a shuffle, in the order drawn.
        for (qsizetype i = 0; i < wanted; ++i) {
            // Places before i are settled, so no place is picked twice: with 5 words and 3 wanted,
            // the draws are among 5, 4 and 3 places.
            const qsizetype j = i + qsizetype(rng.bounded(quint64(words.size() - i)));
            std::swap(words[i], words[j]);
            add(words[i]);
        }
    } else {
        while (cases.size() < wanted) {
            const int length = r.minLength + int(rng.bounded(quint64(r.maxLength - r.minLength + 1)));
            QByteArray word(length, Qt::Uninitialized);
            for (int k = 0; k < length; ++k)
                word[k] = alphabet[qsizetype(rng.bounded(quint64(alphabet.size())))];
            // The redraw starts again from the length, since every word of this one may be used
            // up, as the single empty word soon is.
            if (taken.contains(word))
                continue;
            taken.insert(word);
            add(word);
        }
    }
    return cases;
}

} // namespace

quint64 wordCount(int symbols, int minLength, int maxLength)
{
    if (symbols <= 0)
        return minLength == 0 ? 1 : 0;
    quint64 total = 0;
    quint64 ofLength = 1; // symbols ^ length
    for (int length = 0; length <= maxLength; ++length) {
        if (length >= minLength) {
            // Tested before adding, because the unsigned sum would wrap to a small number that
            // passes a limit.
            if (total > Unbounded - ofLength)
                return Unbounded;
            total += ofLength;
        }
        // The power is raised only when a longer length follows; otherwise 2 symbols at length 63
        // alone, 2^63 words, would be reported as Unbounded.
        if (length < maxLength) {
            if (ofLength > Unbounded / quint64(symbols))
                return Unbounded;
            ofLength *= quint64(symbols);
        }
    }
    return total;
}

int usualPosition(const CaseList &table)
{
    std::map<int, int> uses;
    for (const Case &c : table)
        ++uses[c.position];
    int position = 0;
    int most = 0;
    // The map runs from the smallest position up and only a greater count replaces the choice,
    // which settles ties.
    for (const auto &[p, n] : uses) {
        if (n > most) {
            most = n;
            position = p;
        }
    }
    return position;
}

QString tableAlphabet(const CaseList &table)
{
    // Unsigned, so that codes above 127 sort after ASCII even where char is signed.
    std::set<unsigned char> symbols;
    for (const Case &c : table)
        symbols.insert(c.inscription.begin(), c.inscription.end());
    QByteArray a;
    for (const unsigned char c : symbols)
        a += char(c);
    return a.isEmpty() ? QStringLiteral("01") : platform::fromCodePage(a);
}

QList<Case> generatedCases(RandomCases &r, const CaseList &table)
{
    if (r.alphabet.isEmpty())
        r.alphabet = tableAlphabet(table);
    if (!r.positionGiven)
        r.position = usualPosition(table);
    // The drawn seed stays in r, so that the same words can be made again from the same table and
    // settings.
    if (!r.allWords && !r.seedGiven)
        r.seed = QRandomGenerator::system()->generate64();
    const QByteArray alphabet = platform::toCodePage(r.alphabet);
    QList<Case> cases = r.allWords ? allWords(r, alphabet) : randomWords(r, alphabet, table);
    r.made = cases.size();
    return cases;
}

bool shortlexLess(const QByteArray &a, const QByteArray &b, const QByteArray &alphabet)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    // Over "ba", b ranks 0, a ranks 1 and c, code 99, ranks 101. Different bytes never share a
    // rank, so only equal words compare as neither less.
    auto rank = [&](char c) {
        const qsizetype i = alphabet.indexOf(c);
        return i >= 0 ? i : alphabet.size() + qsizetype(quint8(c));
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return rank(a[i]) < rank(b[i]);
    }
    return false;
}

QString generatedSummary(const RandomCases &r)
{
    const QString count = QLocale(QLocale::English).toString(qlonglong(r.made));
    if (r.allWords)
        return Text::tr("%1 (%2 words)").arg(randomSettings(r), count);
    // Falling short of r.count has a meaning only for random words, so --all-words has returned
    // above.
    if (r.made < r.count)
        return Text::tr("%1 (%2 words: no more distinct ones)").arg(randomSettings(r), count);
    return Text::tr("%1 (%2 words)").arg(randomSettings(r), count);
}

} // namespace grader
