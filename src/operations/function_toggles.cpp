// A toggle key switches its own function: it sends "0" when the function is known to be on and
// "1" when it is known to be off or nothing is known of it. What is known is the radio's latest
// report of the function, else what this key last sent, so keys of different functions never
// disturb each other and a function switched on the radio's front panel is switched back from
// there. The indicator is painted from the command sent, before the radio answers; AIP, F.LOCK
// and FINE STEP are painted again from the radio's own reports, the scan indicator only here.
#include "operations/function_toggles.hpp"

#include <string>

#include "context/context.hpp"
#include "display/indicators.hpp"
#include "protocol/function_states.hpp"
#include "protocol/radio_commands.hpp"

namespace quorvan {

std::string toggleFunction(Context& ctx, const KeyTableEntry& entry, const KeyCode&) {
  ProgramState& state = ctx.state();
  const std::string_view code = entry.preset;
  const FunctionCommand* command = functionCommandFor(code);
  if (command == nullptr) return {};  // the key table gives every toggle key one of the codes
  const bool on = !state.functionStates.known(command->function).value_or(false);
  state.functionStates.takeSent(command->function, on);
  // "rt" and "xt" have no indicator here: the status fields show RIT and XIT from the radio.
  if (const PanelIndicator* indicator = indicatorFor(code)) {
    paintIndicator(ctx.screen(), *indicator, on);
  }
  return lowerCase(switchCommand(code, on)) + std::string(command->query);
}

}  // namespace quorvan
