// The six toggle keys each switch their own function: a key sends the opposite of what is known
// of its function (the radio's latest report of it, else what the key last sent, else off), asks
// for AIP and lock after switching them, and paints the indicator from what it sent.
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

// The indicators a toggle key paints (row 8) and the RIT and XIT labels the radio's IF answer
// paints (row 3).
struct Indicator {
  const char* name;
  int row;
  int col;
  int fg;
};
const std::vector<Indicator> kIndicators = {
    {"AIP", 8, 13, 12},  {"FINE STEP", 8, 31, 14}, {"F.LOCK", 8, 44, 12},
    {"SCAN", 8, 54, 27}, {"RIT", 3, 62, 12},       {"XIT", 3, 67, 12},
};

// "ok", or the first indicator that is shown where it should not be or the other way round.
std::string indicatorsShown(const Screen& s, const std::vector<std::string>& shown,
                            const std::vector<std::string>& checked) {
  for (const Indicator& indicator : kIndicators) {
    if (std::find(checked.begin(), checked.end(), indicator.name) == checked.end()) continue;
    const std::string text = indicator.name;
    const bool on = std::find(shown.begin(), shown.end(), indicator.name) != shown.end();
    const std::string result =
        on ? textAndColours(s, indicator.row, indicator.col, text, indicator.fg, 0)
           : textAndColours(s, indicator.row, indicator.col, std::string(text.size(), ' '), 0, 0);
    if (result != "ok")
      return std::string(indicator.name) + (on ? " missing: " : " shown: ") + result;
  }
  return "ok";
}

const std::vector<std::string> kRowEight = {"AIP", "FINE STEP", "F.LOCK", "SCAN"};

// The radio's IF answer with RIT, XIT and scan as given, and its ";".
std::string ifReport(char rit, char xit, char scan = '0') {
  return ifAnswer({.rit = rit, .xit = xit, .scan = scan}) + ";";
}
// What the radio answers the poll that follows every key.
std::string pollAnswers(char rit, char xit) {
  return "FL007009;PT06;FS0;" + ifReport(rit, xit);
}

// --- A radio that says nothing: each key goes by what it sent itself. ---

struct SilentCase {
  const char* name;
  std::vector<KeyCode> keys;
  std::vector<std::string> commands;  // one per key, each sent ahead of the poll
  std::vector<std::string> shown;     // the row-8 indicators standing afterwards
};

void PrintTo(const SilentCase& c, std::ostream* out) {
  *out << c.name;
}

class ToggleKeysWithASilentRadio : public ProgramTest,
                                   public ::testing::WithParamInterface<SilentCase> {};

TEST_P(ToggleKeysWithASilentRadio, SendTheOppositeOfWhatTheyLastSent) {
  const SilentCase& c = GetParam();
  startOnCom1();
  ASSERT_EQ(c.keys.size(), c.commands.size());
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    press(c.keys[i]);
    EXPECT_EQ(writes(), (std::vector<std::string>{c.commands[i] + kPoll})) << "key " << i;
  }
  EXPECT_EQ(indicatorsShown(screen(), c.shown, kRowEight), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ToggleKeysWithASilentRadio,
    ::testing::Values(
        SilentCase{"AipFirstIsOn", {plain('I')}, {"mx1;MX;"}, {"AIP"}},
        SilentCase{"AipTwiceEndsBlank", {plain('I'), plain('i')}, {"mx1;MX;", "mx0;MX;"}, {}},
        SilentCase{"LockAfterAipIsOnToo",
                   {plain('I'), plain('L')},
                   {"mx1;MX;", "lk1;LK;"},
                   {"AIP", "F.LOCK"}},
        SilentCase{"LockThreeTimes",
                   {plain('l'), plain('L'), plain('l')},
                   {"lk1;LK;", "lk0;LK;", "lk1;LK;"},
                   {"F.LOCK"}},
        SilentCase{"ScanAroundAnotherToggle",
                   {ext(scan::kF9), plain('W'), ext(scan::kF9)},
                   {"sc1;", "fs1;", "sc0;"},
                   {"FINE STEP"}},
        SilentCase{"FineStepOnAndOff", {plain('w'), plain('W')}, {"fs1;", "fs0;"}, {}},
        SilentCase{"F5XILTwice",
                   {ext(scan::kF5), plain('X'), plain('I'), plain('L'), ext(scan::kF5), plain('x'),
                    plain('i'), plain('l')},
                   {"rt1;", "xt1;", "mx1;MX;", "lk1;LK;", "rt0;", "xt0;", "mx0;MX;", "lk0;LK;"},
                   {}},
        SilentCase{"AllSixOn",
                   {ext(scan::kF5), ext(scan::kF9), plain('I'), plain('L'), plain('W'), plain('X')},
                   {"rt1;", "sc1;", "mx1;MX;", "lk1;LK;", "fs1;", "xt1;"},
                   {"AIP", "FINE STEP", "F.LOCK", "SCAN"}}),
    testing_support::CaseNameFromPrint());

