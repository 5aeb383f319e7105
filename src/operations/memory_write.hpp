// Storing a frequency into the memory channel the radio reports as selected (key C), and
// stepping the radio's tone number (keys T and t).
#pragma once

#include <string>

#include "base/key_code.hpp"

namespace quorvan {

class Context;

// Key C: asks whether to dump the active VFO or key in a frequency and mode, and leaves the
// memory-write command (behind the erase form when split is off) in the pending command. Esc at
// any of its questions leaves it with the pending command empty and the PromptLine cleared.
void writeMemory(Context& ctx, const KeyCode& key);
// T steps the tone number up, t down, wrapping between 1 and 38; the pending command holds
// "tn" on entry.
void stepTone(Context& ctx, const KeyCode& key);

// What the keyed-in frequency and mode dialogue yields.
struct KeyedInEntry {
  std::string freqDigits;       // 7 digits, 10 MHz down to 10 Hz
  std::string modeDigit;        // "1" to "6"
  bool frequencyTyped = false;  // false: the typed text gave no usable frequency, and
                                // freqDigits are the ones last reported by the radio
};

// The keyed-in frequency and mode dialogue on the PromptBar (row 2) of the memory-file editor.
// The caller has cleared the bar. It leaves no command for the radio; the results also stand
// over the radio's report (its frequency and mode, status_in_use), until the next answer.
KeyedInEntry readKeyedInEntryForEditor(Context& ctx);

}  // namespace quorvan
