// The six on/off keys with their shared flip-flop and their indicators.
// Each operation is run by its key from the key table; it leaves the command text for the radio
// in the pending command (or empties it) and returns.
#pragma once

#include "core/key_code.hpp"

namespace quorvan {

class Context;

void toggleFunction(Context& ctx, const KeyCode& key);

}  // namespace quorvan
