// The rows out of use asked for: once in a run, as soon as the radio's status report has said
// which row is in use, the radio is asked for each other frequency row that nothing is known of
// yet (VFO A's or VFO B's frequency, the current memory channel's contents), so that the panel
// shows all three rows from the start.
#pragma once

namespace quorvan {

class Context;

// Writes the queries when they are due; a write that fails is left to the next write of the
// main loop, which meets the same fault and shows it.
void askForRowsNotKnown(Context& ctx);

}  // namespace quorvan
