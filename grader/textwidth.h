#pragma once
// Widths as a terminal shows text: in columns, not in UTF-16 units. A
// combining mark (the dot of an i written as i + U+0307, the accents of a
// name in decomposed form as macOS writes file names) and a format
// character take none, a wide character (Chinese, Japanese, Korean, most
// emoji) takes two, every other character one.

#include <QString>

namespace grader {

// The columns of one code point.
int codePointColumns(char32_t c);

// The columns of a text without control characters (make it visible
// first).
int textColumns(const QString &text);

// The text cut to at most `columns` columns, keeping its beginning and its
// end around an ellipsis; whole characters only (a base character with its
// marks, both halves of a surrogate pair).
QString fitColumns(const QString &text, int columns);

// The text followed by spaces up to `columns` columns, or before them
// (right-justified).
QString padColumns(const QString &text, int columns);
QString padColumnsLeft(const QString &text, int columns);

} // namespace grader
