// Recording one contact from the MainDisplay (Alt-E): callsign, report and notes typed on the
// PromptLine, stamped with the frequency and mode the radio last reported and the date and time.
#pragma once

#include "base/key_code.hpp"

namespace quorvan {

class Context;

// Adds the contact at the next free slot of the session table; Esc at any of its questions adds
// nothing. Leaves no command for the radio.
void enterLogEntry(Context& ctx, const KeyCode& key);

}  // namespace quorvan
