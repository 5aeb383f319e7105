// Choosing the receive or transmit source, the memory channel and the mode from prompts on the
// PromptLine. Each operation is run by its key from the key table and returns the command text
// for the radio. The source and mode prompts take only their digits
// (answering with the one in use changes nothing); the channel prompt also takes Esc.
#pragma once

#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;

// F1 (preset "fr") chooses the receive source, F2 ("ft") the transmit source; the transmit
// choice moves the transmit-source marker at once.
std::string selectFunction(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);
// F3: a memory channel by two typed digits; Esc before the second sends nothing and leaves the
// PromptLine cleared.
std::string selectMemoryChannel(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);
// F4: the operating mode.
std::string selectMode(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);

}  // namespace quorvan