// --- A radio that reports: its latest report of a function outweighs what a key sent. ---

struct Step {
  KeyCode key;
  std::string command;  // sent ahead of the poll
  std::string radioSends = "";
};

struct ReportCase {
  const char* name;
  std::string reportedFirst;  // by the radio, before the first key
  std::vector<Step> steps;
};

void PrintTo(const ReportCase& c, std::ostream* out) {
  *out << c.name;
}

class ToggleKeysAfterReports : public ProgramTest,
                               public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ToggleKeysAfterReports, SendTheOppositeOfTheLatestReport) {
  const ReportCase& c = GetParam();
  startOnCom1();
  // Every function off first; nothing but an IF answer can be taken before the first one.
  send(ifReport('0', '0') + c.reportedFirst);
  ASSERT_EQ(writes(), std::vector<std::string>{kRowQueriesOnVfoA});
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    press(step.key);
    EXPECT_EQ(writes(), (std::vector<std::string>{step.command + kPoll})) << "key " << i;
    if (!step.radioSends.empty()) send(step.radioSends);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleKeysAfterReports,
    ::testing::Values(
        ReportCase{"RitReportedOn", ifReport('1', '0'), {{ext(scan::kF5), "rt0;"}}},
        ReportCase{"XitReportedOn", ifReport('0', '1'), {{plain('X'), "xt0;"}}},
        ReportCase{"ScanReportedOn", ifReport('0', '0', '1'), {{ext(scan::kF9), "sc0;"}}},
        ReportCase{"AipReportedOn", "MX1;", {{plain('I'), "mx0;MX;"}}},
        ReportCase{"LockReportedOn", "LK1;", {{plain('L'), "lk0;LK;"}}},
        ReportCase{"FineStepReportedOn", "FS1;", {{plain('W'), "fs0;"}}},
        ReportCase{"TheStartBatchAnswersTell",
                   "MX1;LK0;FS1;" + ifReport('1', '0', '1'),
                   {{plain('I'), "mx0;MX;"},
                    {plain('L'), "lk1;LK;"},
                    {plain('W'), "fs0;"},
                    {ext(scan::kF5), "rt0;"},
                    {plain('X'), "xt1;"},
                    {ext(scan::kF9), "sc0;"}}},
        ReportCase{
            "TheRadioDidNotTakeIt", "", {{plain('I'), "mx1;MX;", "MX0;"}, {plain('I'), "mx1;MX;"}}},
        ReportCase{"SwitchedOffOnTheFrontPanel",
                   ifReport('0', '0'),
                   {{ext(scan::kF5), "rt1;", pollAnswers('1', '0') + ifReport('0', '0')},
                    {ext(scan::kF5), "rt1;"}}},
        // The stored IF answer is older than the key: another answer completing does not
        // bring its RIT back.
        ReportCase{"AnOtherAnswerDoesNotRestateTheStoredIfAnswer",
                   ifReport('0', '0'),
                   {{ext(scan::kF5), "rt1;", "FL007009;PT06;FS0;"}, {ext(scan::kF5), "rt0;"}}},
        ReportCase{
            "ACutOffIfAnswerTellsNothing",
            "",
            {{ext(scan::kF5), "rt1;", "IF00014195000     +00000;"}, {ext(scan::kF5), "rt0;"}}},
        ReportCase{"AGarbledDigitTellsNothing",
                   "",
                   {{plain('L'), "lk1;LK;", "LK2;"}, {plain('L'), "lk0;LK;"}}},
        ReportCase{"AReportOfAnotherFunctionChangesNothing",
                   "",
                   {{plain('I'), "mx1;MX;", "LK1;FS1;" + ifReport('1', '1', '1')},
                    {plain('I'), "mx0;MX;"}}}),
    testing_support::CaseNameFromPrint());

