// Page Down shows the utility keys in the help area, Page Up brings the first page back; the
// pages are read back cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "display/main_display.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using HelpPages = ProgramTest;

// Rows 14 to 24 of help page 2 as they must read.
const std::vector<std::string> kPage2 = {
    "",
    "U KEY: DATABASE UTILITIES                             ALT-A KEY: APPEND LOGBOOK",
    "V KEY: VOICE ANNUNCIATOR                              ALT-D KEY: DISPLAY LOGBOOK",
    "Z KEY: MODEL IDENTIFICATION                           ALT-E KEY: LOGBOOK ENTRY",
    "! KEY: RESET PROGRAM                                  ALT-S KEY: SHELL TO DOS",
    "                                                      ALT-T KEY: DATE & TIME",
    "                                                      ALT-V KEY: VIEW LOGBOOK",
    "                                                        PAGE UP: FIRST SCREEN",
    "",
    "",
    "",
};

// The text may have at most 80 characters: the subtraction is unsigned, so a longer one would wrap
// round to a huge count and make the string constructor throw.
std::string padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// Every cell of rows 14-24: the page's text in grey on black, black everywhere else.
void expectPage2(const Screen& s) {
  for (int row = 14; row <= 24; ++row) {
    // Index 0 is row 14 and index 10 is row 24, so kPage2 needs an entry for each row of the loop,
    // blank ones included.
    const std::string expected = padded(kPage2[static_cast<std::size_t>(row - 14)]);
    EXPECT_EQ(s.rowText(row), expected) << "row " << row;
    for (int col = 1; col <= 80; ++col) {
      const Cell& c = s.at(row, col);
      EXPECT_EQ(c.bg, 0) << row << "," << col;
      EXPECT_FALSE(c.blink) << row << "," << col;
      // The foreground of a blank cell cannot be seen, so it is left unchecked.
      if (c.ch != ' ') {
        EXPECT_EQ(c.fg, 7) << row << "," << col;
      }
    }
  }
}

// Help page 1 as the MainDisplay draws it.
Screen page1Reference() {
  // Drawn on a separate screen by the display code itself, so a comparison with it shows that
  // paging restores page 1, not that the wording of page 1 is right.
  Screen s;
  s.setColours(0, 0);
  s.clear();
  showHelpPage1(s);
  return s;
}

TEST_F(HelpPages, PageDownShowsTheUtilityKeysAndLeavesNothingOfPageOne) {
  startOnCom1();
  radioReports({});
  writes();
  pressScan(scan::kPageDown);
  expectPage2(screen());
  // Turning the page also queries the radio, once and in a single write.
  EXPECT_EQ(writes(), (std::vector<std::string>{"FL;PT;FS;IF;"}));
}

// A second Page Down must neither go back to page 1 nor leave the area blank.
TEST_F(HelpPages, PageDownOnPageTwoShowsPageTwoAgain) {
  startOnCom1();
  pressScan(scan::kPageDown);
  pressScan(scan::kPageDown);
  expectPage2(screen());
}

TEST_F(HelpPages, PageUpBringsPageOneBackAndRowFourteenStaysBlack) {
  startOnCom1();
  pressScan(scan::kPageDown);
  pressScan(scan::kPageUp);
  const Screen s = screen();
  const Screen page1 = page1Reference();
  // Row 14 is checked by itself against black on black; the comparison with the reference starts
  // at row 15.
  EXPECT_EQ(textAndColours(s, 14, 1, std::string(80, ' '), 0, 0), "ok");
  for (int row = 15; row <= 24; ++row) {
    EXPECT_EQ(s.rowText(row), page1.rowText(row)) << "row " << row;
    for (int col = 1; col <= 80; ++col) {
      // The text comparison above gives a readable message; this one also catches a cell that
      // differs in more than its character.
      EXPECT_TRUE(s.at(row, col) == page1.at(row, col)) << row << "," << col;
    }
  }
}

TEST_F(HelpPages, RadioAnswersLeaveTheHelpAreaAlone) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  pressScan(scan::kPageDown);
  // These answers arrive while page 2 is up, when a repaint that reached below the panel would
  // overwrite it.
  send("FL007009;PT06;FS1;MX1;LK1;");
  radioReports({.hz = 14195000, .mode = '2', .function = '1'});
  expectPage2(screen());
  // Shows that the answers were really processed; otherwise the help area would stay intact simply
  // because nothing was drawn.
  EXPECT_EQ(row(5, 48, 10), " 14.195.00");
}

TEST_F(HelpPages, PagingLeavesThePanelAsItWas) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  const Screen before = screen();
  pressScan(scan::kPageDown);
  const Screen after = screen();
  // Rows 1 to 13 are the panel. The help rows below are meant to change, and row 25 is not
  // compared.
  for (int row = 1; row <= 13; ++row) {
    for (int col = 1; col <= 80; ++col) {
      EXPECT_TRUE(after.at(row, col) == before.at(row, col)) << row << "," << col;
    }
  }
}

}  // namespace
}  // namespace quorvan::testing
