// RouteError: by the failure's code, a file-error screen, the PortErrorScreen, an "if;" to the
// radio, or nothing but a cleared PromptLine.
#include "flow/route_error.hpp"

#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/file_error_screens.hpp"
#include "display/main_display.hpp"
#include "display/return_to_main_display.hpp"
#include "flow/start_program.hpp"
#include "protocol/cat_commands.hpp"

namespace quorvan {

namespace {

// A file failure that reached the main loop (the memory database deals with its own): its
// screen over the MainDisplay, which is drawn afresh after ESC. Radio answers are held back
// meanwhile, so that none paints over the red line.
void fileErrorOverMainDisplay(Context& ctx, const Failure& failure) {
  ProgramState& st = ctx.state();
  st.receiveHold = true;
  showFileErrorScreen(ctx, failure);
  st.receiveHold = false;
  returnToMainDisplay(ctx.screen(), st);
}

}  // namespace

void routeError(Context& ctx, const Failure& failure) {
  // Until the radio has sent something, every failure means the port is not usable; the file
  // operations put this routing in force for their own failures before they open a file.
  // A port failure here comes from a link that was up: the start-up had written to it.
  if (failure.origin() == FailureOrigin::SerialPort) {
    portErrorScreen(ctx, failure, PortTroubleTime::Running);
  }
  if (!ctx.state().routeErrorInForce && failure.origin() != FailureOrigin::File) {
    portErrorScreen(ctx, failure, PortTroubleTime::StartingUp);
  }
  if (fileErrorScreenFor(failure) != FileErrorScreen::None) {
    fileErrorOverMainDisplay(ctx, failure);
    return;
  }
  switch (failure.code()) {
    case FailureCode::DeviceTimeout:
      portErrorScreen(ctx, failure, PortTroubleTime::Running);
    case FailureCode::IllegalFunctionCall: {
      // An answer before the first IF answer: ask for one at once. The key action it abandoned
      // sends nothing.
      try {
        ctx.writeRadio(cat::kIfQuery);
      } catch (const Failure& writeFailure) {
        portErrorScreen(ctx, writeFailure, PortTroubleTime::Running);
      }
      return;
    }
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
