/*
 * Writes a fixed text into the last screen row cell by cell and later puts back what was there,
 * the caller keeping the saved cells between the two calls.
 */
#include "display/no_answer_notice.hpp"

#include <string_view>

namespace quorvan {

namespace {

constexpr std::string_view kText = " NO ANSWER FROM THE RADIO ";
constexpr int kRow = Screen::kRows;
constexpr int kColumn = (Screen::kCols - static_cast<int>(kText.size())) / 2 + 1;
constexpr Cell kLook{' ', 15, 4, false};

Cell noticeCell(std::size_t i) {
  Cell cell = kLook;
  cell.ch = static_cast<std::uint8_t>(kText[i]);
  return cell;
}

void put(Screen& s, int col, const Cell& cell) {
  s.moveTo(kRow, col);
  s.setColours(cell.fg + (cell.blink ? 16 : 0), cell.bg);
  const char ch = static_cast<char>(cell.ch);
  s.write(std::string_view(&ch, 1));
}

}  // namespace

void showNoAnswerNotice(Screen& s, std::vector<Cell>& under) {
  under.resize(kText.size());
  CursorKeeper keeper(s);
  for (std::size_t i = 0; i < kText.size(); ++i) {
    const int col = kColumn + static_cast<int>(i);
    const Cell wanted = noticeCell(i);
    // A cell that already shows its part of the notice is skipped: saving it again would put the
    // notice into under, and hiding would then paint the notice back.
    if (s.at(kRow, col) == wanted) continue;
    under[i] = s.at(kRow, col);
    put(s, col, wanted);
  }
}

void hideNoAnswerNotice(Screen& s, const std::vector<Cell>& under) {
  // Another size means nothing was saved for this text, and reading under[i] could run past its
  // end.
  if (under.size() != kText.size()) return;
  CursorKeeper keeper(s);
  for (std::size_t i = 0; i < kText.size(); ++i) {
    const int col = kColumn + static_cast<int>(i);
    if (s.at(kRow, col) == noticeCell(i)) put(s, col, under[i]);
  }
}

}  // namespace quorvan
