#pragma once
// A graded case as JSON text, written straight into the report's bytes:
// the same text QJsonDocument writes for the case's object (compact, the
// keys in their sorted order), without building the object first, which
// for a class of short runs cost more than grading the case.

#include "grading.h"

#include <QByteArray>
#include <QString>

namespace grader {

// `text` as a JSON string, quotes included, escaped as QJsonDocument
// escapes it.
void appendJsonString(QByteArray &out, const QString &text);

// The case `k` as `c` graded it: {"loop", "name", "position", "reason",
// "shrunk", "state", "step_limit", "steps", "stop", "stops", "tape",
// "tape_start", "verdict"}.
void appendCaseJson(QByteArray &out, const Case &k, const CaseResult &c);

} // namespace grader
