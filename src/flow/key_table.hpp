// The KeyTable: which key runs which operation, and the command each presets.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/key_code.hpp"

namespace quorvan {

class Context;

using Operation = void (*)(Context& ctx, const KeyCode& key);

struct KeyTableEntry {
  std::uint8_t scanCode;    // an extended key, or 0
  std::string_view chars;   // the characters that match (either case given as both), or ""
  std::string_view preset;  // put into the pending command before the operation runs
  Operation operation;      // nullptr: the entry ends with its preset
};

// Finds the entry for the key, puts its preset into the pending command and runs its operation.
// A key that is not in the table does nothing.
void runKeyTableEntry(Context& ctx, const KeyCode& key);

}  // namespace quorvan
