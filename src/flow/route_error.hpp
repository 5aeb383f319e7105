// RouteError: the one place that decides, by a failure's kind, how the program goes on after a
// step failed. The failed step is always abandoned.
#pragma once

namespace quorvan {

class Context;
class Failure;

// Returns when the main loop is to go on with its next pass; otherwise ends in a screen that
// restarts or ends the program.
void routeError(Context& ctx, const Failure& failure);

}  // namespace quorvan
