// The tuning keys as the user meets them: Up and Down tune the active VFO by the step in the
// StepField, Right and Left change the step, "=" copies the active VFO to the other one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

// Shared helpers for the tuning tests. The fixture's radio answers only when a test calls
// radioReports or send, so a frequency reported once stays the base for each later key press until
// the next report.
class Tuning : public ProgramTest {
 protected:
  void pressRight(int times) {
    for (int i = 0; i < times; ++i) pressScan(scan::kRight);
  }
  // The command the key leaves for the radio, read from the main loop's next write.
  std::string sentAfter(std::uint8_t scanCode) {
    // Drops what earlier keys and reports left behind, such as the polls after pressRight, so that
    // the check below sees this key's write alone.
    writes();
    pressScan(scanCode);
    const std::vector<std::string> sent = writes();
    // The order of the tests matters: sent[0] may be read only once the count is known to be one,
    // and the length must be checked before the subtraction, which is unsigned and would wrap
    // round for a write shorter than the poll.
    if (sent.size() != 1 || sent[0].size() < kPoll.size() ||
        sent[0].substr(sent[0].size() - kPoll.size()) != kPoll) {
      // ADD_FAILURE is used because the ASSERT macros can't leave a function that returns a value.
      // The caller gets an empty string, but the test is already marked as failed.
      ADD_FAILURE() << "unexpected writes";
      return {};
    }
    // What stands ahead of the poll is the key's own command. An empty result means that the key
    // sent the poll and nothing else.
    return sent[0].substr(0, sent[0].size() - kPoll.size());
  }
  // The counterpart of sentAfter for keys that are typed characters rather than scan codes.
  std::string sentAfterKey(char key) {
    writes();
    type(std::string(1, key));
    const std::vector<std::string> sent = writes();
    if (sent.size() != 1) {
      ADD_FAILURE() << "expected one write";
      return {};
    }
    return sent[0].substr(0, sent[0].size() - kPoll.size());
  }
};

struct TuneCase {
  const char* name;
  // When empty, the test skips radioReports, and Up is expected to send "up;" instead of a
  // frequency.
  std::optional<IfFields> radio;  // none: no IF answer has arrived
  int rightPresses;               // from 10 Hz: 2 is 1 kHz, 5 is 1 MHz
  std::uint8_t key;
  const char* command;
};

// GoogleTest finds this by the type's namespace, so it has to stay beside the struct; without it a
// case would be printed as raw bytes.
void PrintTo(const TuneCase& c, std::ostream* out) {
  *out << c.name;
}

class TuneByStep : public Tuning, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(TuneByStep, LeavesTheFrequencyCommandForTheActiveVfo) {
  const TuneCase& c = GetParam();
  startOnCom1();
  // The step is set before the report arrives, so each case also shows that the report leaves the
  // step alone.
  pressRight(c.rightPresses);
  if (c.radio) radioReports(*c.radio);
  EXPECT_EQ(sentAfter(c.key), c.command);
}

// Worked through: with RIT on and "+0150", 14195000 - 150 + 1000 gives 14195850; with "-0200",
// 3600000 + 200 - 10 gives 3600190. 14195007 counts as 14195000 before the step is added. 700000 -
// 1000000 is -300000 and goes out as 300000. 100000 - 10 is 99990, or 9999 in tens of hertz, and
// those four digits are sent as they are. In memory mode the step plays no part: three presses of
// Right still give a plain "up;".
INSTANTIATE_TEST_SUITE_P(
    Keys, TuneByStep,
    ::testing::Values(
        TuneCase{"VfoAUp", IfFields{.hz = 14195000, .function = '0'}, 0, scan::kUp,
                 "fa00014195010;"},
        TuneCase{"VfoBDownByOneKilohertz", IfFields{.hz = 7050000, .function = '1'}, 2, scan::kDown,
                 "fb00007049000;"},
        // With RIT on the IF frequency carries the offset: "+" is taken off, "-" added.
        TuneCase{"RitPlusOffsetIsTakenOff",
                 IfFields{.hz = 14195000, .offset = "+0150", .rit = '1', .function = '0'}, 2,
                 scan::kUp, "fa00014195850;"},
        TuneCase{"RitMinusOffsetIsAdded",
                 IfFields{.hz = 3600000, .offset = "-0200", .rit = '1', .function = '0'}, 0,
                 scan::kDown, "fa00003600190;"},
        TuneCase{"XitOffsetNeverCounts",
                 IfFields{.hz = 14195000, .offset = "+0150", .xit = '1', .function = '0'}, 0,
                 scan::kUp, "fa00014195010;"},
        TuneCase{"OneHertzDigitIsDropped", IfFields{.hz = 14195007, .function = '0'}, 0, scan::kUp,
                 "fa00014195010;"},
        TuneCase{"BelowZeroIsMirrored", IfFields{.hz = 700000, .function = '0'}, 5, scan::kDown,
                 "fa00000300000;"},
        TuneCase{"FourDigitsGoOutUnpadded", IfFields{.hz = 100000, .function = '0'}, 0, scan::kDown,
                 "fa9999;"},
        // A report past 30 MHz is not believed, so the top of the dial is as high as it goes.
        TuneCase{"UpToTheTopOfTheDialStaysDigits", IfFields{.hz = 29999990, .function = '0'}, 0,
                 scan::kUp, "fa00030000000;"},
        TuneCase{"MemoryUpPassesThrough", IfFields{.hz = 14195000, .function = '2'}, 3, scan::kUp,
                 "up;"},
        TuneCase{"MemoryDownPassesThrough", IfFields{.hz = 14195000, .function = '2'}, 0,
                 scan::kDown, "dn;"},
        TuneCase{"NoIfAnswerPassesThrough", std::nullopt, 0, scan::kUp, "up;"}),
    testing_support::CaseNameFromPrint());

