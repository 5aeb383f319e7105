// The KeyTable: which key runs which action, and the command each presets.
#pragma once

#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;

// Finds the entry for the key and carries it out: its action's command, or its preset where it
// has no action. A key that is not in the table does nothing and sends nothing.
std::string runKeyTableEntry(Context& ctx, const KeyCode& key);

}  // namespace quorvan
