/*
 * Each key's command reaches the radio through pendingCommand, on the pass after the key; a
 * failure whose routing returns costs only the rest of its pass.
 */
#include "core/main_loop.hpp"

#include <string>

#include "core/context.hpp"
#include "core/failure.hpp"
#include "core/key_table.hpp"
#include "core/pauses.hpp"
#include "core/route_error.hpp"
#include "link/cat_commands.hpp"

namespace quorvan {

void mainLoop(Context& ctx) {
  for (;;) {
    try {
      ctx.writeRadio(ctx.state().pendingCommand + std::string(cat::kPollBatch));
      // Cleared only after the write succeeded, so a command whose write failed goes out again
      // with the next pass.
      ctx.state().pendingCommand.clear();
      dispatchKey(ctx);
    } catch (const Failure& failure) {
      routeError(ctx, failure);
    }
  }
}

void dispatchKey(Context& ctx) {
  const KeyCode key = ctx.discardThenWaitKey();
  ctx.pause(pauses::kAfterKey);
  ctx.state().pendingCommand.clear();
  runKeyTableEntry(ctx, key);
}

}  // namespace quorvan
