// Key C stores the active VFO (dump) or a typed frequency and mode (keyed in) into the memory
// channel the radio reports; T and t step the tone number. Driven by keys, read back from the
// radio's writes and the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "context/context.hpp"
#include "operations/memory_write.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using MemoryWrite = ProgramTest;

// The radio's report, the keys typed after it and the memory commands they must leave, without the
// poll batch that the test appends.
struct WriteCase {
  const char* name;
  IfFields radio;
  const char* keys;
  const char* command;
};

// The suite takes its test names from this text, so two cases must not share a name.
void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.name;
}

class MemoryWriteKeys : public ProgramTest, public ::testing::WithParamInterface<WriteCase> {};

// The first call of writes() discards what the start and the report caused, so the second returns
// only what the keys led to. The memory commands and the poll batch are expected as one single
// write, not two.
TEST_P(MemoryWriteKeys, LeaveTheMemoryWriteCommands) {
  startOnCom1();
  radioReports(GetParam().radio);
  writes();
  type(GetParam().keys);
  EXPECT_EQ(writes(), (std::vector<std::string>{GetParam().command + kPoll}));
}

// Dumped without tone, this gives 12, 00007050000, 1, 0, 0 and 08 joined as 120000705000010008.
// The erase form is the same command with eleven zeros as the frequency.
const IfFields kVfoASplitOff{
    .hz = 7050000, .channel = "12", .mode = '1', .function = '0', .split = '0', .toneNumber = "08"};
// Differs from the other report in channel, frequency, mode, VFO, split and tone number, so a
// value taken from the wrong source shows in the command.
const IfFields kVfoBSplitOn{.hz = 14195000,
                            .channel = "05",
                            .mode = '2',
                            .function = '1',
                            .split = '1',
                            .toneNumber = "15"};

// The eighth-character case has no Enter: 14.21230 fills the entry and the 2 after it already
// answers the mode question. The first digit after MW is the split: 1 only in the dumps with split
// on, 0 for every keyed-in entry, even one that falls back to the radio's own frequency.
INSTANTIATE_TEST_SUITE_P(
    Paths, MemoryWriteKeys,
    ::testing::Values(
        // Split off: the erase form goes first.
        WriteCase{"DumpSplitOffNoTone", kVfoASplitOff, "CDN",
                  "MW0 120000000000010008 ;MW0 120000705000010008 ;"},
        WriteCase{"DumpSplitOnWithTone", kVfoBSplitOn, "cdy", "MW1 050001419500020115 ;"},
        WriteCase{"DumpSplitOnNoTone", kVfoBSplitOn, "CDn", "MW1 050001419500020015 ;"},
        WriteCase{"OtherKeysAreIgnored", kVfoBSplitOn, "Cx\rDq5Y", "MW1 050001419500020115 ;"},
        WriteCase{"KeyedIn", kVfoASplitOff, "CK7.05\r3",
                  "MW0 120000000000030008 ;MW0 120000705000030008 ;"},
        // A keyed-in frequency is stored without split, so the erase form goes first.
        WriteCase{"KeyedInWithSplitOn", kVfoBSplitOn, "ck21.3\r6",
                  "MW0 050000000000060015 ;MW0 050002130000060015 ;"},
        WriteCase{"KeyedInEighthCharacterEndsTheEntry", kVfoASplitOff, "CK14.212302",
                  "MW0 120000000000020008 ;MW0 120001421230020008 ;"},
        WriteCase{"KeyedInBelowOneMegahertz", kVfoASplitOff, "CK.5\r5",
                  "MW0 120000000000050008 ;MW0 120000050000050008 ;"},
        WriteCase{"KeyedInModeTakesOnlyOneToSix", kVfoASplitOff, "CK3.5\r07x\r4",
                  "MW0 120000000000040008 ;MW0 120000350000040008 ;"},
        // An unusable frequency is not refused: the radio's last frequency is stored.
        WriteCase{"KeyedInUnusableKeepsTheRadiosFrequency", kVfoBSplitOn, "CK144\r1",
                  "MW0 050000000000010015 ;MW0 050001419500010015 ;"},
        WriteCase{"KeyedInEmptyKeepsTheRadiosFrequency", kVfoASplitOff, "CK\r2",
                  "MW0 120000000000020008 ;MW0 120000705000020008 ;"}),
    testing_support::CaseNameFromPrint());

