// A notice in the middle of row 25, which the MainDisplay never uses, in bright white on red:
// the link's word on the radio or on the shared port's clients. Taking it away gives the cells
// back what they held before, so nothing the MainDisplay shows is changed by it; showing another
// notice gives the first one's cells back first. What row 25 carries, and when, is decided in one
// place (link/link_notice).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.hpp"

namespace quorvan {

// The cells a notice covers and the notice standing there.
struct RowNoticeCells {
  std::vector<Cell>& under;
  std::string& shown;
};

// Paints the notice where it is not already; under keeps what each cell held before.
void showRowNotice(Screen& screen, std::string_view text, RowNoticeCells cells);
// Gives back what the notice covered, where the notice still stands.
void hideRowNotice(Screen& screen, RowNoticeCells cells);

}  // namespace quorvan
