// Setting the two IF filters and the CW pitch from single-key menus. The menus return a set
// command and its read-back; the panel's fields follow the radio's answers
// (display/filter_fields).
#pragma once

#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;

// F: the 8.83 MHz filter, then the 455 kHz filter.
std::string selectFilters(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);
// P: the CW pitch.
std::string selectCwPitch(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);

}  // namespace quorvan
