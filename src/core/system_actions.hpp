// The date and time on the panel, and a visit to the command shell.
// Each operation is run by its key from the key table; it leaves the command text for the radio
// in the pending command (or empties it) and returns.
#pragma once

#include "core/key_code.hpp"

namespace quorvan {

class Context;

void showDateTime(Context& ctx, const KeyCode& key);
void shellToSystem(Context& ctx, const KeyCode& key);

}  // namespace quorvan
