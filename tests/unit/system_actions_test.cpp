// Alt-T shows the date and time over the maker's label for a moment; Alt-S hands the screen to
// the shell and draws the MainDisplay again afterwards. The platform here also keeps every
// screen the program showed, so that the moment inside the date pause and the screen left for
// the shell can be read back.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.hpp"
#include "base/key_code.hpp"
#include "base/pauses.hpp"
#include "display/main_display.hpp"
#include "protocol/cat_commands.hpp"
#include "support/case_names.hpp"
#include "support/fake_platform.hpp"
#include "support/program_fixture.hpp"
#include "support/radio_texts.hpp"
#include "support/screen_checks.hpp"

namespace quorvan::testing {
namespace {

// The hooks and the test's own calls share the data below through mutex_. It is not recursive, so
// calls into the base class, such as radioSends or shownScreen, are made outside the lock; a hook
// that ran inside such a call would otherwise block on it.
class WatchedPlatform : public FakePlatform {
 public:
  // The screen is held by value, so later painting does not change it. The beep count belongs to
  // the same moment, which lets a test decide whether the beep came before or after a given
  // screen.
  struct Shown {
    Screen screen;
    int beepsBefore;
  };

  WatchedPlatform() {
    console().onPresent = [this](const Screen& screen) {
      const int beepsSoFar = beeps();
      std::lock_guard lock(mutex_);
      shown_.push_back({screen, beepsSoFar});
    };
    shell().onRun = [this] {
      // This is read before anything else happens, so it is the screen exactly as the program left
      // it for the shell.
      const Screen left = shownScreen();
      std::string sent;
      {
        std::lock_guard lock(mutex_);
        screenForShell_ = left;
        // The screen is already recorded when this throws, and the lock is released on the way
        // out. Text meant for the shell's run stays pending, because it is taken after this line.
        if (shellFails_) throw Failure(FailureCode::Other, "no shell could be started");
        // Taking the text also empties it, so a second shell run does not send it again.
        sent = std::exchange(sentDuringShell_, {});
      }
      if (!sent.empty()) radioSends(sent);
    };
    // The date pause is the only one of its length: the radio's text arrives as it begins.
    onWait = [this](WaitFor, std::optional<std::chrono::milliseconds> timeout) {
      std::string sent;
      // An empty timeout compares unequal to any duration, so waits without a limit pass through
      // here without sending anything.
      if (timeout == pauses::kDateTime) {
        std::lock_guard lock(mutex_);
        sent = std::exchange(sentDuringDatePause_, {});
      }
      if (!sent.empty()) radioSends(sent);
    };
  }

  void setClock(LocalDateTime when) { setLocalDateTime(when); }
  void sendDuringShell(std::string text) {
    std::lock_guard lock(mutex_);
    sentDuringShell_ = std::move(text);
  }
  void sendDuringDatePause(std::string text) {
    std::lock_guard lock(mutex_);
    sentDuringDatePause_ = std::move(text);
  }
  void makeShellFail() {
    std::lock_guard lock(mutex_);
    shellFails_ = true;
  }
  // The list is handed over and emptied. A test calls this once before the key press to drop older
  // screens and once after it to get those the key caused.
  std::vector<Shown> takeShown() {
    std::lock_guard lock(mutex_);
    return std::exchange(shown_, {});
  }
  Screen screenForShell() {
    std::lock_guard lock(mutex_);
    return screenForShell_;
  }
  int shellRuns() { return shell().runs(); }

