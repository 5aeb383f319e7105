#include "flow/key_actions.hpp"

#include "base/basic_text.hpp"
#include "base/failure.hpp"
#include "context/context.hpp"
#include "flow/contacts_on_leaving.hpp"

namespace quorvan {

std::string transmitToggle(Context& ctx, const KeyTableEntry&, const KeyCode&) {
  // Read from the IF answer as stored, which may be one still arriving.
  const std::string txRx = charAt(ctx.state().reception.answers.ifText(), 29);
  if (txRx == "0") return "tx;";
  if (txRx == "1") return "rx;";
  return {};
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
