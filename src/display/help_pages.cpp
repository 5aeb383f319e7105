// Help page 2. Page 1 belongs to the MainDisplay frame; which page is up is known only from the
// screen, so both keys simply write their page again.
#include "display/help_pages.hpp"

#include <array>
#include <string_view>

#include "display/main_display.hpp"

namespace quorvan {

namespace {

constexpr int kFirstHelpRow = 14;
constexpr int kHelpRows = 11;  // rows 14 to 24

struct HelpLine {
  int row;
  int col;
  std::string_view text;
};

// Written in this order: the left column first, then the right one.
constexpr auto kHelpPage2 = std::to_array<HelpLine>({
    {15, 1, "U KEY: DATABASE UTILITIES"},
    {16, 1, "V KEY: VOICE ANNUNCIATOR"},
    {17, 1, "Z KEY: MODEL IDENTIFICATION"},
    {18, 1, "! KEY: RESET PROGRAM"},
    {15, 55, "ALT-A KEY: APPEND LOGBOOK"},
    {16, 55, "ALT-D KEY: DISPLAY LOGBOOK"},
    {17, 55, "ALT-E KEY: LOGBOOK ENTRY"},
    {18, 55, "ALT-S KEY: SHELL TO DOS"},
    {19, 55, "ALT-T KEY: DATE & TIME"},
    {20, 55, "ALT-V KEY: VIEW LOGBOOK"},
    {21, 55, "  PAGE UP: FIRST SCREEN"},
});

}  // namespace

void showHelpPage2(Screen& s) {
  s.setColours(0, 0);
  s.moveTo(kFirstHelpRow, 1);
  for (int row = 0; row < kHelpRows; ++row) s.write(kBlankLine);
  s.setColours(7, 0);
  for (const HelpLine& line : kHelpPage2) {
    s.moveTo(line.row, line.col);
    s.write(line.text);
  }
}

}  // namespace quorvan
