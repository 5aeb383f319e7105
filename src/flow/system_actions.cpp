// The two program keys that do not concern the radio: neither leaves a command for it.
#include "flow/system_actions.hpp"

#include <string>

#include "base/date_time.hpp"
#include "base/failure.hpp"
#include "base/pauses.hpp"
#include "context/context.hpp"
#include "display/main_display.hpp"
#include "display/return_to_main_display.hpp"

namespace quorvan {

namespace {

constexpr int kLabelRow = 10;
constexpr int kLabelColumn = 26;

}  // namespace

void showDateTime(Context& ctx, const KeyCode&) {
  ctx.beep(1);
  const LocalDateTime now = ctx.clocks().localDateTime();
  Screen& s = ctx.screen();
  // Thirty characters, exactly over the label.
  s.writeAt(kLabelRow, kLabelColumn, 15, 0,
            "      " + dateText(now) + " " + timeText(now) + "     ");
  // The text is not brought up to date during the pause.
  ctx.pause(pauses::kDateTime);
  // A model name written into the label is covered until the next answer writes it again.
  s.writeAt(kLabelRow, kLabelColumn, 1, 7, kModelLabel);
}

void shellToSystem(Context& ctx, const KeyCode&) {
  Screen& s = ctx.screen();
  s.setColours(15, 0);
  s.clear();
  s.moveTo(1, 1);
  s.moveTo(2, 1);
  // The word every shell leaves on: sh, bash, zsh, fish and the C shells all take "exit",
  // none of them "EXIT".
  s.write("Enter 'exit' to return to QUORVAN");
  // The banner ends its line: the shell's prompt starts at the beginning of the next row.
  s.moveTo(3, 1);
  ctx.present();

  // The rows out of use come back from what is known; the other radio fields stay empty until
  // the answers to the next poll arrive.
  const auto comeBack = [&] { returnToMainDisplay(s, ctx.state()); };
  try {
    ctx.shell().run();
  } catch (const Failure&) {
    // The failure routing goes on with the step after the one that failed, and that is the
    // way back to the MainDisplay.
    comeBack();
    throw;
  }
  comeBack();
}

}  // namespace quorvan
