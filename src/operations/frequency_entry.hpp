// Typing a frequency in megahertz for VFO A or VFO B.
// Each operation is run by its key from the key table; it leaves the command text for the radio
// in the pending command (or empties it) and returns.
#pragma once

#include "core/key_code.hpp"

namespace quorvan {

class Context;

void enterFrequency(Context& ctx, const KeyCode& key);

}  // namespace quorvan
