// Choosing the receive or transmit source, the memory channel and the mode from prompts on the
// PromptLine. Each operation is run by its key from the key table and leaves the command text
// for the radio in the pending command. The source and mode prompts take only their digits
// (answering with the one in use changes nothing); the channel prompt also takes Esc.
#pragma once

#include "base/key_code.hpp"

namespace quorvan {

class Context;

// F1 (pending command "fr") chooses the receive source, F2 ("ft") the transmit source; the
// transmit choice moves the transmit-source marker at once.
void selectFunction(Context& ctx, const KeyCode& key);
// F3: a memory channel by two typed digits; Esc before the second leaves the pending command
// empty and the PromptLine cleared.
void selectMemoryChannel(Context& ctx, const KeyCode& key);
// F4: the operating mode.
void selectMode(Context& ctx, const KeyCode& key);

}  // namespace quorvan
