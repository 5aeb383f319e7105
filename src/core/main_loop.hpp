// The main loop: one write to the radio (the pending command followed by the poll batch), then
// one key and its action, for the rest of the run. Failures of a pass are routed here.
#pragma once

namespace quorvan {

class Context;

[[noreturn]] void mainLoop(Context& ctx);

// Waits for one key and runs its entry of the key table.
void dispatchKey(Context& ctx);

}  // namespace quorvan
