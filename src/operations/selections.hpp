// Choosing the receive or transmit source, the memory channel and the mode from prompts.
// Each operation is run by its key from the key table; it leaves the command text for the radio
// in the pending command (or empties it) and returns.
#pragma once

#include "core/key_code.hpp"

namespace quorvan {

class Context;

void selectFunction(Context& ctx, const KeyCode& key);
void selectMemoryChannel(Context& ctx, const KeyCode& key);
void selectMode(Context& ctx, const KeyCode& key);

}  // namespace quorvan
