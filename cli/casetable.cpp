/*
 * Reads a table of cases, tab-separated text with one case a line, into a compact list and hands
 * the cases back one by one. The encoding is settled once for the whole input; then each line is
 * split, its columns are read into a case, and the case is kept only if nothing in the line drew a
 * complaint, otherwise all its complaints go to the errors. The list packs names and stop texts
 * into one buffer, inscriptions and tapes into another, and a record ends where the next begins,
 * so records must stay in the order they were appended. Cases read out of the list are views of
 * those buffers.
 */
#include "casetable.h"

#include "text.h"

#include "machine/machine.h"
#include "machine/runcontrol.h"
#include "platform/codepage.h"

#include <QRegularExpression>
#include <algorithm>
#include <QStringDecoder>
#include <functional>

namespace cli {

namespace {

// In order: name, position, inscription, stop, tape, step limit, points, hidden. The message about
// too many columns spells the 8 out, so the two must change together.
constexpr int Columns = 8;

// The text in the code page, or the first character it cannot hold.
bool toCells(const QString &text, QByteArray *cells, QString *bad)
{
    *cells = platform::toCodePage(text);
    // A "?" in the result may stand for a character that did not fit or be the text's own, so only
    // a result without one settles the matter here. The loop below tells the two apart.
    if (cells->size() == text.size() && !cells->contains('?'))
        return true;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is tested as one character, so that the message shows it whole and not
        // half of it.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        if (one != QLatin1String("?") && platform::toCodePage(one) == "?") {
            *bad = one;
            return false;
        }
        i += n;
    }
    // Every "?" was the text's own: "a?b" comes this way and is accepted.
    return true;
}

bool wholeNumber(const QString &text, quint64 *value)
{
    // The pattern comes first because toULongLong alone would also take a sign or surrounding
    // spaces.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return false;
    // Digits alone are not enough: 18446744073709551616 is one more than 64 bits hold, and ok
    // turns false.
    bool ok = false;
    *value = text.toULongLong(&ok);
    return ok;
}

} // namespace

QString encodingName(Encoding e)
{
    return e == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("windows-1254");
}

