#pragma once
// Control characters made visible: a tape cell, a listing line or a line on
// a terminal shows them as the terminal convention writes them, never as a
// blank or a box, and never sends them to a device as commands.

#include <QString>

namespace platform {

// `text` with codes 0-31 as ^@ to ^_, 127 as ^?, and the C1 codes 128-159
// as M-^@ to M-^_; every other character as it is. With `keepTabs` a tab
// stays a tab (for a text whose tabs are expanded to tab stops).
QString caretNotation(const QString &text, bool keepTabs = false);

} // namespace platform
