// An entry of the main loop's key table: the keys it matches, the command it presets and the
// action that carries the key out. An action is handed its own entry and gives back the command
// to send ahead of the poll batch, so nothing of a key's command is kept between keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/key_code.hpp"

namespace quorvan {

class Context;
struct KeyTableEntry;

// Carries out a key; returns the command to send, or "" for none.
using KeyAction = std::string (*)(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);

struct KeyTableEntry {
  std::uint8_t scanCode;    // an extended key, or 0
  std::string_view chars;   // the characters that match (either case given as both), or ""
  std::string_view preset;  // the whole command, or the part of it the action starts from
  KeyAction action;         // nullptr: the preset is the command
};

}  // namespace quorvan