// A row at rest is blank in colours 3 on 3, while a prompt is 15 on 3. The blanks around the tone
// question look the same in either pair, so only the colour checks tell a row painted to its end
// from a cleared one.
TEST_F(MemoryWrite, TheDumpPromptsStandOnRowThirteen) {
  startOnCom1();
  radioReports(kVfoBSplitOn);
  type("C");
  Screen s = screen();
  EXPECT_EQ(textAndColours(s, 13, 2, "(D)UMP ACTIVE VFO OR (K)EYED IN FREQ. TO MEMORY ?", 15, 3),
            "ok");
  type("D");
  s = screen();
  EXPECT_EQ(textAndColours(s, 13, 1, " ", 15, 3), "ok");
  EXPECT_EQ(textAndColours(s, 13, 2, " Store displayed PL Tone  (Y)es  (N)o  ?", 15, 3), "ok");
  EXPECT_EQ(textAndColours(s, 13, 42, std::string(39, ' '), 15, 3), "ok");
  type("Y");
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
}

// The refusal leaves the dialogue waiting: every Y, in either case, beeps twice and writes
// nothing, and the N at the end still stores the channel without tone.
TEST_F(MemoryWrite, ToneWithSplitOffIsRefusedAndTheQuestionStaysOpen) {
  startOnCom1();
  radioReports(kVfoASplitOff);
  writes();
  type("CD");
  const int beepsBefore = radio.beeps();
  type("Y");
  EXPECT_EQ(radio.beeps() - beepsBefore, 2);
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 13, 2, " Store displayed PL Tone  (Y)es  (N)o  ?", 15, 3), "ok");
  EXPECT_EQ(textAndColours(s, 13, 46, " Split must be on to store tone ", 15, 4), "ok");
  EXPECT_TRUE(writes().empty());
  type("y");
  EXPECT_EQ(radio.beeps() - beepsBefore, 4);
  EXPECT_TRUE(writes().empty());
  type("N");
  EXPECT_EQ(writes(),
            (std::vector<std::string>{"MW0 120000000000010008 ;MW0 120000705000010008 ;" + kPoll}));
}

// The report that arrives in mid-dialogue wipes row 13 but does not end the dialogue. An
// unexpected key repaints the first question, while the tone question stays off the screen and
// still takes its N.
TEST_F(MemoryWrite, OnlyTheFirstQuestionIsAskedAgainAfterAnUnexpectedKey) {
  const std::string choice = "(D)UMP ACTIVE VFO OR (K)EYED IN FREQ. TO MEMORY ?";
  startOnCom1();
  radioReports(kVfoBSplitOn);
  writes();
  type("C");
  // An answer clears row 13 under the question; the next unexpected key brings it back.
  radioReports(kVfoBSplitOn);
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
  type("x");
  EXPECT_EQ(textAndColours(screen(), 13, 2, choice, 15, 3), "ok");
  type("D");
  radioReports(kVfoBSplitOn);
  type("x");
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
  EXPECT_TRUE(writes().empty());
  type("N");
  EXPECT_EQ(writes(), (std::vector<std::string>{"MW1 050001419500020015 ;" + kPoll}));
}

// The choice prompt reached column 50 and the frequency prompt ends at column 39, so without
// clearing the row first the old text would show behind the new one.
TEST_F(MemoryWrite, TheKeyedInPromptsBeepAndStandOnRowThirteen) {
  startOnCom1();
  radioReports(kVfoASplitOff);
  int beeps = radio.beeps();
  type("CK");
  Screen s = screen();
  EXPECT_EQ(radio.beeps() - beeps, 1);
  EXPECT_EQ(textAndColours(s, 13, 2, "ENTER FREQUENCY (use one decimal pt) :", 15, 3), "ok");
  // The choice prompt was cleared first.
  EXPECT_EQ(textAndColours(s, 13, 40, std::string(41, ' '), 3, 3), "ok");
  // Typing starts at column 47, seven columns after the prompt's end, so 7.05 fills columns 47 to
  // 50.
  EXPECT_EQ(s.cursor(), (Position{13, 47}));
  type("7.05");
  EXPECT_EQ(textAndColours(screen(), 13, 47, "7.05", 15, 3), "ok");
  beeps = radio.beeps();
  type("\r");
  s = screen();
  EXPECT_EQ(radio.beeps() - beeps, 2);
  EXPECT_EQ(
      textAndColours(s, 13, 2, "MODE:  (1) LSB   (2) USB   (3) CW   (4) FM   (5) AM   (6) FSK  ?",
                     15, 3),
      "ok");
  // The mode prompt ends at column 66 and covers the typed frequency; the rest of the row is back
  // in the resting colours.
  EXPECT_EQ(textAndColours(s, 13, 67, std::string(14, ' '), 3, 3), "ok");
  type("3");
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
}

