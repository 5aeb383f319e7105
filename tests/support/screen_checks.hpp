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

}  // namespace quorvan::testing
