// The program on a terminal of 24 rows: rows 1-24 as on 25 rows, and what row 25 carries (the
// link notices) on the MainDisplay's spare row 14 instead, covering nothing. On 25 rows the
// layout stays as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "display/main_display.hpp"
#include "link/notice_placement.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using namespace std::chrono_literals;

const std::string kNotice = " NO ANSWER FROM THE RADIO ";
constexpr int kNoticeColumn = 28;

// --- The picture, grid in and grid out. ---

struct Text {
  int row;
  int col;
  int fg;
  int bg;
  std::string text;
};

struct PictureCase {
  const char* name;
  std::vector<Text> drawn;  // onto a MainDisplay with help page 1
  std::vector<Text> moved;  // expected on row 14 of the picture; nothing else differs
};

void PrintTo(const PictureCase& c, std::ostream* out) {
  *out << c.name;
}

class ShortConsolePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShortConsolePicture, MovesWhatRowTwentyFiveCarriesWhereNothingIsCovered) {
  const PictureCase& c = GetParam();
  Screen screen;
  redrawMainDisplay(screen, "10   HZ");
  for (const Text& run : c.drawn) screen.writeAt(run.row, run.col, run.fg, run.bg, run.text);
  screen.moveTo(13, 7);
  screen.setColours(15, 3);

  Screen expected = screen;
  for (const Text& run : c.moved) expected.writeAt(run.row, run.col, run.fg, run.bg, run.text);
  const Screen picture = shortConsolePicture(screen);
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      EXPECT_TRUE(picture.at(row, col) == expected.at(row, col)) << row << "," << col;
    }
  }
  EXPECT_EQ(picture.cursor(), (Position{13, 7})) << "the shell starts where the screen's cursor is";
  EXPECT_EQ(picture.colours(), (Colours{15, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortConsolePicture,
    ::testing::Values(
        PictureCase{"NothingOnRow25", {}, {}},
        PictureCase{"TheNoAnswerNotice",
                    {{25, kNoticeColumn, 15, 4, kNotice}},
                    {{14, kNoticeColumn, 15, 4, kNotice}}},
        // Any text of row 25 goes, from its first to its last cell that shows something, with
        // the cells between them.
        PictureCase{"TwoNoticesApart",
                    {{25, 2, 15, 4, " PTT "}, {25, 70, 14, 0, "RELEASED"}},
                    {{14, 2, 15, 4, " PTT "},
                     {14, 7, 0, 0, std::string(63, ' ')},
                     {14, 70, 14, 0, "RELEASED"}}},
        PictureCase{
            "BlinkingTextAtTheLastColumn", {{25, 76, 28, 0, "ALERT"}}, {{14, 76, 28, 0, "ALERT"}}},
        PictureCase{"ACellWithOnlyABackground", {{25, 40, 0, 1, " "}}, {{14, 40, 0, 1, " "}}},
        // The memory-database menu blanks the left of row 25 in grey on black: nothing to show.
        PictureCase{"BlanksInGreyOnBlack", {{25, 1, 7, 0, std::string(59, ' ')}}, {}},
        PictureCase{"TextInTheColourOfItsBackground", {{25, 10, 0, 0, "HIDDEN"}}, {}},
        // Help page 2 leaves row 14 black, as page 1 does.
        PictureCase{"OverHelpPage2Spaces",
                    {{14, 1, 0, 0, std::string(80, ' ')}, {25, kNoticeColumn, 15, 4, kNotice}},
                    {{14, kNoticeColumn, 15, 4, kNotice}}},
        PictureCase{"NotOverTextOnRow14",
                    {{14, 50, 7, 0, "MENU"}, {25, kNoticeColumn, 15, 4, kNotice}},
                    {}},
        PictureCase{"NotOverAColouredBlankOnRow14",
                    {{14, 28, 0, 3, " "}, {25, kNoticeColumn, 15, 4, kNotice}},
                    {}},
        PictureCase{"BesideTextOnRow14",
                    {{14, 1, 7, 0, "LEFT"}, {25, kNoticeColumn, 15, 4, kNotice}},
                    {{14, kNoticeColumn, 15, 4, kNotice}}}),
    testing_support::CaseNameFromPrint());

// --- The program on a console of 24 rows. ---

class TwentyFourRows : public ProgramTest {
 protected:
  void advance(std::chrono::milliseconds by) {
    radio.advanceClock(by);
    radio.settle();
  }
  void startOn24Rows() {
    radio.setConsoleRows(24);
    startOnCom1();
  }
};

// "ok" when nothing shows on the row: blanks on black, in whatever foreground the clear left.
std::string nothingOnRow(const Screen& s, int row) {
  for (int col = 1; col <= Screen::kCols; ++col) {
    if (s.at(row, col).ch != ' ' || s.at(row, col).bg != 0) {
      return "(" + std::to_string(row) + "," + std::to_string(col) + ") shows something";
    }
  }
  return "ok";
}

// Rows 1-24 of a screen shown on 24 rows against the same screen on 25 rows, except row 14
// from `from` for `width` cells.
std::string sameRowsBut(const Screen& shown, const Screen& full, int from, int width) {
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      if (row == kSpareRow && col >= from && col < from + width) continue;
      if (!(shown.at(row, col) == full.at(row, col))) {
        return "(" + std::to_string(row) + "," + std::to_string(col) + ") differs";
      }
    }
  }
  return "ok";
}