// Bytes below 0x80 pass as they are, so a plain ASCII or empty input counts as UTF-8; the first
// byte that starts no sequence decides for the code page.
bool isUtf8(QByteArrayView bytes)
{
    const std::string_view text(bytes.data(), size_t(bytes.size()));
    for (size_t i = 0; i < text.size();) {
        if (quint8(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const int n = platform::utf8SequenceAt(text, i);
        if (n == 0)
            return false;
        i += size_t(n);
    }
    return true;
}

// Cuts the blanks off both ends and keeps those in between: with _ for a blank, __1_0_ gives first
// = 2 and last = 5, so 1_0. For a tape of blanks alone, first reaches size, the second loop does
// not run and the result is empty.
QByteArray usedCells(const char *cells, qsizetype size)
{
    qsizetype first = 0;
    while (first < size && cells[first] == machine::Blank)
        ++first;
    qsizetype last = size;
    while (last > first && cells[last - 1] == machine::Blank)
        --last;
    return QByteArray(cells + first, last - first);
}

// Rebuilds a case from its record. The stop text and the tape have no stored length: each runs
// from the end of the name or inscription to where the next record's data starts, or to the end of
// the buffer for the last record. The texts are made with fromRawData and own nothing, so they
// must not be used after the list is changed or destroyed.
Case CaseList::operator[](qsizetype i) const
{
    const Record &r = m_records[size_t(i)];
    const bool last = i + 1 == size();
    const qsizetype textEnd = last ? m_texts.size() : m_records[size_t(i) + 1].textAt;
    const qsizetype bytesEnd = last ? m_bytes.size() : m_records[size_t(i) + 1].bytesAt;
    Case c;
    c.name = QString::fromRawData(m_texts.constData() + r.textAt, r.nameSize);
    if (r.flags & HasStopText)
        c.stopText = QString::fromRawData(m_texts.constData() + r.textAt + r.nameSize, textEnd - r.textAt - r.nameSize);
    if (r.inscriptionSize > 0)
        c.inscription = QByteArray::fromRawData(m_bytes.constData() + r.bytesAt, r.inscriptionSize);
    if (r.flags & HasTape)
        c.tape = QByteArray::fromRawData(m_bytes.constData() + r.bytesAt + r.inscriptionSize,
                                         bytesEnd - r.bytesAt - r.inscriptionSize);
    c.line = r.line;
    c.position = r.position;
    c.stop = StopCheck(r.stop);
    c.checkTape = r.flags & CheckTape;
    const Limits &limits = m_limits[r.limits];
    c.steps = limits.steps;
    c.points = limits.points;
    c.hidden = r.flags & Hidden;
    c.fromReference = r.flags & FromReference;
    return c;
}

// Copies the case to the end of the buffers. The offsets are taken before anything is appended,
// and the name must go in before the stop text and the inscription before the tape, since
// operator[] finds the second of each pair by the length of the first.
void CaseList::append(const Case &c)
{
    // The length is narrowed to 16 bits below. Cases from parseCaseTable meet this, as
    // readInscription complains about an inscription that runs past the end of the tape.
    Q_ASSERT(c.inscription.size() <= machine::TapeSize);
    Record r;
    // Cases given in a row mostly share their limits; the list keeps the
    // distinct ones, looked up from the last.
    const Limits limits{c.steps, c.points};
    if (m_lastLimits < 0 || !(m_limits[size_t(m_lastLimits)] == limits)) {
        const auto it = std::find(m_limits.rbegin(), m_limits.rend(), limits);
        // Only a match among the last 64 entries is reused; one further back is stored again, so
        // entries need not be unique.
        if (it != m_limits.rend() && it - m_limits.rbegin() < 64) {
            // Turns the reverse iterator into a forward index: with 5 entries and a match at the
            // second from the end, rend - it is 4 and the index 3.
            m_lastLimits = qsizetype(m_limits.rend() - it) - 1;
        } else {
            m_limits.push_back(limits);
            m_lastLimits = qsizetype(m_limits.size()) - 1;
        }
    }
    r.limits = quint32(m_lastLimits);
    r.textAt = quint32(m_texts.size());
    r.bytesAt = quint32(m_bytes.size());
    r.nameSize = quint32(c.name.size());
    r.inscriptionSize = quint16(c.inscription.size());
    r.line = c.line;
    r.position = c.position;
    r.stop = quint8(c.stop);
    r.flags = quint8((c.checkTape ? CheckTape : 0) | (c.hidden ? Hidden : 0) | (c.fromReference ? FromReference : 0)
                     | (c.tape.isEmpty() ? 0 : HasTape) | (c.stopText.isEmpty() ? 0 : HasStopText));
    // Appended as characters, always copied: Qt 6.4's += on an empty
    // buffer shares the text it is given, and a case's texts may be views
    // of another list that is about to go.
    m_texts.append(c.name.constData(), c.name.size());
    m_texts.append(c.stopText.constData(), c.stopText.size());
    m_bytes.append(c.inscription.constData(), c.inscription.size());
    m_bytes.append(c.tape.constData(), c.tape.size());
    m_records.push_back(r);
}

CaseList &CaseList::operator<<(const QList<Case> &cases)
{
    // Grown apart and then put in place: the cases may be views of this
    // very list.
    CaseList grown = *this;
    grown.reserve(size() + cases.size());
    for (const Case &c : cases)
        grown.append(c);
    *this = std::move(grown);
    return *this;
}

// Gives back spare room once the list is complete; parseCaseTable reserves for every line,
// including blank, comment and rejected ones.
void CaseList::squeeze()
{
    m_records.shrink_to_fit();
    m_limits.shrink_to_fit();
    m_texts.squeeze();
    m_bytes.squeeze();
}

QList<Case> CaseList::toList() const
{
    QList<Case> cases;
    cases.reserve(size());
    for (const Case &c : *this)
        cases << c;
    return cases;
}

bool isLoopWord(const QString &text)
{
    return text.compare(QLatin1String("loop"), Qt::CaseInsensitive) == 0
        || text.compare(QStringLiteral("döngü"), Qt::CaseInsensitive) == 0 || text == machine::loopReason();
}

// Accepts the machine's own reasons letter for letter, and the two that carry a varying part by
// pattern: a state number before the missing-rule suffix, and any text, even none, between the
// quotes of the integer message. The suffix is escaped so that its punctuation is matched
// literally.
bool isStopText(const QString &text)
{
    static const QRegularExpression missing(QStringLiteral("^[0-9]+") + QRegularExpression::escape(machine::missingRuleSuffix()) + QLatin1Char('$'));
    static const QRegularExpression notInteger(QStringLiteral("^'.*' is not a valid integer value\\.$"));
    return text == machine::haltedReason() || text == machine::tapeEndReason() || text == machine::stateNotFoundReason()
        || text == machine::userStopReason() || missing.match(text).hasMatch() || notInteger.match(text).hasMatch();
}

namespace {

// Says what is wrong with the line being read.
using Complain = std::function<void(const QString &message)>;

// Returns whether the position could be read.
bool readPosition(const QString &field, Case &c, const Complain &complain)
{
    // An empty column is no error: the case keeps the position it was created with.
    const QString position = field.trimmed();
    if (position.isEmpty())
        return true;
    quint64 p = 0;
    // The range is checked on the 64-bit value, before the cast to int could cut a huge number
    // down to one that looks valid.
    if (!wholeNumber(position, &p) || p >= quint64(machine::TapeSize)) {
        complain(Text::tr("the position \"%1\" is not a whole number from 0 to %2").arg(position).arg(machine::TapeSize - 1));
        return false;
    }
    c.position = int(p);
    return true;
}

// `positionOk`: whether the position was read, so that the inscription's
// room on the tape can be judged.
void readInscription(const QString &field, Case &c, bool positionOk, const Complain &complain)
{
    // The field is not trimmed, as spaces in it are cells of the inscription.
    QString badChar;
    if (!toCells(field, &c.inscription, &badChar)) {
        complain(Text::tr("the inscription holds \"%1\", which the Turkish code page has no cell for").arg(badChar));
        return;
    }
    // A control character cannot be typed into the inscription field nor
    // given to varnok-run exactly, so the case could not be repeated.
    for (qsizetype i = 0; i < c.inscription.size(); ++i) {
        const uchar u = uchar(c.inscription[i]);
        if (u < 0x20 || u == 0x7f) {
            // Caret notation: 0x01 plus 0x40 is 0x41, shown as ^A; 0x7f lies outside that scheme
            // and is written out as ^?. Only the first control character is reported, counted from
            // 1.
            complain(Text::tr("the inscription holds the control character %1 at character %2")
                         .arg(u == 0x7f ? QStringLiteral("^?") : QLatin1Char('^') + QChar(char16_t(u + 0x40)))
                         .arg(i + 1));
            break;
        }
    }
    if (positionOk && c.position + c.inscription.size() > machine::TapeSize)
        complain(Text::tr("the inscription of %1 cells does not fit on the tape from position %2: the tape has %3 "
                       "cells from there to its end")
                     .arg(c.inscription.size())
                     .arg(c.position)
                     .arg(machine::TapeSize - c.position));
}

// The order of the tests matters: the halted reason is also a stop text but means Normal, so it is
// caught before the Exact branch. The user's stop is a stop text too, yet no case may expect it.
// Only Exact keeps the text.
void readStop(const QString &field, Case &c, const Complain &complain)
{
    const QString stop = field.trimmed();
    if (stop.isEmpty()) {
        c.stop = StopCheck::None;
    } else if (stop.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0 || stop == machine::haltedReason()) {
        c.stop = StopCheck::Normal;
    } else if (stop.compare(QLatin1String("error"), Qt::CaseInsensitive) == 0) {
        c.stop = StopCheck::Error;
    } else if (isLoopWord(stop)) {
        c.stop = StopCheck::Loop;
    } else if (isStopText(stop) && stop != machine::userStopReason()) {
        c.stop = StopCheck::Exact;
        c.stopText = stop;
    } else {
        complain(Text::tr("the stop \"%1\" is neither normal, error, loop nor one of the machine's stop texts").arg(stop));
    }
}

// After the stop, which decides whether a tape is checked at all.
void readTape(const QString &tape, Case &c, const Complain &complain)
{
    QString badChar;
    if (c.stop == StopCheck::Loop) {
        // The tape of a run that never stops depends on when it is looked
        // at: a loop's case checks none.
        c.checkTape = false;
        if (!tape.isEmpty() && tape != QLatin1String("-"))
            complain(Text::tr("a case that expects a loop checks no tape: leave its tape column empty or -"));
    } else if (tape == QLatin1String("-")) {
        // A dash switches the tape check off, while an empty column goes on to the branches below
        // and leaves checkTape as it was.
        c.checkTape = false;
    } else if (!toCells(tape, &c.tape, &badChar)) {
        complain(Text::tr("the tape holds \"%1\", which the Turkish code page has no cell for").arg(badChar));
    } else {
        // Blanks around the expected tape carry no meaning, so only the used cells are stored.
        c.tape = usedCells(c.tape.constData(), c.tape.size());
    }
}

void readSteps(const QString &field, Case &c, const Complain &complain)
{
    const QString steps = field.trimmed();
    if (steps.isEmpty())
        return;
    quint64 n = 0;
    if (!wholeNumber(steps, &n) || n == 0)
        complain(Text::tr("the step limit \"%1\" is not a whole number greater than 0").arg(steps));
    else
        c.steps = n;
}

void readPoints(const QString &field, Case &c, const Complain &complain)
{
    const QString points = field.trimmed();
    if (points.isEmpty())
        return;
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    if (!decimal.match(points).hasMatch())
        complain(Text::tr("the points \"%1\" are not a number of 0 or more").arg(points));
    else
        c.points = QString(points).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// A hidden case: its feedback never shows its inscription or tape.
void readHidden(const QString &field, Case &c, const Complain &complain)
{
    const QString hidden = field.trimmed();
    if (hidden.compare(QLatin1String("gizli"), Qt::CaseInsensitive) == 0
        || hidden.compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0)
        c.hidden = true;
    else if (!hidden.isEmpty())
        complain(Text::tr("the eighth column \"%1\" is neither gizli (hidden) nor empty").arg(hidden));
}

// The case on line `number`, its columns split; what is wrong with it goes
// to `complain`.
Case readCase(const QStringList &fields, int number, const Complain &complain)
{
    // Columns missing at the end of a line read as empty, so a short line is valid.
    auto field = [&](int column) { return column < fields.size() ? fields[column] : QString(); };
    Case c;
    c.line = number;
    c.name = field(0).trimmed();
    if (c.name.isEmpty())
        c.name = QString::number(number);
    // Position goes before inscription and stop before tape, because each second reader relies on
    // the first one's result. All readers run even after a complaint, so one pass reports
    // everything wrong with the line.
    const bool positionOk = readPosition(field(1), c, complain);
    readInscription(field(2), c, positionOk, complain);
    readStop(field(3), c, complain);
    readTape(field(4), c, complain);
    // Judged on the raw columns: a "-" or even a single space as tape makes this false.
    c.fromReference = field(3).trimmed().isEmpty() && field(4).isEmpty();
    readSteps(field(5), c, complain);
    readPoints(field(6), c, complain);
    readHidden(field(7), c, complain);
    return c;
}

} // namespace

CaseTable parseCaseTable(const QByteArray &raw, const QString &file)
{
    CaseTable table;
    QByteArrayView bytes = raw;
    // The byte order mark is skipped, or it would become part of the first line's text and hide a
    // # there.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    table.encoding = isUtf8(bytes) ? Encoding::Utf8 : Encoding::CodePage;
    // A line at a time, so that the table is never all in memory as text:
    // the lines end at CR LF, CR or LF.
    qsizetype lineCount = 1;
    // An upper bound for the reservation: CR LF counts twice, so "a\r\nb" gives 3 for its two
    // lines.
    for (const char b : bytes)
        lineCount += b == '\n' || b == '\r';
    table.cases.reserve(lineCount);
    qsizetype at = 0;
    // The <= lets a last line without a line end, or an empty input, go through once; number
    // counts skipped lines too, so messages match the file. Splitting before decoding works
    // because neither encoding uses the CR or LF byte inside another character.
    for (int number = 1; at <= bytes.size(); ++number) {
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QByteArrayView lineBytes = bytes.sliced(at, end - at);
        // Steps over the line end: in "a\r\nb", end is 1 and at becomes 3. On the last line end is
        // 4, at becomes 5, past the size, and the loop stops.
        at = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
        const QString line = table.encoding == Encoding::Utf8 ? QString::fromUtf8(lineBytes)
                                                              : platform::fromCodePage(lineBytes.data(), lineBytes.size());
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList bad;
        auto complain = [&](const QString &message) { bad << file + QLatin1Char(':') + QString::number(number) + QStringLiteral(": ") + message; };

        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() > Columns)
            complain(Text::tr("%1 columns, at most 8 are allowed").arg(fields.size()));
        else if (fields.size() == 1)
            complain(Text::tr("only one column: the columns are separated by tabs, not spaces"));
        // With the wrong number of columns the fields cannot be matched to their meaning, so the
        // line is not read further and gives one message instead of several misleading ones.
        if (!bad.isEmpty()) {
            table.errors << bad;
            continue;
        }
        const Case c = readCase(fields, number, complain);
        if (bad.isEmpty())
            table.cases << c;
        else
            table.errors << bad;
    }
    table.cases.squeeze();
    return table;
}

} // namespace cli