// The command is put together only after the mode key. Channel 34 and tone 20 therefore come from
// the newest report, while 7.05 and mode 3 are the typed ones and split stays 0 although that
// report has it on.
TEST_F(MemoryWrite, AnAnswerDuringTheKeyedInDialogueKeepsTheTypedValuesAndTakesTheNewChannel) {
  startOnCom1();
  radioReports(kVfoASplitOff);
  writes();
  type("CK7.05\r");
  // The radio reports another channel, split on and its own frequency and mode meanwhile.
  radioReports({.hz = 21300000,
                .channel = "34",
                .mode = '2',
                .function = '0',
                .split = '1',
                .toneNumber = "20"});
  type("3");
  EXPECT_EQ(writes(),
            (std::vector<std::string>{"MW0 340000000000030020 ;MW0 340000705000030020 ;" + kPoll}));
}

// What the keyed-in dialogue typed stands over the radio's report until the next answer: a key
// pressed before the radio answers takes the typed mode (the copy), split off (the channel read)
// and the typed frequency (a dump); an answer gives the radio's own back.
struct StandingCase {
  // Cases come in pairs with the same keys, once before and once after a new report, so that the
  // difference between their commands is what the typed values caused.
  const char* name;
  bool answered;  // the radio has reported again since the keyed-in write
  bool functionKey;
  const char* keys;  // after F1 where functionKey
  const char* command;
};

