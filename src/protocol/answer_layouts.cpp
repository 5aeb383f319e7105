// The layouts of the ID and IF answers. A head this table does not hold is not judged here.
#include "protocol/answer_layouts.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quorvan {

namespace {

// A run of positions (1-based, within the stored text) that hold digits.
struct DigitRun {
  std::size_t first;
  std::size_t last;
};

struct Layout {
  std::string_view head;
  std::size_t length;
  std::array<DigitRun, 2> digits;
};

// IF: the frequency (3-13) and everything from the RIT/XIT offset's digits to the end (20-37)
// are digits; 14-18 (blanks on this radio) and the offset's sign (19) are not judged.
constexpr std::array kLayouts = {
    Layout{"ID", 5, {DigitRun{3, 5}, DigitRun{3, 5}}},
    Layout{"IF", 37, {DigitRun{3, 13}, DigitRun{20, 37}}},
};

bool digitsIn(std::string_view answer, const DigitRun& run) {
  return std::all_of(answer.begin() + static_cast<std::ptrdiff_t>(run.first - 1),
                     answer.begin() + static_cast<std::ptrdiff_t>(run.last),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool hasRadioLayout(std::string_view answer) {
  for (const Layout& layout : kLayouts) {
    if (!answer.starts_with(layout.head)) continue;
    if (answer.size() != layout.length) return false;
    return std::all_of(layout.digits.begin(), layout.digits.end(),
                       [&](const DigitRun& run) { return digitsIn(answer, run); });
  }
  return true;
}

}  // namespace quorvan
