// The six on/off keys (F5 RIT, F9 scan, I AIP, L frequency lock, W fine step, X XIT): each sends
// the opposite of its own function's last known state and paints the function's indicator on
// row 8 of the display window from what it sends.
#pragma once

#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;

// The entry's preset is the function's two-letter code ("rt", "sc", "mx", "lk", "fs" or "xt");
// returns the complete command ("mx1;", "lk0;", ...), followed by the function's query where the
// radio would not report the change unasked ("mx1;MX;"), and paints the indicator for it.
std::string toggleFunction(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);

}  // namespace quorvan
