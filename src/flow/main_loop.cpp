#include "flow/main_loop.hpp"

#include <optional>
#include <string>

#include "base/failure.hpp"
#include "base/pauses.hpp"
#include "context/context.hpp"
#include "flow/key_table.hpp"
#include "flow/route_error.hpp"
#include "protocol/cat_commands.hpp"

namespace quorvan {

void mainLoop(Context& ctx) {
  // The last key's command, kept until it has been written with the poll batch: a write that
  // throws leaves it for the next pass. A key whose action fails sends nothing of its own.
  std::string command;
  for (;;) {
    try {
      ctx.writeRadio(command + std::string(cat::kPollBatch));
      command.clear();
      command = dispatchKey(ctx);
    } catch (const Failure& failure) {
      routeFailure(ctx, failure);
    }
  }
}

void routeFailure(Context& ctx, const Failure& failure) {
  // A screen of the routing waits for keys, and radio data is handled meanwhile, so a further
  // failure can arise while one is routed: it is routed in its turn.
  std::optional<Failure> next;
  const Failure* current = &failure;
  for (;;) {
    try {
      routeError(ctx, *current);
      return;
    } catch (const Failure& again) {
      next.emplace(again);
      current = &*next;
    }
  }
}

std::string dispatchKey(Context& ctx) {
  const KeyCode key = ctx.discardThenWaitKey();
  ctx.pause(pauses::kAfterKey);
  return runKeyTableEntry(ctx, key);
}

}  // namespace quorvan
