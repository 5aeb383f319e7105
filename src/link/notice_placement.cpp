/*
 * Copies the screen and repaints the occupied stretch of its bottom row on the copy's spare row,
 * or hands back the plain copy when there is nothing to move or no free place for it.
 */
#include "link/notice_placement.hpp"

#include <string_view>

#include "display/main_display.hpp"

namespace quorvan {

namespace {

// A cell shows something when it has a background, or a character in a colour of its own.
bool showsSomething(const Cell& cell) {
  return cell.bg != 0 || (cell.ch != ' ' && cell.fg != cell.bg);
}

void copyCell(Screen& s, int row, int col, const Cell& cell) {
  s.moveTo(row, col);
  // Blinking is passed as 16 added to the foreground: colour 7 blinking goes in as 23.
  s.setColours(cell.fg + (cell.blink ? 16 : 0), cell.bg);
  const char ch = static_cast<char>(cell.ch);
  s.write(std::string_view(&ch, 1));
}

}  // namespace

Screen shortConsolePicture(const Screen& screen) {
  Screen picture = screen;
  int first = 0;
  int last = 0;
  for (int col = 1; col <= Screen::kCols; ++col) {
    if (!showsSomething(screen.at(Screen::kRows, col))) continue;
    if (first == 0) first = col;
    last = col;
  }
  if (first == 0) return picture;
  for (int col = first; col <= last; ++col) {
    if (showsSomething(screen.at(kSpareRow, col))) return picture;
  }
  for (int col = first; col <= last; ++col) {
    copyCell(picture, kSpareRow, col, screen.at(Screen::kRows, col));
  }
  // Copying the cells moved the picture's cursor and changed its colours, so both are put back.
  picture.moveTo(screen.cursor());
  picture.setColours(screen.colours());
  return picture;
}

}  // namespace quorvan