TEST_F(TwentyFourRows, TheSilentRadioNoticeStandsOnTheSpareRowAndGoesWithTheNextCharacter) {
  startOn24Rows();
  radioReports({.hz = 7050000});
  type("k");  // the radio is asked again, and stays silent
  const Screen before = screen();
  advance(5000ms);
  Screen s = screen();
  EXPECT_EQ(textAndColours(s, kSpareRow, kNoticeColumn, kNotice, 15, 4), "ok");
  EXPECT_EQ(sameRowsBut(s, before, kNoticeColumn, 26), "ok");
  EXPECT_EQ(s.rowText(25), std::string(80, ' ')) << "a console of 24 rows has no row 25";

  // The 25-row layout, on the same run: the notice on row 25, row 14 as the MainDisplay has it.
  radio.setConsoleRows(25);
  const Screen full = screen();
  EXPECT_EQ(textAndColours(full, 25, kNoticeColumn, kNotice, 15, 4), "ok");
  EXPECT_EQ(nothingOnRow(full, kSpareRow), "ok");
  EXPECT_EQ(sameRowsBut(s, full, kNoticeColumn, 26), "ok");

  radio.setConsoleRows(24);
  send("I");  // the first character of an answer
  s = screen();
  EXPECT_EQ(nothingOnRow(s, kSpareRow), "ok");
  EXPECT_EQ(sameRowsBut(s, before, 1, 0), "ok");
}

TEST_F(TwentyFourRows, TheNoticeStaysOnTheSpareRowWhileHelpPagesAndDialoguesChange) {
  startOn24Rows();
  radioReports({});
  type("k");
  advance(5000ms);
  pressScan(scan::kPageDown);
  EXPECT_EQ(textAndColours(screen(), kSpareRow, kNoticeColumn, kNotice, 15, 4), "ok");
  EXPECT_EQ(row(15, 55, 25), "ALT-A KEY: APPEND LOGBOOK");
  pressScan(scan::kF4);  // the mode question on row 13
  EXPECT_EQ(row(13, 1, 7), " MODE: ");
  EXPECT_EQ(textAndColours(screen(), kSpareRow, kNoticeColumn, kNotice, 15, 4), "ok");
  type("2");
  pressScan(scan::kPageUp);
  EXPECT_EQ(textAndColours(screen(), kSpareRow, kNoticeColumn, kNotice, 15, 4), "ok");
  EXPECT_EQ(row(24, 2, 14), "F10: XMIT/RCVE");
}

TEST_F(TwentyFourRows, TheMemoryDatabaseMenuRowsAreLeftAlone) {
  startOn24Rows();
  radioReports({});
  type("k");
  advance(5000ms);
  ASSERT_EQ(row(kSpareRow, kNoticeColumn, 26), kNotice);
  type("U");
  // While the menu is up nothing received is taken, and no notice stands over it.
  EXPECT_EQ(nothingOnRow(screen(), kSpareRow), "ok");
  EXPECT_EQ(textAndColours(screen(), 18, 28, "(1) Load Memory File", 7, 0), "ok");
}

}  // namespace
}  // namespace quorvan::testing
