// The PortErrorScreen: shown whenever the port cannot be opened or written.
#include <string>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "flow/start_program.hpp"

namespace quorvan {

namespace {

constexpr int kReasonRow = 19;

// The system's reason, fitted onto one row below the standing texts.
std::string reasonLine(const Failure& failure) {
  std::string reason = " " + failure.detail() + " ";
  if (reason.size() > 78) reason = reason.substr(0, 75) + "...";
  return reason;
}

}  // namespace

void portErrorScreen(Context& ctx, const Failure& failure) {
  ctx.platform().serial().close();
  // With the port closed the receive handler is done: characters still queued behind an answer
  // that failed are dropped, so that nothing paints over this screen or fails again here.
  ctx.removeRadioDataHandler();
  ctx.state().unassembled.clear();
  Screen& s = ctx.screen();
  s.setColours(15, 0);
  s.clear();
  s.writeAt(12, 3, 15, 0,
            " An I/O ERROR was detected in trying to initialize the Comport you selected.");
  s.writeAt(14, 11, 15, 0, " Choose alternate Comport and/or check wiring from IF-232C. ");
  s.writeAt(16, 23, 15, 0, " Press C to continue or Q to quit. ");
  if (!failure.detail().empty()) s.writeAt(kReasonRow, 2, 7, 0, reasonLine(failure));
  s.setColours(15, 0);

  for (;;) {
    const KeyCode key = ctx.discardThenWaitKey();
    if (key.text == "q" || key.text == "Q") {
      s.setColours(7, 0);
      s.clear();
      ctx.present();
      throw QuitRequest{};
    }
    if (key.text == "c" || key.text == "C") throw RestartRequest{};
  }
}

}  // namespace quorvan
