// Esc leaves every question whose answers store something or change the radio (Alt-E, C, F3) at
// any of its steps, as if it had not been asked: nothing is sent, nothing is stored and the
// PromptLine is clear. Where every answer can be one that changes nothing (the MODE and FUNCTION
// prompts, the filter and pitch menus, the typed frequency of A and B), Esc is ignored as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;

const std::string kEsc(1, kEscape);

// VFO A, split on, memory channel 12, tone number 08.
const IfFields kRadio{
    .hz = 7050000, .channel = "12", .mode = '1', .function = '0', .split = '1', .toneNumber = "08"};

struct LeavingCase {
  const char* name;
  KeyCode opener;
  std::vector<std::string> typed;  // before Esc, one after another
};

void PrintTo(const LeavingCase& c, std::ostream* out) {
  *out << c.name;
}

class EscapeLeaves : public ProgramTest, public ::testing::WithParamInterface<LeavingCase> {
 protected:
  void SetUp() override {
    startOnCom1();
    radioReports(kRadio);
    writes();
  }
};

TEST_P(EscapeLeaves, WithNothingSentNothingStoredAndThePromptLineClear) {
  const LeavingCase& c = GetParam();
  press(c.opener);
  for (const std::string& keys : c.typed) type(keys);
  ASSERT_EQ(writes(), Writes{}) << "the question stands";
  ASSERT_NE(row(13), std::string(80, ' '));
  type(kEsc);

  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
  EXPECT_EQ(writes(), Writes{kPoll}) << "the main loop's poll alone";
  // Nothing keyed in stands over the radio's report: F1 "3" reads the channel with the split the
  // radio reported.
  pressScan(scan::kF1);
  type("3");
  EXPECT_EQ(writes(), Writes{"mr1 12;fr2;" + kPoll});
  // No contact was stored: the session log is empty, and appending writes nothing.
  pressScan(scan::kAltV);
  EXPECT_EQ(row(1, 65, 16), " END OF SESSION ");
  EXPECT_EQ(row(4), std::string(80, ' '));
  type(" ");
  pressScan(scan::kAltA);
  EXPECT_EQ(radio.files().text("logbook.lgb"), std::string());
}

const KeyCode kAltE = KeyCode::extended(scan::kAltE);
const KeyCode kF3 = KeyCode::extended(scan::kF3);
const KeyCode kC = KeyCode::plain('C');

INSTANTIATE_TEST_SUITE_P(
    Steps, EscapeLeaves,
    ::testing::Values(LeavingCase{"CallsignAtOnce", kAltE, {}},
                      LeavingCase{"CallsignHalfTyped", kAltE, {"W1A"}},
                      LeavingCase{"CallsignAfterARefusal", kAltE, {"\r", "W1,AW\r"}},
                      LeavingCase{"ReportAtOnce", kAltE, {"W1AW\r"}},
                      LeavingCase{"ReportHalfTyped", kAltE, {"W1AW\r", "59"}},
                      LeavingCase{"ReportAfterARefusal", kAltE, {"W1AW\r", "\r"}},
                      LeavingCase{"NotesAtOnce", kAltE, {"W1AW\r", "599\r"}},
                      LeavingCase{"NotesHalfTyped", kAltE, {"W1AW\r", "599\r", "QTH home"}},
                      LeavingCase{"DumpOrKeyedIn", kC, {}},
                      LeavingCase{"DumpOrKeyedInAfterOtherKeys", kC, {"x", "\r"}},
                      LeavingCase{"DumpTone", kC, {"D"}},
                      LeavingCase{"KeyedInFrequencyAtOnce", kC, {"K"}},
                      LeavingCase{"KeyedInFrequencyHalfTyped", kC, {"K", "7.05"}},
                      LeavingCase{"KeyedInMode", kC, {"K", "7.05\r"}},
                      LeavingCase{"KeyedInModeAfterAnUnusableFrequency", kC, {"K", "144\r", "7"}},
                      LeavingCase{"ChannelAtOnce", kF3, {}},
                      LeavingCase{"ChannelAfterItsFirstDigit", kF3, {"0"}}),
    testing_support::CaseNameFromPrint());

// With split off the dump refuses a tone in red; Esc leaves from under the refusal too.
TEST_F(ProgramTest, EscapeLeavesTheDumpAfterTheSplitRefusal) {
  startOnCom1();
  radioReports({.channel = "12", .split = '0'});
  writes();
  type("C");
  type("D");
  type("Y");
  ASSERT_EQ(row(13, 46, 32), " Split must be on to store tone ");
  type(kEsc);
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
  EXPECT_EQ(writes(), Writes{kPoll});
}

// An Esc typed ahead of the channel prompt is its answer, as a digit typed ahead is.
TEST_F(ProgramTest, AnEscapeTypedAheadOfTheChannelPromptLeavesIt) {
  startOnCom1();
  radioReports(kRadio);
  writes();
  radio.press({KeyCode::extended(scan::kF3), KeyCode::plain(kEscape)});
  radio.settle();
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
  EXPECT_EQ(writes(), Writes{kPoll});
}

// After Esc the same question can be asked and answered in full.
TEST_F(ProgramTest, AfterEscapeTheContactIsLoggedAsUsual) {
  startOnCom1();
  radioReports(kRadio);
  pressScan(scan::kAltE);
  type("DL1ABC\r");
  type(kEsc);
  logContact("W1AW", "599", "QTH home");
  pressScan(scan::kAltV);
  EXPECT_EQ(row(4, 70, 4), "W1AW");
  EXPECT_EQ(row(5, 1, 15), "NOTES: QTH home");
  EXPECT_EQ(row(6), std::string(80, ' ')) << "one contact only";
}

struct StandingCase {
  const char* name;
  KeyCode opener;
  std::string answer;  // typed after Esc
  std::string command;
};

void PrintTo(const StandingCase& c, std::ostream* out) {
  *out << c.name;
}

class EscapeIsIgnored : public ProgramTest, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(EscapeIsIgnored, WhereEveryAnswerCanChangeNothing) {
  const StandingCase& c = GetParam();
  startOnCom1();
  radioReports(kRadio);
  writes();
  press(c.opener);
  const Screen asked = screen();
  type(kEsc);
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(screen().rowText(13), asked.rowText(13)) << "the prompt stands";
  EXPECT_EQ(coloursOfRun(screen(), 13, 2, 10, 15, 3), "ok");
  type(c.answer);
  EXPECT_EQ(writes(), Writes{c.command + kPoll});
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, EscapeIsIgnored,
    ::testing::Values(
        StandingCase{"Mode", KeyCode::extended(scan::kF4), "2", "md2;"},
        StandingCase{"ReceiveSource", KeyCode::extended(scan::kF1), "1", "fr0;"},
        StandingCase{"TransmitSource", KeyCode::extended(scan::kF2), "2", "ft1;"},
        StandingCase{"Filters", KeyCode::plain('F'), "34", "FL009009;fl;"},
        StandingCase{"Pitch", KeyCode::plain('P'), "2", "pt04;pt;"},
        StandingCase{"VfoAFrequency", KeyCode::plain('A'), "7.05\r", "FA00007050000;"},
        StandingCase{"VfoBFrequency", KeyCode::plain('B'), "14.2\r", "FB00014200000;"}),
    testing_support::CaseNameFromPrint());

}  // namespace
}  // namespace quorvan::testing