// Starting with every function off, F5, X, I, L, F5, X, I, L switch RIT, XIT, AIP and lock on
// and then off again, with the radio answering each key as a TS-450S does.
TEST_F(Toggles, EachKeySwitchesItsOwnFunctionOnAndOffAgain) {
  startOnCom1();
  send(ifReport('0', '0') + "MX0;LK0;FS0;");
  ASSERT_EQ(writes(), std::vector<std::string>{kRowQueriesOnVfoA});
  struct Turn {
    KeyCode key;
    std::string sent;  // the whole write
    std::string radioAnswers;
    std::vector<std::string> shown;
  };
  const std::vector<Turn> turns = {
      {ext(scan::kF5), "rt1;" + kPoll, pollAnswers('1', '0'), {"RIT"}},
      {plain('X'), "xt1;" + kPoll, pollAnswers('1', '1'), {"RIT", "XIT"}},
      {plain('I'), "mx1;MX;" + kPoll, "MX1;" + pollAnswers('1', '1'), {"RIT", "XIT", "AIP"}},
      {plain('L'),
       "lk1;LK;" + kPoll,
       "LK1;" + pollAnswers('1', '1'),
       {"RIT", "XIT", "AIP", "F.LOCK"}},
      {ext(scan::kF5), "rt0;" + kPoll, pollAnswers('0', '1'), {"XIT", "AIP", "F.LOCK"}},
      {plain('X'), "xt0;" + kPoll, pollAnswers('0', '0'), {"AIP", "F.LOCK"}},
      {plain('I'), "mx0;MX;" + kPoll, "MX0;" + pollAnswers('0', '0'), {"F.LOCK"}},
      {plain('L'), "lk0;LK;" + kPoll, "LK0;" + pollAnswers('0', '0'), {}},
  };
  const std::vector<std::string> all = {"AIP", "FINE STEP", "F.LOCK", "SCAN", "RIT", "XIT"};
  for (std::size_t i = 0; i < turns.size(); ++i) {
    const Turn& turn = turns[i];
    press(turn.key);
    EXPECT_EQ(writes(), (std::vector<std::string>{turn.sent})) << "key " << i;
    send(turn.radioAnswers);
    EXPECT_EQ(indicatorsShown(screen(), turn.shown, all), "ok") << "after key " << i;
  }
}

TEST_F(Toggles, TheIndicatorIsPaintedFromWhatIsSentBeforeTheRadioAnswers) {
  startOnCom1();
  send(ifReport('0', '0') + "MX0;LK0;FS0;");
  press(plain('I'));
  EXPECT_EQ(indicatorsShown(screen(), {"AIP"}, kRowEight), "ok");
  press(plain('I'));
  EXPECT_EQ(indicatorsShown(screen(), {}, kRowEight), "ok");
}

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
  // What the key sent is still known: the next press switches scan off.
  writes();
  pressScan(scan::kF9);
  EXPECT_EQ(writes(), (std::vector<std::string>{"sc0;" + kPoll}));
}

TEST_F(Toggles, ARestartForgetsWhatTheKeysSent) {
  startOnCom1();
  type("I");
  EXPECT_EQ(writes(), (std::vector<std::string>{"mx1;MX;" + kPoll}));
  type("!");
  type("1");
  writes();
  type("I");
  EXPECT_EQ(writes(), (std::vector<std::string>{"mx1;MX;" + kPoll}));
  EXPECT_EQ(textAndColours(screen(), 8, 13, "AIP", 12, 0), "ok");
}

}  // namespace
}  // namespace quorvan::testing
