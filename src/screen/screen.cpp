/*
 * Keeps the text grid, the cursor and the current colours. Text reaches the cells byte by byte
 * through put, and each change to the cells raises the revision, while moving the cursor or
 * setting colours alone does not. The cursor stays on the screen after every call, which keeps
 * put's index inside the array.
 */
#include "screen/screen.hpp"

#include <algorithm>

namespace quorvan {

void Screen::clear() {
  Cell blank;
  blank.ch = ' ';
  blank.fg = static_cast<std::uint8_t>(colours_.fg & 15);
  blank.blink = colours_.fg >= 16;
  blank.bg = static_cast<std::uint8_t>(colours_.bg & 15);
  cells_.fill(blank);
  cursor_ = {1, 1};
  ++revision_;
}

void Screen::moveTo(int row, int col) {
  cursor_.row = std::clamp(row, 1, kRows);
  cursor_.col = std::clamp(col, 1, kCols);
}

void Screen::write(std::string_view text) {
  for (char c : text) put(static_cast<std::uint8_t>(c));
}

void Screen::put(std::uint8_t ch) {
  Cell& cell = cells_[index(cursor_.row, cursor_.col)];
  cell.ch = ch;
  // Colour 20 is stored as 4 (20 & 15) with blink set.
  cell.fg = static_cast<std::uint8_t>(colours_.fg & 15);
  cell.blink = colours_.fg >= 16 && colours_.fg <= 31;
  cell.bg = static_cast<std::uint8_t>(colours_.bg & 15);
  ++revision_;
  if (cursor_.col < kCols) {
    ++cursor_.col;
  } else if (cursor_.row < kRows) {
    cursor_.col = 1;
    ++cursor_.row;
  } else {
    cursor_.col = 1;  // the bottom row never scrolls by itself
  }
}

void Screen::lineFeed() {
  cursor_.col = 1;
  if (cursor_.row < kRows) {
    ++cursor_.row;
  } else {
    scrollUp();
  }
}

void Screen::scrollUp() {
  // The ranges overlap; std::copy allows this because the destination starts before the source.
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  Cell blank;
  blank.fg = static_cast<std::uint8_t>(colours_.fg & 15);
  blank.bg = static_cast<std::uint8_t>(colours_.bg & 15);
  std::fill(cells_.end() - kCols, cells_.end(), blank);
  ++revision_;
}

void Screen::writeAt(int row, int col, int fg, int bg, std::string_view text) {
  moveTo(row, col);
  setColours(fg, bg);
  write(text);
}

std::string Screen::rowText(int row, int col, int width) const {
  std::string out;
  // The text stops at the right edge: width 10 from column 75 gives six characters. Row and
  // starting column must be on the screen.
  for (int c = col; c < col + width && c <= kCols; ++c) out += static_cast<char>(at(row, c).ch);
  return out;
}

}  // namespace quorvan
