// Reading the screen grid back in tests.
#pragma once

#include <string>

#include "screen/screen.hpp"

namespace quorvan::testing {

// The colours of a run of cells, or a description of the first cell that differs.
inline std::string coloursOfRun(const Screen& s, int row, int col, int width, int fg, int bg) {
  for (int c = col; c < col + width; ++c) {
    const Cell& cell = s.at(row, c);
    const int shownFg = cell.fg + (cell.blink ? 16 : 0);
    if (shownFg != fg || cell.bg != bg) {
      return "(" + std::to_string(row) + "," + std::to_string(c) + ") is " +
             std::to_string(shownFg) + " on " + std::to_string(cell.bg);
    }
  }
  return "ok";
}

// Text and colours of a run written by one write.
inline std::string textAndColours(const Screen& s, int row, int col, const std::string& text,
                                  int fg, int bg) {
  const std::string shown = s.rowText(row, col, static_cast<int>(text.size()));
  if (shown != text)
    return "text at (" + std::to_string(row) + "," + std::to_string(col) + ") is \"" + shown + "\"";
  return coloursOfRun(s, row, col, static_cast<int>(text.size()), fg, bg);
}

// "ok" when the screen shows the expected MainDisplay, else the first cell that differs. Row 25
// may also hold the no-answer notice instead of what was expected there: a radio that stays
// silent through a long test is rightly reported on that row, which the MainDisplay leaves
// blank.
inline std::string sameMainDisplay(const Screen& shown, const Screen& expected) {
  static const std::string kNotice =
      std::string(27, ' ') + " NO ANSWER FROM THE RADIO " + std::string(27, ' ');
  const bool noticeRow = shown.rowText(25) == kNotice;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      const bool noticeCell = noticeRow && r == 25 && c >= 28 && c <= 53;
      if (noticeCell || shown.at(r, c) == expected.at(r, c)) continue;
      return "(" + std::to_string(r) + "," + std::to_string(c) + ") differs";
    }
  }
  return "ok";
}

}  // namespace quorvan::testing
