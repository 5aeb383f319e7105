#include "flow/start_program.hpp"

#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/main_display.hpp"
#include "flow/main_loop.hpp"
#include "link/link_notice.hpp"
#include "link/receive_handler.hpp"
#include "protocol/cat_commands.hpp"

namespace quorvan {

namespace {

int portNumberOf(char portChoice) {
  if (portChoice == '1') return 1;
  if (portChoice == '2') return 2;
  return 0;  // "3" and "4" are accepted at the question but select no port
}

// Opens the chosen port, or fails as an unopened channel does.
void openChosenPort(Context& ctx) {
  const int port = portNumberOf(ctx.state().portChoice);
  if (port == 0) {
    throw Failure(
        FailureCode::DeviceIoError,
        std::string("COM") + ctx.state().portChoice + " is not available on this computer",
        FailureOrigin::SerialPort);
  }
  try {
    ctx.serial().open(port);
  } catch (const Failure& f) {
    throw Failure(f.code(), f.detail(), FailureOrigin::SerialPort);
  }
}

}  // namespace

void startProgram(Context& ctx) {
  Screen& s = ctx.screen();
  s.setColours(7, 0);
  s.clear();
  ctx.serial().close();

  introScreen(ctx);

  try {
    // The first opening only tests the port; whatever the radio sent so far is dropped.
    openChosenPort(ctx);
    ctx.serial().close();

    s.clear();
    ctx.state().tuningStep = 1;
    ctx.state().stepLabel = "10   HZ";
    drawMainDisplay(s, ctx.state().stepLabel);
    showHelpPage1(s);
    ctx.present();

    openChosenPort(ctx);
    ctx.writeRadio(cat::kStartBatch);
    ctx.drainRadio();
  } catch (const Failure& f) {
    portErrorScreen(ctx, f, PortTroubleTime::StartingUp);
  }
  ctx.installRadioDataHandler(onRadioData);
  ctx.installLinkNotice(keepLinkNotice);
  mainLoop(ctx);
}

}  // namespace quorvan
