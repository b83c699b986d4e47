#pragma once
// The case table is read by cli/casetable.h, which varnok-graph reads it
// with too; the grader's parts know its names as their own.

#include "cli/casetable.h"

namespace grader {

using cli::Case;
using cli::CaseList;
using cli::CaseTable;
using cli::DefaultStepLimit;
using cli::Encoding;
using cli::StopCheck;
using cli::encodingName;
using cli::isLoopWord;
using cli::isStopText;
using cli::isUtf8;
using cli::parseCaseTable;
using cli::usedCells;

} // namespace grader
