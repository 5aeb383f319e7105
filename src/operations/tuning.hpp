// Tuning the active VFO by the step in use, changing the step, and copying one VFO to the other.
// Each operation is run by its key from the key table; it starts from the radio's last IF
// answer and returns the command text for the radio.
#pragma once

#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;
struct IfReport;

// Up and Down (preset "up;" or "dn;"): an "fa"/"fb" command with the new frequency; in memory
// mode (or before any IF answer) the preset as it is.
std::string tuneByStep(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);
// Right and Left: the step ten times larger (at most 1 MHz) or smaller (at least 10 Hz).
std::string increaseStep(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);
std::string decreaseStep(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);
// Rewrites the StepField at (6,27) with the label of the current step.
void showStep(Context& ctx);
// "=": the active VFO's frequency and mode go to the other VFO; three beeps in memory mode.
std::string copyVfo(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);

// The radio's frequency in Hz with a RIT offset taken back out; an XIT offset never counts.
long long frequencyWithoutRit(const IfReport& status);
// A count of 10 Hz units as the radio's 11 digits in Hz: its magnitude zero-filled to 10 digits,
// then "0".
std::string elevenDigitHertz(long long units);

}  // namespace quorvan
