// Storing a frequency into the memory channel the radio reports as selected (key C), and
// stepping the radio's tone number (keys T and t).
#pragma once

#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;

// Key C: asks whether to dump the active VFO or key in a frequency and mode, and returns the
// memory-write command (behind the erase form when split is off). Esc at any of its questions
// leaves it with nothing to send and the PromptLine cleared.
std::string writeMemory(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);
// T steps the tone number up, t down, wrapping between 1 and 38, and asks for the IF answer.
std::string stepTone(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);

// What the keyed-in frequency and mode dialogue yields.
struct KeyedInEntry {
  std::string freqDigits;       // 7 digits, 10 MHz down to 10 Hz
  std::string modeDigit;        // "1" to "6"
  bool frequencyTyped = false;  // false: the typed text gave no usable frequency, and
                                // freqDigits are the ones last reported by the radio
};

// The keyed-in frequency and mode dialogue on the PromptBar (row 2) of the memory-file editor.
// The caller has cleared the bar. It makes no command for the radio; the results also stand
// over the radio's report (its frequency and mode, status_in_use), until the next answer.
KeyedInEntry readKeyedInEntryForEditor(Context& ctx);

}  // namespace quorvan
