/*
 * Centres a given text on the last row and later restores the cells it covered; RowNoticeCells
 * goes by value but holds references, so the saved cells and the standing text stay with the
 * caller between calls.
 */
#include "display/row_notice.hpp"

namespace quorvan {

namespace {

constexpr int kRow = Screen::kRows;
constexpr Cell kLook{' ', 15, 4, false};

int firstColumnOf(std::string_view text) {
  return (Screen::kCols - static_cast<int>(text.size())) / 2 + 1;
}

Cell noticeCell(std::string_view text, std::size_t i) {
  Cell cell = kLook;
  cell.ch = static_cast<std::uint8_t>(text[i]);
  return cell;
}

void put(Screen& s, int col, const Cell& cell) {
  s.moveTo(kRow, col);
  s.setColours(cell.fg + (cell.blink ? 16 : 0), cell.bg);
  const char ch = static_cast<char>(cell.ch);
  s.write(std::string_view(&ch, 1));
}

}  // namespace

void showRowNotice(Screen& s, std::string_view text, RowNoticeCells cells) {
  // A text of another length covers other columns, so the old one must be taken away before shown
  // and under are overwritten.
  if (cells.shown != text) hideRowNotice(s, cells);
  cells.shown = std::string(text);
  cells.under.resize(text.size());
  CursorKeeper keeper(s);
  const int first = firstColumnOf(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int col = first + static_cast<int>(i);
    const Cell wanted = noticeCell(text, i);
    if (s.at(kRow, col) == wanted) continue;
    cells.under[i] = s.at(kRow, col);
    put(s, col, wanted);
  }
}

void hideRowNotice(Screen& s, RowNoticeCells cells) {
  // Copied first, because the text is still needed to find and compare the cells after shown is
  // cleared.
  const std::string text = cells.shown;
  cells.shown.clear();
  if (text.empty() || cells.under.size() != text.size()) return;
  CursorKeeper keeper(s);
  const int first = firstColumnOf(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int col = first + static_cast<int>(i);
    if (s.at(kRow, col) == noticeCell(text, i)) put(s, col, cells.under[i]);
  }
}

}  // namespace quorvan