struct StepCase {
  std::uint8_t key;
  const char* label;
  const char* upCommand;  // from VFO A on 14.195.00 MHz
};

TEST_F(Tuning, RightAndLeftWalkThroughTheStepsAndUpUsesTheStepShown) {
  // The rows depend on their order, since each key moves on from the step the row before it left.
  // The labels are all seven characters wide and fill columns 27 to 33 between the brackets.
  const std::vector<StepCase> walk = {
      {scan::kLeft, "10   HZ", "fa00014195010;"},  // already the smallest
      {scan::kRight, "100  HZ", "fa00014195100;"},
      {scan::kRight, "1   KHZ", "fa00014196000;"},
      {scan::kRight, "10  KHZ", "fa00014205000;"},
      {scan::kRight, "100 KHZ", "fa00014295000;"},
      {scan::kRight, "1   MHZ", "fa00015195000;"},
      {scan::kRight, "1   MHZ", "fa00015195000;"},  // already the largest
      {scan::kLeft, "100 KHZ", "fa00014295000;"},
      {scan::kLeft, "10  KHZ", "fa00014205000;"},
      {scan::kLeft, "1   KHZ", "fa00014196000;"},
      {scan::kLeft, "100  HZ", "fa00014195100;"},
      {scan::kLeft, "10   HZ", "fa00014195010;"},
  };
  startOnCom1();
  radioReports({.hz = 14195000, .function = '0'});
  for (const StepCase& step : walk) {
    SCOPED_TRACE(step.label);
    // Changing the step is local to the panel: the radio gets the poll but no command.
    EXPECT_EQ(sentAfter(step.key), "");
    const Screen s = screen();
    EXPECT_EQ(textAndColours(s, 6, 27, step.label, 7, 0), "ok");
    EXPECT_EQ(textAndColours(s, 6, 26, "[", 11, 0), "ok");
    EXPECT_EQ(textAndColours(s, 6, 34, "]", 11, 0), "ok");
    // No report follows Up, so each row starts again from 14195000: the 1 KHZ row gives 14196000
    // whatever the rows before it sent.
    EXPECT_EQ(sentAfter(scan::kUp), step.upCommand);
  }
}

TEST_F(Tuning, TheStepFieldKeepsItsStepWhenAnswersRepaintThePanel) {
  startOnCom1();
  // Three presses from 10 Hz pass 100 Hz and 1 kHz and stop at 10 kHz, hence 7050000 + 10000 on
  // VFO B below.
  pressRight(3);
  radioReports({.hz = 7050000, .function = '1'});
  send("FL007009;PT06;FS0;");
  EXPECT_EQ(textAndColours(screen(), 6, 27, "10  KHZ", 7, 0), "ok");
  EXPECT_EQ(sentAfter(scan::kUp), "fb00007060000;");
}

struct SubScreenCase {
  const char* name;
  std::uint8_t openKey;
  // Empty for the shell, which returns to the panel without a further key.
  const char* closeKeys;  // what the user types to leave it
};

void PrintTo(const SubScreenCase& c, std::ostream* out) {
  *out << c.name;
}

class StepAfterSubScreen : public Tuning, public ::testing::WithParamInterface<SubScreenCase> {};

