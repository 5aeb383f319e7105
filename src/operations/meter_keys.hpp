// Key S: the choice of the second meter, which the radio reads out for key R.
#pragma once

#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;

// The next meter of the cycle SWR, COMP, ALC, none (SWR first): returns its RM command
// ("rm1;" .. "rm0;") and redraws the second meter's scale for it.
std::string selectMeter(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);

}  // namespace quorvan
