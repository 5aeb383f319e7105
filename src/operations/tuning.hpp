// Tuning by the step in use, changing the step, and copying one VFO to the other.
// Each operation is run by its key from the key table; it leaves the command text for the radio
// in the pending command (or empties it) and returns.
#pragma once

#include "core/key_code.hpp"

namespace quorvan {

class Context;

void tuneByStep(Context& ctx, const KeyCode& key);
void increaseStep(Context& ctx, const KeyCode& key);
void decreaseStep(Context& ctx, const KeyCode& key);
void copyVfo(Context& ctx, const KeyCode& key);

}  // namespace quorvan
