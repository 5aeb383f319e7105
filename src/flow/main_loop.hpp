// The main loop: one write to the radio (the last key's command followed by the poll batch),
// then one key and its action, for the rest of the run. Failures of a pass are routed here.
#pragma once

#include <string>

namespace quorvan {

class Context;
class Failure;

[[noreturn]] void mainLoop(Context& ctx);

// Routes a failure, and any failure that arises while it is routed.
void routeFailure(Context& ctx, const Failure& failure);

// Waits for one key and runs its entry of the key table; returns the command the key sends.
std::string dispatchKey(Context& ctx);

}  // namespace quorvan
