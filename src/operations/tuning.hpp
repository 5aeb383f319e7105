// Tuning the active VFO by the step in use, changing the step, and copying one VFO to the other.
// Each operation is run by its key from the key table; it starts from the radio's last IF
// answer, leaves the command text for the radio in the pending command and returns.
#pragma once

#include <string>

#include "base/key_code.hpp"

namespace quorvan {

class Context;
struct IfReport;

// Up and Down: the pending command holds "up;" or "dn;" on entry and becomes an "fa"/"fb"
// command with the new frequency; in memory mode (or before any IF answer) it is left as it is.
void tuneByStep(Context& ctx, const KeyCode& key);
// Right and Left: the step ten times larger (at most 1 MHz) or smaller (at least 10 Hz).
void increaseStep(Context& ctx, const KeyCode& key);
void decreaseStep(Context& ctx, const KeyCode& key);
// Rewrites the StepField at (6,27) with the label of the current step.
void showStep(Context& ctx);
// "=": the active VFO's frequency and mode go to the other VFO; three beeps in memory mode.
void copyVfo(Context& ctx, const KeyCode& key);

// The radio's frequency in Hz with a RIT offset taken back out; an XIT offset never counts.
long long frequencyWithoutRit(const IfReport& status);
// A count of 10 Hz units as the radio's 11 digits in Hz: its magnitude zero-filled to 10 digits,
// then "0".
std::string elevenDigitHertz(long long units);

}  // namespace quorvan