 private:
  std::mutex mutex_;
  std::vector<Shown> shown_;
  Screen screenForShell_;
  bool shellFails_ = false;
  std::string sentDuringShell_;
  std::string sentDuringDatePause_;
};

class SystemActions : public ProgramTestOn<WatchedPlatform> {
 protected:
  // A start itself writes to the radio, as the Reset test shows after its port key. Settling and
  // then taking those writes away lets each test begin with an empty list.
  void startOnCom1() {
    radio.start();
    radio.type("1");
    radio.settle();
    radio.takeRadioReceived();
  }
};

// Label and date text are both 30 cells wide: six blanks, 19 characters of date and time, five
// blanks. The padding is needed to hide the label's ends.
struct DateTimeCase {
  const char* name;
  LocalDateTime when;
  const char* shown;  // the 30 characters over the label
};

void PrintTo(const DateTimeCase& c, std::ostream* out) {
  *out << c.name;
}

class DateAndTime : public SystemActions, public ::testing::WithParamInterface<DateTimeCase> {};

TEST_P(DateAndTime, StandOverTheLabelAfterOneBeepThenTheLabelComesBack) {
  startOnCom1();
  radioReports({});
  writes();
  radio.setClock(GetParam().when);
  // Older screens are dropped and the beeps counted just before the key, so both checks below
  // measure this key press alone.
  radio.takeShown();
  const int beepsBefore = radio.beeps();
  press(KeyCode::extended(scan::kAltT));

  bool seen = false;
  // The program presents many screens, and those without the date are skipped. The flag is needed
  // because, if none matched, the loop would end without having checked anything.
  for (const WatchedPlatform::Shown& shown : radio.takeShown()) {
    if (shown.screen.rowText(10, 26, 30) != GetParam().shown) continue;
    seen = true;
    EXPECT_EQ(shown.beepsBefore, beepsBefore + 1) << "the beep sounds first";
    EXPECT_EQ(textAndColours(shown.screen, 10, 26, GetParam().shown, 15, 0), "ok");
    // Columns 25 and 56 are the cells just outside the 30 covered ones, 26 to 55. They must keep
    // the panel's colours.
    EXPECT_EQ(textAndColours(shown.screen, 10, 25, " ", 1, 7), "ok") << "the panel around is kept";
    EXPECT_EQ(textAndColours(shown.screen, 10, 56, " ", 1, 7), "ok") << "the panel around is kept";
  }
  EXPECT_TRUE(seen) << "the date and time were never shown";
  EXPECT_EQ(textAndColours(screen(), 10, 26, "KENWOOD HF TRANSCEIVER TS-450S", 1, 7), "ok");
  EXPECT_EQ(radio.beeps(), beepsBefore + 1);
  EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
}

// The month comes first and each part has two digits, so midnight reads 00:00:00. The cases also
// cover the last second of a year.
INSTANTIATE_TEST_SUITE_P(
    Clock, DateAndTime,
    ::testing::Values(
        DateTimeCase{"Afternoon", {2025, 3, 15, 14, 5, 9}, "      03-15-2025 14:05:09     "},
        DateTimeCase{
            "YearsLastSecond", {1999, 12, 31, 23, 59, 59}, "      12-31-1999 23:59:59     "},
        DateTimeCase{"Midnight", {2030, 1, 2, 0, 0, 0}, "      01-02-2030 00:00:00     "}),
    testing_support::CaseNameFromPrint());

// The model name stands at column 49, over the last word of the label. What comes back after the
// date is the fixed label and not the text that stood there before, so TS-850S is gone until the
// next ID answer.
TEST_F(SystemActions, TheDateCoversAModelNameUntilTheRadioNamesItAgain) {
  startOnCom1();
  radioReports({});
  send("ID009;");
  ASSERT_EQ(screen().rowText(10, 49, 8), "TS-850S ");
  press(KeyCode::extended(scan::kAltT));
  EXPECT_EQ(textAndColours(screen(), 10, 26, "KENWOOD HF TRANSCEIVER TS-450S", 1, 7), "ok");
  send("ID009;");
  EXPECT_EQ(screen().rowText(10, 49, 8), "TS-850S ");
}

TEST_F(SystemActions, AnswersArrivingDuringTheDatePauseAreHandledAtOnce) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  writes();
  // The text is armed before the key press, because the hook delivers it as the pause begins.
  radio.sendDuringDatePause(ifAnswer({.hz = 14195000, .mode = '2'}) + ";");
  radio.takeShown();
  press(KeyCode::extended(scan::kAltT));

