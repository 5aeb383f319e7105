// The two program keys that do not concern the radio: neither leaves a command for it.
#include "core/system_actions.hpp"

#include <string>

#include "core/context.hpp"
#include "core/failure.hpp"
#include "core/pauses.hpp"
#include "display/main_display.hpp"

namespace quorvan {

namespace {

constexpr int kLabelRow = 10;
constexpr int kLabelColumn = 26;

// Whatever the clock reports, each part keeps its width, so the texts never run past the label.
std::string digits(int value, int width, int modulus) {
  int kept = ((value % modulus) + modulus) % modulus;
  std::string text(static_cast<std::size_t>(width), '0');
  for (auto it = text.rbegin(); it != text.rend() && kept > 0; ++it, kept /= 10) {
    *it = static_cast<char>('0' + kept % 10);
  }
  return text;
}

}  // namespace

std::string dateText(const LocalDateTime& when) {
  return digits(when.month, 2, 100) + "-" + digits(when.day, 2, 100) + "-" +
         digits(when.year, 4, 10000);
}

std::string timeText(const LocalDateTime& when) {
  return digits(when.hour, 2, 100) + ":" + digits(when.minute, 2, 100) + ":" +
         digits(when.second, 2, 100);
}

void showDateTime(Context& ctx, const KeyCode&) {
  ctx.beep(1);
  const LocalDateTime now = ctx.platform().localDateTime();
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
  s.write("Enter 'EXIT' to return to QUORVAN");
  ctx.present();

  // The radio fields stay empty until the answers to the next poll arrive.
  const auto comeBack = [&] { redrawMainDisplay(s, ctx.state().stepLabel); };
  try {
    ctx.platform().runShell();
  } catch (const Failure&) {
    // The failure routing goes on with the step after the one that failed, and that is the
    // way back to the MainDisplay.
    comeBack();
    throw;
  }
  comeBack();
}

}  // namespace quorvan
