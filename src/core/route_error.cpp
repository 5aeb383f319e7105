#include "core/route_error.hpp"

#include "core/context.hpp"
#include "core/failure.hpp"
#include "core/start_program.hpp"
#include "display/main_display.hpp"
#include "link/cat_commands.hpp"

namespace quorvan {

void routeError(Context& ctx, const Failure& failure) {
  // Until the radio has sent something, every failure means the port is not usable.
  if (!ctx.state().routeErrorInForce || failure.origin() == FailureOrigin::SerialPort) {
    portErrorScreen(ctx, failure);
  }
  switch (failure.code()) {
    case FailureCode::DeviceTimeout:
      portErrorScreen(ctx, failure);
    case FailureCode::IllegalFunctionCall:
      // An answer before the first IF answer: ask for one at once.
      try {
        ctx.writeRadio(cat::kIfQuery);
      } catch (const Failure& writeFailure) {
        portErrorScreen(ctx, writeFailure);
      }
      return;
    default: {
      Screen& s = ctx.screen();
      clearPromptLine(s);
      s.moveTo(13, 2);
      s.setColours(15, 3);
      return;
    }
  }
}

}  // namespace quorvan
