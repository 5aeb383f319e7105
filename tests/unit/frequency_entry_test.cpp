// Typing a frequency for VFO A or B: the prompt and echo on row 13, the keys the entry takes,
// and the frequency-set command the radio receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using FrequencyEntry = ProgramTest;

// One row of the table below. The members are filled by position, so their order must match the
// EntryCase initialisers.
struct EntryCase {
  const char* name;
  const char* keys;  // the A/B key, then what the user types
  // The set command without the poll that follows it; when this is empty, the test expects kPoll
  // alone.
  const char* command;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of EntryCase.
void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << c.name;
}

// ProgramTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TypedFrequency : public ProgramTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TypedFrequency, BecomesTheFrequencySetCommand) {
  startOnCom1();
  radioReports({});
  // Discards what start-up wrote, so that the next call returns only what the typing caused.
  writes();
  type(GetParam().keys);
  // One element means one write: the set command and the poll must go out joined, not one after
  // the other.
  EXPECT_EQ(writes(), (std::vector<std::string>{GetParam().command + kPoll}));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TypedFrequency,
    ::testing::Values(
        EntryCase{"Twenty", "A14.2\r", "FA00014200000;"},
        EntryCase{"Forty", "A7.05\r", "FA00007050000;"},
        EntryCase{"VfoB", "B1.8\r", "FB00001800000;"},
        EntryCase{"LowerCaseKey", "b3.5\r", "FB00003500000;"},
        EntryCase{"NoZeroBeforeThePoint", "A.5\r", "FA00000500000;"},
        EntryCase{"TensOfHertz", "A29.99999", "FA00029999990;"},
        EntryCase{"HighestSent", "A99.99999", "FA00099999990;"},
        EntryCase{"EighthCharacterEndsTheEntry", "A14.21000", "FA00014210000;"},
        EntryCase{"SlashEndsTheNumber", "A14/2\r", "FA00014000000;"},
        EntryCase{"SecondPointEndsTheNumber", "A7.0.5\r", "FA00007000000;"},
        EntryCase{"TrailingPoint", "B14.\r", "FB00014000000;"},
        EntryCase{"LeadingZeros", "A0007.05\r", "FA00007050000;"},
        EntryCase{"SlashFirstGivesNothing", "A/14.2\r", ""},
        EntryCase{"OtherKeysAreIgnored", "A1 4x-.2+\x1b\r", "FA00014200000;"},
        // Beyond five decimal places the count of 10 Hz units is rounded to whole units.
        EntryCase{"SixDecimalsRoundedUp", "A1.234567", "FA00001234570;"},
        EntryCase{"SixDecimalsRoundedDown", "A0.123454", "FA00000123450;"},
        EntryCase{"RoundedUpToOneMegahertz", "A0.999999", "FA00001000000;"},
        EntryCase{"TooShort", "A0.05\r", ""}, EntryCase{"RoundedToNothing", "A0.000001", ""},
        EntryCase{"ExponentFormIsNeverSent", "A144\r", ""},
        EntryCase{"HundredMegahertzIsNeverSent", "A100\r", ""},
        EntryCase{"HundredAndTenMegahertzIsNeverSent", "B110\r", ""},
        EntryCase{"EnterAlone", "A\r", ""}, EntryCase{"PointAlone", "A.\r", ""}),
    testing_support::CaseNameFromPrint());

TEST_F(FrequencyEntry, PromptAndEchoStandOnRowThirteenAndTheRowIsClearedAtTheEnd) {
  startOnCom1();
  radioReports({});
  type("A");
  Screen s = screen();
  EXPECT_EQ(textAndColours(s, 13, 2, "ENTER VFO:A FREQUENCY (use one decimal pt) :", 15, 3), "ok");
  // The prompt's 44 characters fill columns 2 to 45; column 46 stays blank and the echo begins at
  // 47.
  EXPECT_EQ(s.cursor(), (Position{13, 47}));
  type("7.05");
  s = screen();
  EXPECT_EQ(textAndColours(s, 13, 47, "7.05", 15, 3), "ok");
  EXPECT_EQ(s.cursor(), (Position{13, 51}));
  type("\r");
  s = screen();
  // Foreground and background must both be 3, so a row that is merely blank but keeps the prompt's
  // colours fails.
  EXPECT_EQ(textAndColours(s, 13, 1, std::string(80, ' '), 3, 3), "ok");
}

TEST_F(FrequencyEntry, TheVfoBPromptNamesVfoB) {
  startOnCom1();
  radioReports({});
  type("b");
  EXPECT_EQ(textAndColours(screen(), 13, 2, "ENTER VFO:B FREQUENCY (use one decimal pt) :", 15, 3),
            "ok");
}

TEST_F(FrequencyEntry, CursorAndFunctionKeysAreIgnoredDuringTheEntry) {
  startOnCom1();
  radioReports({});
  writes();
  type("A1");
  pressScan(scan::kUp);
  pressScan(scan::kF4);
  type("4.");
  pressScan(scan::kDelete);
  type("2");
  // Five cells are read for four characters, so a stray echo from an ignored key would show.
  EXPECT_EQ(row(13, 47, 5), "14.2 ");
  type("\r");
  EXPECT_EQ(writes(), (std::vector<std::string>{"FA00014200000;" + kPoll}));
}

TEST_F(FrequencyEntry, AnAnswerArrivingDuringTheEntryKeepsWhatWasTyped) {
  startOnCom1();
  radioReports({});
  writes();
  type("A14");
  // The answer repaints the panel and clears row 13; the echo goes on where it stood.
  radioReports({.hz = 7050000});
  type(".2");
  const Screen s = screen();
  // The "14" typed earlier stood in these two columns; the repaint wiped it and the echo does not
  // restore it.
  EXPECT_EQ(textAndColours(s, 13, 47, "  ", 3, 3), "ok");
  EXPECT_EQ(textAndColours(s, 13, 49, ".2", 15, 3), "ok");
  type("\r");
  // The command still holds the wiped 14, so the entry cannot be read back from the screen. The
  // single element also shows that the answer caused no write of its own.
  EXPECT_EQ(writes(), (std::vector<std::string>{"FA00014200000;" + kPoll}));
}

TEST_F(FrequencyEntry, FollowsAMemoryWriteThatAFailureCutShort) {
  startOnCom1();
  writes();
  // The memory write's own frequency question, whose value never makes a command of its own;
  // an answer before any IF answer ends it.
  type("Ck");
  send("FL007009;");
  ASSERT_EQ(writes(), (std::vector<std::string>{"if;", kPoll}));
  radioReports({});
  writes();
  type("A14.2\r");
  EXPECT_EQ(writes(), (std::vector<std::string>{"FA00014200000;" + kPoll}));
}

}  // namespace
}  // namespace quorvan::testing
