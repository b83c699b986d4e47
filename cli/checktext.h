#pragma once
// The program check's findings as words: what varnok-run --check prints
// after "FILE:LINE: error: " or "FILE:LINE: note: ", and what varnok-grade
// shows beside the stop a finding causes.

#include "machine/programcheck.h"

#include <QString>

namespace cli {

// The text of a finding, after "FILE:LINE: SEVERITY: ".
QString findingText(const machine::Finding &f);

// "error" or "note".
QString severityText(const machine::Finding &f);

} // namespace cli