void PrintTo(const StandingCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyedInValues : public ProgramTest, public ::testing::WithParamInterface<StandingCase> {};

// The keyed-in write is asserted first because each case depends on its values: 7.05 MHz, mode 3
// and split off, against the radio's 14.195 MHz, mode 2 and split on.
TEST_P(KeyedInValues, StandOverTheRadiosReportUntilTheNextAnswer) {
  const StandingCase& c = GetParam();
  startOnCom1();
  radioReports(kVfoBSplitOn);
  writes();
  type("CK7.05\r3");
  ASSERT_EQ(writes(),
            (std::vector<std::string>{"MW0 050000000000030015 ;MW0 050000705000030015 ;" + kPoll}));
  if (c.answered) radioReports(kVfoBSplitOn);
  // Drops whatever the repeated report caused, so that only the answer to the keys is compared.
  writes();
  if (c.functionKey) pressScan(scan::kF1);
  type(c.keys);
  EXPECT_EQ(writes(), (std::vector<std::string>{c.command + kPoll}));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyedInValues,
    ::testing::Values(StandingCase{"CopyBeforeTheAnswer", false, false, "=",
                                   "FA00014195000;fr0;md3;fr1;"},
                      StandingCase{"CopyAfterIt", true, false, "=", "FA00014195000;fr0;md2;fr1;"},
                      StandingCase{"ChannelReadBeforeTheAnswer", false, true, "3", "mr0 05;fr2;"},
                      StandingCase{"ChannelReadAfterIt", true, true, "3", "mr1 05;fr2;"},
                      StandingCase{"DumpBeforeTheAnswer", false, false, "CDN",
                                   "MW0 050000000000030015 ;MW0 050000705000030015 ;"},
                      StandingCase{"DumpAfterIt", true, false, "CDN", "MW1 050001419500020015 ;"}),
    testing_support::CaseNameFromPrint());

// Calls the dialogue directly on a Context, with no main loop around it, so the entry, the state
// and the screen can be read as the call leaves them.
TEST(MemoryWriteInEditor, TheKeyedInDialogueRunsOnRowTwoAndLeavesNoCommand) {
  struct Case {
    const char* keys;
    // Seven digits in tens of hertz: 7.05 MHz is 0705000, and .5 MHz is 0050000.
    const char* freqDigits;
    const char* modeDigit;
    bool typed;
  };
  // In the second case the eighth character ends the frequency, the x is ignored and the 4 is the
  // mode. In the last the frequency is unusable, so 1419500 stays and typed is false, yet the mode
  // 6 is still taken.
  const std::vector<Case> cases = {
      {"7.05\r3", "0705000", "3", true},
      {"29.99999x4", "2999999", "4", true},
      {".5\r1", "0050000", "1", true},
      {"0.05\r6", "1419500", "6", false},  // the frequency last reported stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FakePlatform radio;
    Context ctx(radio);
    // The radio's last report: 14.195.00 MHz, USB.
    for (char c : ifAnswer({.hz = 14195000, .mode = '2'}) + ";") {
      takeCharacter(ctx.state().reception, c);
    }
    // Put there in colours of its own, so that any painting or clearing of row 13, where the main
    // display's dialogue stands, would be seen.
    ctx.screen().writeAt(13, 1, 14, 1, "row 13 stays as it is");
    // The keys must be waiting before the call, which returns only when the whole dialogue is
    // answered.
    radio.type(c.keys);

    const KeyedInEntry entry = readKeyedInEntryForEditor(ctx);

    EXPECT_EQ(entry.freqDigits, c.freqDigits);
    EXPECT_EQ(entry.modeDigit, c.modeDigit);
    EXPECT_EQ(entry.frequencyTyped, c.typed);
    // The typed values stand over the radio's report until the next answer.
    EXPECT_EQ(frequencyUnitsInUse(ctx.state()), std::stol(c.freqDigits));
    // Each Mode has the character code of its digit as its value, so '3' converts directly.
    EXPECT_EQ(modeInUse(ctx.state()), static_cast<Mode>(c.modeDigit[0]));
    EXPECT_EQ(radio.radioReceived(), std::vector<std::string>{});
    EXPECT_FALSE(ctx.state().editorPromptMode);
    // One beep for the frequency prompt and two for the mode prompt, as on the main display.
    EXPECT_EQ(radio.beeps(), 3);
    EXPECT_EQ(textAndColours(ctx.screen(), 2, 1, std::string(80, ' '), 3, 3), "ok");
    EXPECT_EQ(textAndColours(ctx.screen(), 13, 1, "row 13 stays as it is", 14, 1), "ok");
  }
}

// The tone number the radio reports, the key pressed, and the command expected before the poll
// batch.
struct ToneCase {
  const char* reported;
  char key;
  const char* command;
};

// The key must be part of the text: tone 00 is tried with both keys, and the two tests would
// otherwise get the same name.
void PrintTo(const ToneCase& c, std::ostream* out) {
  *out << (c.key == 'T' ? "Up" : "Down") << "From" << c.reported;
}

class ToneKeys : public ProgramTest, public ::testing::WithParamInterface<ToneCase> {};

// The step starts from the reported number, so the if; after each tn command matters: it asks for
// a new report, from which the next step can count.
TEST_P(ToneKeys, StepTheToneNumberAndAskForTheStatus) {
  startOnCom1();
  radioReports({.toneNumber = GetParam().reported});
  writes();
  type(std::string(1, GetParam().key));
  EXPECT_EQ(writes(), (std::vector<std::string>{GetParam().command + kPoll}));
}

// Tones run from 01 to 38 and wrap at both ends: T takes 38 to 01 and t takes 01 to 38. From 00, T
// enters at 01 and t at 38. The command keeps two digits, as in 10 down to tn09.
INSTANTIATE_TEST_SUITE_P(
    Tones, ToneKeys,
    ::testing::Values(ToneCase{"08", 'T', "tn09;if;"}, ToneCase{"09", 'T', "tn10;if;"},
                      ToneCase{"37", 'T', "tn38;if;"}, ToneCase{"38", 'T', "tn01;if;"},
                      ToneCase{"00", 'T', "tn01;if;"}, ToneCase{"10", 't', "tn09;if;"},
                      ToneCase{"02", 't', "tn01;if;"}, ToneCase{"01", 't', "tn38;if;"},
                      ToneCase{"00", 't', "tn38;if;"}),
    testing_support::CaseNameFromPrint());

}  // namespace
}  // namespace quorvan::testing