  const std::string date = "      03-15-2025 14:05:09     ";
  bool seen = false;
  for (const WatchedPlatform::Shown& shown : radio.takeShown()) {
    if (shown.screen.rowText(10, 26, 30) != date) continue;
    // The date and the new frequency must be on the same presented screen. Finding 14.195.00 after
    // the pause would not tell whether the answer had been handled during it.
    if (shown.screen.rowText(4, 48, 10) == " 14.195.00") seen = true;
  }
  EXPECT_TRUE(seen) << "the new frequency was not shown while the date stood";
  EXPECT_EQ(textAndColours(screen(), 10, 26, "KENWOOD HF TRANSCEIVER TS-450S", 1, 7), "ok");
  EXPECT_EQ(screen().rowText(4, 48, 10), " 14.195.00");
}

TEST_F(SystemActions, WhatTheRadioSentDuringTheShellIsShownOnTheRedrawnPanel) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  writes();
  // The shell hook sends this text while the shell runs. The frequency differs from the one shown
  // before, so 3.600.00 on the redrawn panel must come from this answer.
  radio.sendDuringShell(ifAnswer({.hz = 3600000, .mode = '1'}) + ";");
  press(KeyCode::extended(scan::kAltS));
  const Screen s = screen();
  EXPECT_EQ(s.rowText(4, 48, 10), "  3.600.00");
  EXPECT_EQ(s.rowText(15, 2, 16), "F1:  RCVE SOURCE");
  EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
}

TEST_F(SystemActions, TheShellGetsACleanScreenWithTheWayBack) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  writes();
  press(KeyCode::extended(scan::kAltS));
  ASSERT_EQ(radio.shellRuns(), 1);
  const Screen left = radio.screenForShell();
  const std::string line = "Enter 'exit' to return to QUORVAN";
  EXPECT_EQ(textAndColours(left, 2, 1, line, 15, 0), "ok");
  for (int row = 1; row <= 25; ++row) {
    // The banner has 33 characters, so on row 2 the blanks start at column 34 and 47 of them reach
    // column 80. The other rows are checked from column 1.
    const int from = row == 2 ? static_cast<int>(line.size()) + 1 : 1;
    EXPECT_EQ(textAndColours(left, row, from, std::string(81 - from, ' '), 15, 0), "ok")
        << "row " << row;
  }
  EXPECT_EQ(left.cursor(), (Position{3, 1})) << "the banner ends its line";
  EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
}

TEST_F(SystemActions, BackFromTheShellTheMainDisplayShowsTheStepInUseAndRefills) {
  startOnCom1();
  press(KeyCode::extended(scan::kRight));
  radioReports({.hz = 7050000, .mode = '1'});
  // The nine cells are the step with its brackets. The first assertion makes sure that the Right
  // key changed the step; otherwise a redraw with the initial one would pass as well.
  const std::string step = screen().rowText(6, 26, 9);
  ASSERT_NE(step, "[10   HZ]");
  press(KeyCode::extended(scan::kPageDown));
  press(KeyCode::extended(scan::kAltS));

  Screen expected;
  // The expected panel is drawn on a new screen, with the brackets cut off by substr(1, 7).
  // Comparing all cells shows that neither the radio fields nor anything Page Down changed is
  // left.
  redrawMainDisplay(expected, step.substr(1, 7));
  const Screen s = screen();
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      EXPECT_TRUE(s.at(row, col) == expected.at(row, col)) << row << "," << col;
    }
  }
  // The radio fields come back with the answers to the next poll.
  radioReports({.hz = 7050000, .mode = '1'});
  EXPECT_EQ(screen().rowText(4, 48, 10), "  7.050.00");
}

// The failed start must not end the program: the panel is drawn again and the poll goes out. The M
// key afterwards shows that input is still handled.
TEST_F(SystemActions, AShellThatCannotStartLeavesTheMainDisplayAndTheKeysWorking) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  radio.makeShellFail();
  writes();
  press(KeyCode::extended(scan::kAltS));
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 10, 26, "KENWOOD HF TRANSCEIVER TS-450S", 1, 7), "ok");
  EXPECT_EQ(textAndColours(s, 12, 28, "QUORVAN", 15, 1), "ok");
  EXPECT_EQ(coloursOfRun(s, 13, 1, 80, 3, 3), "ok");
  EXPECT_EQ(s.rowText(15, 2, 16), "F1:  RCVE SOURCE");
  EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
  press(KeyCode::plain('M'));
  EXPECT_EQ(writes(), (std::vector<std::string>{"sm;" + kPoll}));
}

