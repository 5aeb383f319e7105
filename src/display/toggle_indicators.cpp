// The toggle keys do not ask the radio whether a function is on: all six share one flip-flop,
// so the first toggle key after start-up switches its function on, the next one (of whatever
// function) switches its own off, and so on. The indicator is painted from the command sent,
// before the radio answers; AIP, F.LOCK and FINE STEP are painted again from the radio's own
// reports, the scan indicator only here.
#include "display/toggle_indicators.hpp"

#include <array>
#include <string>
#include <string_view>

#include "core/basic_text.hpp"
#include "core/context.hpp"
#include "core/number_text.hpp"

namespace quorvan {

namespace {

constexpr int kIndicatorRow = 8;

struct Indicator {
  std::string_view code;
  int col;
  std::string_view text;
  int fg;  // on black; 27 is light cyan blinking
};

// RIT ("rt") and XIT ("xt") have no indicator here: the status fields show them from the radio.
constexpr std::array<Indicator, 4> kIndicators = {{
    {"mx", 13, "AIP", 12},
    {"fs", 31, "FINE STEP", 14},
    {"sc", 54, "SCAN", 27},
    {"lk", 44, "F.LOCK", 12},
}};

// "On" shows the indicator, "off" blanks its cells to black.
void paintIndicator(Screen& s, std::string_view command) {
  for (const Indicator& indicator : kIndicators) {
    if (command == std::string(indicator.code) + "1;") {
      s.writeAt(kIndicatorRow, indicator.col, indicator.fg, 0, indicator.text);
    } else if (command == std::string(indicator.code) + "0;") {
      s.writeAt(kIndicatorRow, indicator.col, 0, 0, std::string(indicator.text.size(), ' '));
    }
  }
}

}  // namespace

void toggleFunction(Context& ctx, const KeyCode&) {
  ProgramState& state = ctx.state();
  const std::string digit = lastChars(numberText(static_cast<float>(state.toggleState)), 1);
  state.pendingCommand += digit + ";";
  paintIndicator(ctx.screen(), state.pendingCommand);
  state.toggleState = state.toggleState == 1 ? 0 : 1;
}

}  // namespace quorvan
