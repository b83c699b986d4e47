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

enum class Encoding { Utf8, CodePage };

struct CaseTable {
    QList<Case> cases;
    // "FILE:LINE: message" for every bad line, in order.
    QStringList errors;
    Encoding encoding = Encoding::Utf8;
};

// Reads the table's bytes; `file` names it in the messages.
CaseTable parseCaseTable(const QByteArray &bytes, const QString &file);

// "UTF-8" or "windows-1254".
QString encodingName(Encoding e);

// Whether `bytes` are well-formed UTF-8 throughout.
bool isUtf8(const QByteArray &bytes);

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
