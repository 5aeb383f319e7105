// The toggle keys do not ask the radio whether a function is on: all six share one flip-flop,
// so the first toggle key after start-up switches its function on, the next one (of whatever
// function) switches its own off, and so on. The indicator is painted from the command sent,
// before the radio answers; AIP, F.LOCK and FINE STEP are painted again from the radio's own
// reports, the scan indicator only here.
#include "display/toggle_indicators.hpp"

#include <string>
#include <string_view>

#include "base/basic_text.hpp"
#include "base/number_text.hpp"
#include "context/context.hpp"
#include "display/indicators.hpp"

namespace quorvan {

void toggleFunction(Context& ctx, const KeyCode&) {
  ProgramState& state = ctx.state();
  const std::string digit = lastChars(numberText(static_cast<float>(state.toggleState)), 1);
  const std::string code = state.pendingCommand;
  state.pendingCommand += digit + ";";
  // "rt" and "xt" have no indicator here: the status fields show RIT and XIT from the radio.
  if (const PanelIndicator* indicator = indicatorFor(code)) {
    paintIndicator(ctx.screen(), *indicator, digit == "1");
  }
  state.toggleState = state.toggleState == 1 ? 0 : 1;
}

}  // namespace quorvan
