#pragma once
// The cases the grader makes itself from the reference program: every word
// over an alphabet of the lengths asked for (--all-words), in shortlex order,
// or distinct words drawn at random (--random). Each is expected to end as
// the reference ends.

#include "casetable.h"
#include "options.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace grader {

// The most cases --all-words makes; more are refused with their number.
constexpr quint64 MaxGeneratedCases = 2'000'000;

// The number of words of `minLength` to `maxLength` symbols over an alphabet
// of `symbols` symbols, or UINT64_MAX when it does not fit.
quint64 wordCount(int symbols, int minLength, int maxLength);

// The position most of the table's cases start at (the smallest of those
// used equally often), or 0 for a table without cases.
int usualPosition(const CaseList &table);

// The symbols of the table's inscriptions in code-page order, or "01".
QString tableAlphabet(const CaseList &table);

// Fills in what the options left open (the alphabet, the position) and the
// seed, then makes the cases: every word in shortlex order (named w1, w2 ...)
// or `count` distinct random words, different from the inscriptions of the
// table's cases at the same position (named r1, r2 ...). Fewer random words
// are made when fewer exist; r.made says how many. --all-words beyond
// MaxGeneratedCases is the caller's to refuse beforehand (see wordCount).
QList<Case> generatedCases(RandomCases &r, const CaseList &table);

// Whether `a` comes before `b` in shortlex order: the shorter first, words
// of one length by the alphabet's order of their symbols (symbols outside
// the alphabet after those in it, by their code).
bool shortlexLess(const QByteArray &a, const QByteArray &b, const QByteArray &alphabet);

// The settings of the generated cases with their number, for the head of
// every report: "--all-words --alphabet ab --length 0-3 --position 0 (15
// words)".
QString generatedSummary(const RandomCases &r);

} // namespace grader
