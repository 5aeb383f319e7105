#include "flow/key_actions.hpp"

#include "base/failure.hpp"
#include "context/context.hpp"
#include "flow/contacts_on_leaving.hpp"

namespace quorvan {

std::string transmitToggle(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  // As the radio last reported it; nothing is sent before its first IF report.
  const auto& status = ctx.state().reception.reports.status;
  if (!status) return {};
  return status->transmitting ? "rx;" : "tx;";
}

void quitProgram(Context& ctx, const KeyCode&) {
  if (!mayEndTheRun(ctx)) return;
  ctx.runEnding();
  ctx.serial().close();
  Screen& s = ctx.screen();
  s.setColours(7, 0);
  s.clear();
  s.moveTo(1, 1);
  ctx.present();
  throw QuitRequest{};
}

void resetProgram(Context& ctx, const KeyCode&) {
  if (!mayEndTheRun(ctx)) return;
  Screen& s = ctx.screen();
  s.setColours(0, 0);
  s.clear();
  throw RestartRequest{};
}

}  // namespace quorvan
