// The six toggle keys share one on/off flip-flop: each press sends its function's command with
// the flip-flop's digit and paints the indicator from what was sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

KeyCode plain(char c) {
  return KeyCode::plain(c);
}
KeyCode ext(std::uint8_t s) {
  return KeyCode::extended(s);
}

using Toggles = ProgramTest;

struct Indicator {
  const char* name;
  int col;
  std::string text;
  int fg;
};
const std::vector<Indicator> kIndicators = {
    {"AIP", 13, "AIP", 12},
    {"FINE STEP", 31, "FINE STEP", 14},
    {"F.LOCK", 44, "F.LOCK", 12},
    {"SCAN", 54, "SCAN", 27},
};

struct ToggleCase {
  const char* name;
  std::vector<KeyCode> keys;
  std::vector<std::string> commands;  // one per key, each sent ahead of the poll
  std::vector<std::string> shown;     // the indicators standing afterwards
};

void PrintTo(const ToggleCase& c, std::ostream* out) {
  *out << c.name;
}

class ToggleKeys : public ProgramTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleKeys, SendTheSharedDigitAndPaintWhatWasSent) {
  const ToggleCase& c = GetParam();
  startOnCom1();
  ASSERT_EQ(c.keys.size(), c.commands.size());
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    radio.press(c.keys[i]);
    radio.settle();
    EXPECT_EQ(writes(), (std::vector<std::string>{c.commands[i] + kPoll})) << "key " << i;
  }
  const Screen s = screen();
  for (const Indicator& indicator : kIndicators) {
    const bool on = std::find(c.shown.begin(), c.shown.end(), indicator.name) != c.shown.end();
    if (on) {
      EXPECT_EQ(textAndColours(s, 8, indicator.col, indicator.text, indicator.fg, 0), "ok")
          << indicator.name;
    } else {
      EXPECT_EQ(textAndColours(s, 8, indicator.col, std::string(indicator.text.size(), ' '), 0, 0),
                "ok")
          << indicator.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ToggleKeys,
    ::testing::Values(
        ToggleCase{"AipFirstIsOn", {plain('I')}, {"mx1;"}, {"AIP"}},
        ToggleCase{"LockAfterAipIsOff", {plain('I'), plain('L')}, {"mx1;", "lk0;"}, {"AIP"}},
        ToggleCase{"SecondLockIsOn",
                   {plain('i'), plain('L'), plain('l')},
                   {"mx1;", "lk0;", "lk1;"},
                   {"AIP", "F.LOCK"}},
        ToggleCase{"AipTwiceEndsBlank", {plain('I'), plain('I')}, {"mx1;", "mx0;"}, {}},
        ToggleCase{"ScanStaysAroundAnotherToggle",
                   {ext(scan::kF9), plain('W'), ext(scan::kF9)},
                   {"sc1;", "fs0;", "sc1;"},
                   {"SCAN"}},
        ToggleCase{"FineStepOn", {plain('w')}, {"fs1;"}, {"FINE STEP"}},
        ToggleCase{"ScanOff", {plain('x'), ext(scan::kF9)}, {"xt1;", "sc0;"}, {}},
        ToggleCase{"RitAndXitMoveTheFlipFlopToo",
                   {ext(scan::kF5), plain('X'), plain('I')},
                   {"rt1;", "xt0;", "mx1;"},
                   {"AIP"}},
        ToggleCase{"AllSix",
                   {ext(scan::kF5), ext(scan::kF9), plain('I'), plain('L'), plain('W'), plain('X')},
                   {"rt1;", "sc0;", "mx1;", "lk0;", "fs1;", "xt0;"},
                   {"AIP", "FINE STEP"}}),
    testing_support::CaseNameFromPrint());

struct UnmarkedCase {
  const char* name;
  KeyCode key;
  const char* command;
};

void PrintTo(const UnmarkedCase& c, std::ostream* out) {
  *out << c.name;
}

class RitAndXitKeys : public ProgramTest, public ::testing::WithParamInterface<UnmarkedCase> {};

TEST_P(RitAndXitKeys, PaintNothing) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '3'});
  writes();
  const Screen before = screen();
  radio.press(GetParam().key);
  radio.settle();
  EXPECT_EQ(writes(), (std::vector<std::string>{GetParam().command + kPoll}));
  EXPECT_TRUE(screen() == before);
}

INSTANTIATE_TEST_SUITE_P(Keys, RitAndXitKeys,
                         ::testing::Values(UnmarkedCase{"F5", ext(scan::kF5), "rt1;"},
                                           UnmarkedCase{"X", plain('X'), "xt1;"},
                                           UnmarkedCase{"x", plain('x'), "xt1;"}),
                         testing_support::CaseNameFromPrint());

TEST_F(Toggles, TheScanIndicatorStaysWhileTheRadioAnswers) {
  startOnCom1();
  pressScan(scan::kF9);
  radioReports({.scan = '0'});
  send("FL007009;PT06;FS0;");
  radioReports({.scan = '0'});
  EXPECT_EQ(textAndColours(screen(), 8, 54, "SCAN", 27, 0), "ok");
}

TEST_F(Toggles, AFineStepIndicatorPaintedOnSendingFollowsTheRadiosReport) {
  startOnCom1();
  radioReports({});
  type("W");
  EXPECT_EQ(textAndColours(screen(), 8, 31, "FINE STEP", 14, 0), "ok");
  // The radio did not take it: its report blanks the indicator again.
  send("FS0;");
  EXPECT_EQ(textAndColours(screen(), 8, 31, "         ", 0, 0), "ok");
}

TEST_F(Toggles, ARedrawOfTheMainDisplayTakesTheScanIndicatorAway) {
  startOnCom1();
  pressScan(scan::kF9);
  ASSERT_EQ(textAndColours(screen(), 8, 54, "SCAN", 27, 0), "ok");
  pressScan(scan::kAltS);  // back from the shell, the MainDisplay is drawn again
  EXPECT_EQ(textAndColours(screen(), 8, 54, "    ", 0, 0), "ok");
  // The flip-flop has moved on regardless.
  pressScan(scan::kF9);
  EXPECT_EQ(writes().back(), "sc0;" + kPoll);
}

TEST_F(Toggles, ARestartSetsTheFlipFlopBackToOn) {
  startOnCom1();
  type("I");
  EXPECT_EQ(writes(), (std::vector<std::string>{"mx1;" + kPoll}));
  type("!");
  type("1");
  writes();
  type("L");
  EXPECT_EQ(writes(), (std::vector<std::string>{"lk1;" + kPoll}));
  EXPECT_EQ(textAndColours(screen(), 8, 44, "F.LOCK", 12, 0), "ok");
}

}  // namespace
}  // namespace quorvan::testing