// The label and the Up command are checked together, because a redraw that fell back to the
// starting label would show 10 Hz while Up still moved by 10 kHz.
TEST_P(StepAfterSubScreen, TheRedrawnStepFieldShowsTheStepStillInUse) {
  startOnCom1();
  pressRight(3);
  pressScan(GetParam().openKey);
  type(GetParam().closeKeys);
  radioReports({.hz = 14195000, .function = '0'});
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 6, 26, "[", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 27, "10  KHZ", 7, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 34, "]", 11, 0), "ok");
  EXPECT_EQ(sentAfter(scan::kUp), "fa00014205000;");
}

INSTANTIATE_TEST_SUITE_P(Screens, StepAfterSubScreen,
                         ::testing::Values(SubScreenCase{"Shell", scan::kAltS, ""},
                                           SubScreenCase{"EmptySessionLog", scan::kAltV, "M"}),
                         testing_support::CaseNameFromPrint());

// With the old step of 10 kHz kept, Up would send 14205000 instead of 14195010.
TEST_F(Tuning, ARestartBringsTheStepBackToTenHertz) {
  startOnCom1();
  pressRight(3);
  type("!");
  type("1");
  radioReports({.hz = 14195000, .function = '0'});
  EXPECT_EQ(textAndColours(screen(), 6, 27, "10   HZ", 7, 0), "ok");
  EXPECT_EQ(sentAfter(scan::kUp), "fa00014195010;");
}

struct CopyCase {
  const char* name;
  IfFields radio;
  // The frequency goes to the other VFO by name, but the mode command names none, so the other VFO
  // is selected with "fr", given its mode, and the active one selected again.
  const char* command;
};

void PrintTo(const CopyCase& c, std::ostream* out) {
  *out << c.name;
}

class CopyVfo : public Tuning, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyVfo, GivesTheOtherVfoTheFrequencyAndMode) {
  startOnCom1();
  radioReports(GetParam().radio);
  // Beeps are compared with a count taken just before the key, so earlier ones don't matter.
  const int beepsBefore = radio.beeps();
  EXPECT_EQ(sentAfterKey('='), GetParam().command);
  EXPECT_EQ(radio.beeps(), beepsBefore);
}

// In the RIT case 3600000 + 200 gives 3600200, the frequency without the offset. 500000 is 50000
// in tens of hertz, five digits, and is sent at full width.
INSTANTIATE_TEST_SUITE_P(
    Vfos, CopyVfo,
    ::testing::Values(
        CopyCase{
            "AToB", {.hz = 7050000, .mode = '1', .function = '0'}, "FB00007050000;fr1;md1;fr0;"},
        CopyCase{
            "BToA", {.hz = 14195000, .mode = '2', .function = '1'}, "FA00014195000;fr0;md2;fr1;"},
        CopyCase{"RitOffsetTakenBack",
                 {.hz = 3600000, .offset = "-0200", .rit = '1', .mode = '3', .function = '0'},
                 "FB00003600200;fr1;md3;fr0;"},
        CopyCase{"FiveDigits",
                 {.hz = 500000, .mode = '5', .function = '1'},
                 "FA00000500000;fr0;md5;fr1;"}),
    testing_support::CaseNameFromPrint());

// The case without an answer has to come first, as the report sent for the memory case can't be
// taken back within the run.
TEST_F(Tuning, CopyInMemoryModeOrBeforeAnyAnswerBeepsThreeTimesAndSendsNothing) {
  startOnCom1();
  int beepsBefore = radio.beeps();
  EXPECT_EQ(sentAfterKey('='), "");
  EXPECT_EQ(radio.beeps() - beepsBefore, 3);

  radioReports({.hz = 14195000, .function = '2'});
  beepsBefore = radio.beeps();
  EXPECT_EQ(sentAfterKey('='), "");
  EXPECT_EQ(radio.beeps() - beepsBefore, 3);
}

// The offset must come off the reported frequency afresh each time: 7050000 - 150 is 7049850 for
// both presses. Were it taken from the stored value itself, the second copy would send 7049700.
TEST_F(Tuning, CopyTwiceBeforeTheRadioAnswersSendsTheSameCommandTwice) {
  startOnCom1();
  radioReports({.hz = 7050000, .offset = "+0150", .rit = '1', .mode = '1', .function = '0'});
  EXPECT_EQ(sentAfterKey('='), "FB00007049850;fr1;md1;fr0;");
  EXPECT_EQ(sentAfterKey('='), "FB00007049850;fr1;md1;fr0;");
}

}  // namespace
}  // namespace quorvan::testing
