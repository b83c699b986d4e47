#pragma once
// What the grader's HTML pages share: the escaping of text, the page's head
// with its style sheet (no script, no file or address outside the page),
// and the words for what a case expects.

#include "casetable.h"

#include <QByteArray>
#include <QString>

namespace grader::html {

// Text for an element or an attribute: the markup characters as entities,
// control characters in caret notation (^[ for ESC), which a page cannot
// show.
QString escape(const QString &text);

// A tape's or an inscription's cells as text, escaped; "(boş)" when empty.
QString cells(const QByteArray &codePage);

// The page up to and including <body>: HTML5, lang="tr", UTF-8, the title.
QByteArray pageStart(const QString &title);
QByteArray pageEnd();

// What the case expects, in words: the stop and the tape.
QString expected(const Case &c);

} // namespace grader::html
