// The meter cycle of key S.
#include "operations/meter_keys.hpp"

#include <string_view>

#include "context/context.hpp"
#include "display/meters.hpp"
#include "protocol/radio_commands.hpp"

namespace quorvan {

namespace {

// The meters of the radio's RM command in the order key S steps through them.
constexpr std::string_view kMeterCycle = "1230";

char nextMeter(const std::string& selectedCommand) {
  const std::size_t at = selectedCommand.size() == 4 && selectedCommand.starts_with("rm")
                             ? kMeterCycle.find(selectedCommand[2])
                             : std::string_view::npos;
  if (at == std::string_view::npos) return kMeterCycle.front();  // none chosen yet
  return kMeterCycle[(at + 1) % kMeterCycle.size()];
}

}  // namespace

std::string selectMeter(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  std::string& selected = ctx.state().selectedMeterCommand;
  const char meter = nextMeter(selected);
  showMeterScale(ctx.screen(), meter);
  selected = lowerCase(meterCommand(meter));
  return selected;
}

}  // namespace quorvan
