/*
 * Paints the panel in layers, the grey ground first, then the black window, the labels and the key
 * blocks, each write covering what lies under it. redrawMainDisplay runs the whole sequence on a
 * cleared screen and adds the help text last. No flag records that the panel is up:
 * mainDisplayIsShown reads the title bar back from the cells, so its text, place and colours must
 * change in both functions together.
 */
#include "display/main_display.hpp"

#include <array>
#include <string>

#include "screen/glyphs.hpp"

namespace quorvan {

namespace {

struct HelpColumn {
  int col;
  std::array<std::string_view, 10> lines;  // rows 15 to 24
};

// These strings must stand before kHelpPage1, which keeps only views into them; their order in
// this file decides which is initialised first.
const std::string kArrowUpLine = std::string(1, glyph::kArrowUp) + " KEY: TUNING UP";
const std::string kArrowDownLine = std::string(1, glyph::kArrowDown) + " KEY: TUNING DN";
const std::string kArrowRightLine = std::string(1, glyph::kArrowRight) + " KEY: INC UP";
const std::string kArrowLeftLine = std::string(1, glyph::kArrowLeft) + " KEY: INC DN";

// Written column by column, as the page is laid out.
const auto kHelpPage1 = std::to_array<HelpColumn>({
    {2,
     {"F1:  RCVE SOURCE", "F2:  XMIT SOURCE", "F3:  M.CH SELECT", "F4:  MODE SELECT",
      "F5:  RIT ON/OFF", "F6:  RIT/XIT DN", "F7:  RIT/XIT UP", "F8:  RIT/XIT CLEAR",
      "F9:  SCAN ON/OFF", "F10: XMIT/RCVE"}},
    {30,
     {"A KEY: SET VFO A", "B KEY: SET VFO B", "C KEY: M.CH PROGRAM", "F KEY: SET FILTERS",
      "I KEY: AIP ON/OFF", "M KEY: S/PWR METER", "L KEY: F.LOCK ON/OFF", "P KEY: SET CW PITCH",
      "Q KEY: QUIT", "S KEY: SELECT METER"}},
    {60,
     {"R KEY: READ METER", "T KEY: SET PL FREQ", "W KEY: FINE TUNING", "X KEY: XIT ON/OFF",
      kArrowUpLine, kArrowDownLine, kArrowRightLine, kArrowLeftLine, "= KEY: A=B",
      "PAGE DN: NEXT SCREEN"}},
});

// One group of three black key blocks with grey gaps, from the given column of row 10.
void drawKeyBlocks(Screen& s, int col) {
  // Three blocks of four cells and two gaps of one take 14 columns, so a group from column 4 ends
  // at 17.
  s.moveTo(10, col);
  for (int block = 0; block < 3; ++block) {
    if (block > 0) {
      s.setColours(7, 7);
      s.write(" ");
    }
    s.setColours(0, 0);
    s.write("    ");
  }
}

}  // namespace

void drawMainDisplay(Screen& s, std::string_view stepLabel) {
  s.setColours(1, 7);
  // Nothing moves the cursor here: the lines follow on from one another, so only a start at (1,1)
  // fills rows 1 to 11.
  for (int row = 0; row < 11; ++row) s.write(kBlankLine);

  s.setColours(0, 0);
  for (int row = 2; row <= 8; ++row) {
    s.moveTo(row, 4);
    // 74 cells from column 4 end at 77, leaving three grey columns on each side.
    s.write(kBlankLine.substr(0, 74));
  }

  s.setColours(0, 7);
  for (auto [row, col] : {std::pair{1, 2}, {1, 79}, {11, 2}, {11, 79}}) {
    s.moveTo(row, col);
    s.write(std::string_view(&glyph::kCornerDot, 1));
  }

  s.writeAt(6, 26, 11, 0, "[");
  s.writeAt(6, 27, 7, 0, stepLabel);
  s.writeAt(6, 34, 11, 0, "]");
  s.writeAt(7, 27, 15, 0, "  inc  ");
  // 23 characters precede the model name, which puts it at column 49, where showModelName writes
  // over it.
  s.writeAt(10, 26, 1, 7, kModelLabel);

  s.writeAt(12, 1, 15, 1, kBlankLine);
  s.writeAt(12, 28, 15, 1, "QUORVAN");

  drawKeyBlocks(s, 4);
  drawKeyBlocks(s, 64);

  s.writeAt(13, 1, 0, 3, kBlankLine);
}

void showHelpPage1(Screen& s) {
  s.moveTo(15, 1);
  s.setColours(0, 0);
  for (int row = 0; row < 10; ++row) s.write(kBlankLine);
  s.setColours(7, 0);
  for (const HelpColumn& column : kHelpPage1) {
    for (std::size_t i = 0; i < column.lines.size(); ++i) {
      s.moveTo(15 + static_cast<int>(i), column.col);
      s.write(column.lines[i]);
    }
  }
}

void clearPromptLine(Screen& s) {
  s.writeAt(kPromptRow, 1, 3, 3, kBlankLine);
}

bool mainDisplayIsShown(const Screen& s) {
  constexpr std::string_view kTitle = "QUORVAN";
  const Cell& start = s.at(12, 1);
  const Cell& title = s.at(12, 28);
  return s.rowText(12, 28, static_cast<int>(kTitle.size())) == kTitle && start.bg == 1 &&
         title.fg == 15 && title.bg == 1;
}

void redrawMainDisplay(Screen& s, std::string_view stepLabel) {
  s.setColours(0, 0);
  s.clear();
  s.moveTo(1, 1);
  drawMainDisplay(s, stepLabel);
  showHelpPage1(s);
}

}  // namespace quorvan
