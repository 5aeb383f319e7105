// Typing a frequency in megahertz for VFO A or VFO B, and the typing step that the memory
// write (and through it the memory-file editor) shares.
#pragma once

#include <optional>
#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;
struct ProgramState;

// Keys A and B (preset "FA" or "FB"): the frequency-set command for the typed frequency, or
// nothing when the entry gives no usable frequency.
std::string enterFrequency(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);

// Reads up to eight characters of ".", "/" and digits at column 47 of the prompt row (Enter
// or the eighth character ends it) and clears the row. Returns the NumberText of the value in
// 10 Hz units.
std::string readFrequencyText(Context& ctx);
// As readFrequencyText, where Esc leaves the question: none is returned and the row is cleared.
std::optional<std::string> readFrequencyTextOrEscape(Context& ctx);

// The seven digits (10 MHz down to 10 Hz) of a NumberText of a count of 10 Hz units from
// 0.1 MHz to below 100 MHz; empty for any other text.
std::string sevenFrequencyDigits(const std::string& unitsText);

// The row the frequency dialogues prompt on: row 13, or row 2 of the memory-file editor.
int frequencyPromptRow(const ProgramState& state);
// Clears that row: the PromptLine, or the editor's PromptBar.
void clearFrequencyPromptRow(Context& ctx);

}  // namespace quorvan
