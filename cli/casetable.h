#pragma once
// The teacher's case table: one case a line, eight columns separated by
// tabs (name, position, inscription, stop, tape, steps, points, hidden). Blank lines
// and lines that begin with "#" are skipped. The text is UTF-8, or the
// Turkish code page (windows-1254) when it is not valid UTF-8, as a program
// file written in another editor is told apart.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

// The most a case table may hold: some 100,000 cases.
constexpr qsizetype CaseTableCapacity = 16 * 1024 * 1024;

// The step limit of a case whose steps column is empty.
constexpr quint64 DefaultStepLimit = 10'000'000;

// What a case expects of the stop.
enum class StopCheck {
    None,   // not checked
    Normal, // "normal sonlanma."
    Error,  // any stop other than "normal sonlanma." and the step limit
    Exact,  // exactly the text in Case::stopText
    Loop,   // a proved loop: the run comes back to a configuration it was in
};

struct Case {
    QString name;
    int line = 0;               // in the table, counted from 1; 0 for a generated case
    int position = 0;
    QByteArray inscription;     // in the Turkish code page
    StopCheck stop = StopCheck::None;
    QString stopText;           // for StopCheck::Exact
    bool checkTape = true;      // never for StopCheck::Loop
    QByteArray tape;            // the cells from the first to the last that is not blank
    quint64 steps = DefaultStepLimit;
    double points = 1;
    // A case whose inscription and expected tape a student's feedback never
    // shows (the eighth column, "gizli").
    bool hidden = false;
    // Whether the stop and tape columns were empty, so that a reference
    // program may fill them in.
    bool fromReference = false;
};

// The cases of a table, held compactly: a record of numbers a case, and
// every case's texts in two buffers, so that a table of 100,000 cases takes
// some 7 MB rather than ten times as much. A case is handed out as a Case
// whose texts are views of the buffers: it stays valid while the list it
// came from is neither changed nor destroyed.
class CaseList {
public:
    CaseList() = default;
    CaseList(const QList<Case> &cases) { *this << cases; }

    qsizetype size() const { return qsizetype(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    Case operator[](qsizetype i) const;
    Case at(qsizetype i) const { return (*this)[i]; }

    void append(const Case &c);
    CaseList &operator<<(const Case &c)
    {
        append(c);
        return *this;
    }
    CaseList &operator<<(const QList<Case> &cases);
    void reserve(qsizetype cases) { m_records.reserve(size_t(cases)); }
    // Gives back the room reserved beyond the cases.
    void squeeze();
    // Every case, its texts views of this list's.
    QList<Case> toList() const;

    class const_iterator {
    public:
        using difference_type = qsizetype;
        using value_type = Case;
        const_iterator(const CaseList *list, qsizetype i) : m_list(list), m_i(i) {}
        Case operator*() const { return (*m_list)[m_i]; }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }

    private:
        const CaseList *m_list;
        qsizetype m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    // 28 bytes a case: the step limit and the points, which most tables
    // share between many cases, are in m_limits once each.
    struct Record {
        quint32 textAt;          // the name, then the stop text, in m_texts
        quint32 bytesAt;         // the inscription, then the tape, in m_bytes
        quint32 nameSize;
        quint32 limits;          // in m_limits
        qint32 line;
        qint32 position;
        quint16 inscriptionSize; // a case's inscription fits on the tape
        quint8 stop;
        quint8 flags;
    };
    enum Flag : quint8 { CheckTape = 1, Hidden = 2, FromReference = 4, HasTape = 8, HasStopText = 16 };
    struct Limits {
        quint64 steps;
        double points;
        bool operator==(const Limits &o) const { return steps == o.steps && points == o.points; }
    };

    std::vector<Record> m_records;
    std::vector<Limits> m_limits;
    qsizetype m_lastLimits = -1; // the one the last case used
    QString m_texts;
    QByteArray m_bytes;
};

enum class Encoding { Utf8, CodePage };

struct CaseTable {
    CaseList cases;
    // "FILE:LINE: message" for every bad line, in order.
    QStringList errors;
    Encoding encoding = Encoding::Utf8;
};

// Reads the table's bytes; `file` names it in the messages.
CaseTable parseCaseTable(const QByteArray &bytes, const QString &file);

// "UTF-8" or "windows-1254".
QString encodingName(Encoding e);

// Whether `bytes` are well-formed UTF-8 throughout.
bool isUtf8(QByteArrayView bytes);

// The cells of a tape from the first to the last cell that is not blank;
// empty for an all-blank tape.
QByteArray usedCells(const char *cells, qsizetype size);

// Whether a stop column asks for a proved loop: "loop", "döngü" (in any
// case) or the runner's "sonsuz döngü.".
bool isLoopWord(const QString &text);

// The stop texts a stop column may give exactly: the machine's own, a
// missing rule of a state ("7. durum için koşul eksik!") and a next state
// that is not a number ("'x' is not a valid integer value.").
bool isStopText(const QString &text);

} // namespace cli
