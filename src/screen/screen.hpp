// The 25x80 text screen as a plain value: cells of a code-page-437 character, a foreground
// colour (0-15) with a blink flag, and a background colour (0-15), plus the output position and
// the current colours that every write uses. All drawing goes here; the terminal layer only
// shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvan {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;  // 0-15
  std::uint8_t bg = 0;  // 0-15
  bool blink = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A colour pair as the program names it: a foreground of 16-31 is colour (value - 16) blinking.
struct Colours {
  int fg = 7;
  int bg = 0;
  friend bool operator==(const Colours&, const Colours&) = default;
};

struct Position {
  int row = 1;  // 1-25
  int col = 1;  // 1-80
  friend bool operator==(const Position&, const Position&) = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen() { clear(); }

  // Fills every cell with a space in the current colours and puts the cursor at (1,1).
  void clear();
  void setColours(int fg, int bg) { colours_ = {fg, bg}; }
  void setColours(Colours c) { colours_ = c; }
  Colours colours() const { return colours_; }
  // Out-of-range positions are clamped onto the screen.
  void moveTo(int row, int col);
  void moveTo(Position p) { moveTo(p.row, p.col); }
  Position cursor() const { return cursor_; }

  // Writes the code-page-437 bytes of text from the cursor in the current colours. The cursor
  // moves on; past column 80 it goes to column 1 of the next row (on row 25 to its column 1:
  // only an explicit line feed scrolls).
  void write(std::string_view text);
  // Moves the cursor to column 1 of the next row, scrolling at the bottom.
  void lineFeed();

  // Shorthand for moveTo, setColours and write.
  void writeAt(int row, int col, int fg, int bg, std::string_view text);

  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  // The characters of a row (or part of one) as text, for tests and diagnostics.
  std::string rowText(int row, int col = 1, int width = kCols) const;

  // Counts every change to the grid, so a renderer can skip unchanged frames.
  std::uint64_t revision() const { return revision_; }

  friend bool operator==(const Screen& a, const Screen& b) { return a.cells_ == b.cells_; }

 private:
  static int index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  void put(std::uint8_t ch);
  void scrollUp();

  std::array<Cell, kRows * kCols> cells_{};
  Position cursor_{};
  Colours colours_{};
  std::uint64_t revision_ = 0;
};

// Keeps the output position and colours across a block that may move them (the receive handler
// promises to leave both as it found them).
class CursorKeeper {
 public:
  explicit CursorKeeper(Screen& s) : screen_(s), pos_(s.cursor()), colours_(s.colours()) {}
  ~CursorKeeper() {
    screen_.moveTo(pos_);
    screen_.setColours(colours_);
  }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  Screen& screen_;
  Position pos_;
  Colours colours_;
};

}  // namespace quorvan
