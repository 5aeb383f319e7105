// The on/off indicators of row 8: where each stands and how it looks. The toggle keys paint them
// from the command they send; AIP, F.LOCK and FINE STEP are painted again from the radio's own
// reports, at the same places and in the same colours.
#pragma once

#include <array>
#include <string_view>

#include "screen/screen.hpp"

namespace quorvan {

struct PanelIndicator {
  std::string_view code;  // the function's two letters, lower case
  int col;
  std::string_view text;
  int fg;  // on black; 27 is light cyan blinking
};

inline constexpr auto kPanelIndicators = std::to_array<PanelIndicator>({
    {"mx", 13, "AIP", 12},
    {"fs", 31, "FINE STEP", 14},
    {"sc", 54, "SCAN", 27},
    {"lk", 44, "F.LOCK", 12},
});

// The indicator of a two-letter code, in either case; nullptr for a function without one.
const PanelIndicator* indicatorFor(std::string_view code);

// On shows the indicator; off blanks its cells to black.
void paintIndicator(Screen& s, const PanelIndicator& indicator, bool on);

}  // namespace quorvan
