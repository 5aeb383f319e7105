// The six on/off keys (F5 RIT, F9 scan, I AIP, L frequency lock, W fine step, X XIT) with their
// shared flip-flop and their indicators on row 8 of the display window.
#pragma once

#include "base/key_code.hpp"

namespace quorvan {

class Context;

// Entered with the function's two-letter code in the pending command ("rt", "sc", "mx", "lk",
// "fs" or "xt"); leaves the complete command ("mx1;", "lk0;", ...) there, paints the indicator
// for it and turns the flip-flop over.
void toggleFunction(Context& ctx, const KeyCode& key);

}  // namespace quorvan