// "!" in the middle of a run: the port question comes back with the port closed, and after a
// port key the run goes on as after a fresh start.
struct ResetCase {
  // The Before members are used in the first run and the After members in the run that follows the
  // restart. An empty string adds no keys or answers, and writesAfter is the complete list of
  // writes expected from the After members.
  const char* name;
  const char* keysBefore;
  const char* radioBefore;
  const char* keysAfter;
  const char* radioAfter;
  std::vector<std::string> writesAfter;
};

void PrintTo(const ResetCase& c, std::ostream* out) {
  *out << c.name;
}

class Reset : public SystemActions, public ::testing::WithParamInterface<ResetCase> {};

// The first run is given something to remember, a chosen meter or a model name. After the restart
// the same program must behave as if none of it had happened.
TEST_P(Reset, AsksForThePortAgainAndForgetsTheRun) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  radio.type(GetParam().keysBefore);
  radio.settle();
  send(GetParam().radioBefore);
  writes();

  press(KeyCode::plain('!'));
  const Screen asked = screen();
  EXPECT_EQ(asked.rowText(22, 3, 22), " Which Comport is your");
  EXPECT_EQ(radio.currentPort(), 0) << "the port is closed while the question stands";
  EXPECT_TRUE(writes().empty());

  press(KeyCode::plain('1'));
  // The port key brings the start batch and then a poll, which shows that the port was opened anew
  // and the start sequence repeated.
  EXPECT_EQ(writes(), (std::vector<std::string>{std::string(cat::kStartBatch), kPoll}));
  radioReports({.hz = 7050000, .mode = '1'});
  // The row queries had already gone out in the first run. Their return after the first report
  // shows that the record of having asked was cleared too.
  EXPECT_EQ(writes(), std::vector<std::string>{kRowQueriesOnVfoA}) << "asked again in the new run";
  radio.type(GetParam().keysAfter);
  radio.settle();
  send(GetParam().radioAfter);
  EXPECT_EQ(writes(), GetParam().writesAfter);
  // In the cases with an unknown model code, a name remembered from the first run would show up
  // here in place of TS-450S.
  EXPECT_EQ(textAndColours(screen(), 10, 26, "KENWOOD HF TRANSCEIVER TS-450S", 1, 7), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Reset,
    ::testing::Values(
        // Two presses of S had chosen COMP; the first S after the restart chooses SWR again.
        ResetCase{"SelectedMeter", "SS", "", "S", "", {"rm1;" + kPoll}},
        // A model named before the restart is not written again for a code outside the table.
        ResetCase{"ModelName", "", "ID009;", "", "ID050;", {}},
        ResetCase{"Both", "SSS", "ID004;", "S", "ID0ab;", {"rm1;" + kPoll}}),
    testing_support::CaseNameFromPrint());

TEST_F(SystemActions, QuitLeavesAClearedGreyOnBlackScreenWithTheCursorAtTheTop) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  press(KeyCode::extended(scan::kPageDown));
  writes();
  press(KeyCode::plain('Q'));
  // This stops the test if the program is still running, since the checks below describe the state
  // after its end.
  ASSERT_TRUE(radio.ended());
  EXPECT_EQ(radio.currentPort(), 0);
  EXPECT_TRUE(writes().empty()) << "nothing is sent on the way out";
  const Screen s = screen();
  // Each row is compared with 80 blanks in colours 7 on 0, so text left from the panel or a
  // leftover background colour would be found.
  for (int row = 1; row <= Screen::kRows; ++row) {
    EXPECT_EQ(textAndColours(s, row, 1, std::string(80, ' '), 7, 0), "ok") << "row " << row;
  }
  EXPECT_EQ(s.cursor(), (Position{1, 1}));
}

}  // namespace
}  // namespace quorvan::testing
