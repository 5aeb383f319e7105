// The MainDisplay frame and help page 1, checked cell by cell against their layout.
#include "display/main_display.hpp"

#include <gtest/gtest.h>

#include "support/screen_checks.hpp"

namespace quorvan {
namespace {

using testing::coloursOfRun;
using testing::textAndColours;

// Clearing in colour 0 on 0 gives each cell a known start, so whatever the two drawing calls leave
// alone stays black; row 14 is checked for just that. The step labels used here have seven
// characters, which fill columns 27 to 33 between the brackets at 26 and 34.
Screen drawnFrame(std::string_view stepLabel = "10   HZ") {
  Screen s;
  s.setColours(0, 0);
  s.clear();
  drawMainDisplay(s, stepLabel);
  showHelpPage1(s);
  return s;
}

// Each block is four columns wide: a start of 4 covers columns 4 to 7, column 8 is the gap, and
// the next block begins at 9.
bool isKeyBlock(int col) {
  for (int start : {4, 9, 14, 64, 69, 74}) {
    if (col >= start && col < start + 4) return true;
  }
  return false;
}

TEST(MainDisplayFrame, ThePanelIsGreyAroundTheBlackWindowTheDotsAndTheKeyBlocks) {
  const Screen s = drawnFrame();
  for (int row = 1; row <= 11; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const Cell& c = s.at(row, col);
      const bool dot = (row == 1 || row == 11) && (col == 2 || col == 79);
      const bool window = row >= 2 && row <= 8 && col >= 4 && col <= 77;
      const bool block = row == 10 && isKeyBlock(col);
      // The label has 30 characters, so from column 26 it ends at 55, clear of the key blocks that
      // stop at 17 and resume at 64.
      const bool label = row == 10 && col >= 26 && col <= 55;
      if (dot) {
        EXPECT_EQ(c.ch, 0xF9) << row << "," << col;
        EXPECT_EQ(c.bg, 7);
        EXPECT_EQ(c.fg, 0);
      } else if (window || block) {
        EXPECT_EQ(c.bg, 0) << row << "," << col;
      } else if (label) {
        EXPECT_EQ(c.bg, 7);
        EXPECT_EQ(c.fg, 1);
      } else {
        // ASSERT ends the test at the first wrong cell here, so a badly painted panel does not
        // report hundreds of failures.
        ASSERT_EQ(c.bg, 7) << row << "," << col;
        ASSERT_EQ(c.ch, ' ') << row << "," << col;
      }
    }
  }
}

TEST(MainDisplayFrame, TheStepFieldLabelTitleAndPromptLineStandInPlace) {
  const Screen s = drawnFrame();
  EXPECT_EQ(textAndColours(s, 6, 26, "[", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 27, "10   HZ", 7, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 34, "]", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 7, 27, "  inc  ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 10, 26, "KENWOOD HF TRANSCEIVER TS-450S", 1, 7), "ok");
  EXPECT_EQ(textAndColours(s, 12, 28, "QUORVAN", 15, 1), "ok");
  EXPECT_EQ(coloursOfRun(s, 12, 1, 80, 15, 1), "ok");
  EXPECT_EQ(s.rowText(12, 1, 27), std::string(27, ' '));
  EXPECT_EQ(textAndColours(s, 13, 1, std::string(80, ' '), 0, 3), "ok");
  EXPECT_EQ(textAndColours(s, 14, 1, std::string(80, ' '), 0, 0), "ok");
}

TEST(MainDisplayFrame, TheStepFieldShowsTheStepInUse) {
  const Screen s = drawnFrame("1   KHZ");
  EXPECT_EQ(s.rowText(6, 26, 9), "[1   KHZ]");
}

TEST(MainDisplayFrame, HelpPageOneListsTheKeysInThreeColumns) {
  const Screen s = drawnFrame();
  // The four hex escapes are one byte and one cell each; the space after them ends the escape.
  const char* const kRows[10] = {
      " F1:  RCVE SOURCE            A KEY: SET VFO A              R KEY: READ METER",
      " F2:  XMIT SOURCE            B KEY: SET VFO B              T KEY: SET PL FREQ",
      " F3:  M.CH SELECT            C KEY: M.CH PROGRAM           W KEY: FINE TUNING",
      " F4:  MODE SELECT            F KEY: SET FILTERS            X KEY: XIT ON/OFF",
      " F5:  RIT ON/OFF             I KEY: AIP ON/OFF             \x18 KEY: TUNING UP",
      " F6:  RIT/XIT DN             M KEY: S/PWR METER            \x19 KEY: TUNING DN",
      " F7:  RIT/XIT UP             L KEY: F.LOCK ON/OFF          \x1A KEY: INC UP",
      " F8:  RIT/XIT CLEAR          P KEY: SET CW PITCH           \x1B KEY: INC DN",
      " F9:  SCAN ON/OFF            Q KEY: QUIT                   = KEY: A=B",
      " F10: XMIT/RCVE              S KEY: SELECT METER           PAGE DN: NEXT SCREEN",
  };
  for (int i = 0; i < 10; ++i) {
    std::string expected = kRows[i];
    expected.resize(80, ' ');
    EXPECT_EQ(s.rowText(15 + i), expected) << "row " << 15 + i;
    for (int col = 1; col <= 80; ++col) {
      const Cell& c = s.at(15 + i, col);
      EXPECT_EQ(c.bg, 0);
      // A blank shows no foreground, so that colour is left open, while the background must be
      // black under blanks too.
      if (c.ch != ' ') {
        EXPECT_EQ(c.fg, 7) << 15 + i << "," << col;
      }
    }
  }
}

TEST(MainDisplayFrame, ClearingThePromptLineLeavesPlainCyan) {
  Screen s = drawnFrame();
  // The prompt sets its own colours, so clearing has to reset colours as well as text. The result
  // is 3 on 3, not the 0 on 3 of a freshly drawn frame.
  s.writeAt(13, 2, 15, 3, "SOME PROMPT");
  clearPromptLine(s);
  EXPECT_EQ(textAndColours(s, 13, 1, std::string(80, ' '), 3, 3), "ok");
}

TEST(ScreenWrites, ABlankLineFromColumnOneLeavesTheCursorAtTheNextRow) {
  Screen s;
  s.moveTo(12, 1);
  s.write(kBlankLine);
  EXPECT_EQ(s.cursor(), (Position{13, 1}));
  // On the last row there is no next row to go to, so the cursor's row must stay at 25.
  s.moveTo(25, 1);
  s.write(kBlankLine);
  EXPECT_EQ(s.cursor().row, 25) << "the bottom row does not scroll by itself";
}

}  // namespace
}  // namespace quorvan
