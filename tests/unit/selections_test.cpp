// The mode (F4), function (F1, F2) and memory-channel (F3) prompts: the keys the user presses,
// the prompt on row 13, the text the radio then receives, and the transmit-source marker.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/memory_files.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

// The text is 78 characters long and starts in column 1, so it ends in column 78 and leaves
// columns 79 and 80 of the row to be checked as blanks.
const std::string kModePrompt =
    " MODE:  (1) LSB     (2) USB     (3) CW     (4) FM     (5) AM     (6) FSK     ?";
const std::string kFunctionPrompt = " FUNCTION:  (1) VFO-A      (2) VFO-B      (3) MEMORY     ?";
// These 35 characters start in column 2 and end in column 36, which puts the echo of the first
// digit in column 37.
const std::string kChannelPrompt = "MEMORY CHANNEL (Enter 2 Digits) ? :";
const std::string kMarker = "\x11";

// The command and the status queries must arrive as one write: the result is a list of one string,
// so a split write or an extra one fails the comparison. For "md3;" it is {"md3;FL;PT;FS;IF;"}.
std::vector<std::string> sent(const std::string& command) {
  return {command + "FL;PT;FS;IF;"};
}

// Row 13 as the dialogues leave it: plain cyan.
std::string promptLineIsClear(const Screen& s) {
  return textAndColours(s, 13, 1, std::string(80, ' '), 3, 3);
}

// The transmit-source marker column: the marker on markerRow (0: none), blanks elsewhere.
std::string markerColumnShows(const Screen& s, int markerRow) {
  // All three source rows are checked, not just the expected one, so a marker left behind on its
  // former row fails too. Row 0 matches none of them and so asks for blanks on all three.
  for (int r = 4; r <= 6; ++r) {
    const std::string result = r == markerRow ? textAndColours(s, r, 59, kMarker, 11, 0)
                                              : textAndColours(s, r, 59, " ", 0, 0);
    // The first row that differs is returned as it was described, so the failed expectation prints
    // what was found there.
    if (result != "ok") return result;
  }
  return "ok";
}

using Selections = ProgramTest;

// The digit serves twice: it is the key typed at the prompt and the parameter of the md command
// expected from it.
struct ModeCase {
  const char* name;
  char digit;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of its type.
void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << c.name;
}

class ModeChoice : public ProgramTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeChoice, SendsTheModeCommandAndClearsThePrompt) {
  startOnCom1();
  radioReports({});
  // Takes away what starting up and the report made the program send, so that the checks below see
  // only what the keys cause.
  writes();
  pressScan(scan::kF4);
  EXPECT_EQ(textAndColours(screen(), 13, 1, kModePrompt, 15, 3), "ok");
  EXPECT_EQ(textAndColours(screen(), 13, 79, "  ", 3, 3), "ok");
  // Opening the prompt alone must send nothing; the command goes out only with the choice.
  EXPECT_TRUE(writes().empty());
  type(std::string(1, GetParam().digit));
  EXPECT_EQ(writes(), sent(std::string("md") + GetParam().digit + ";"));
  EXPECT_EQ(promptLineIsClear(screen()), "ok");
}

// The printed names become part of the test names, so they must be unique within the suite and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ModeChoice,
                         ::testing::Values(ModeCase{"Lsb", '1'}, ModeCase{"Usb", '2'},
                                           ModeCase{"Cw", '3'}, ModeCase{"Fm", '4'},
                                           ModeCase{"Am", '5'}, ModeCase{"Fsk", '6'}),
                         testing_support::CaseNameFromPrint());

// The ignored keys are pressed first, then the choice, whose command shows that the prompt was
// still open and working.
struct IgnoredKeysCase {
  const char* name;
  std::uint8_t openingKey;
  int promptCol;
  std::string prompt;
  std::vector<KeyCode> ignored;
  char choice;
  std::string command;
};

void PrintTo(const IgnoredKeysCase& c, std::ostream* out) {
  *out << c.name;
}

class IgnoredKeys : public ProgramTest, public ::testing::WithParamInterface<IgnoredKeysCase> {};

TEST_P(IgnoredKeys, LeaveThePromptStandingUntilAnOfferedDigit) {
  const IgnoredKeysCase& c = GetParam();
  startOnCom1();
  radioReports({});
  writes();
  pressScan(c.openingKey);
  for (const KeyCode& key : c.ignored) {
    // Settling after each press lets the program deal with one key before the next arrives. Keys
    // that arrive in one go behave differently and are tested by TypedTogether.
    radio.press(key);
    radio.settle();
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(textAndColours(screen(), 13, c.promptCol, c.prompt, 15, 3), "ok");
  }
  type(std::string(1, c.choice));
  EXPECT_EQ(writes(), sent(c.command));
}

// F4 is in the list because it opens the mode prompt itself: pressed again while a prompt stands,
// it must not start another dialogue.
const std::vector<KeyCode> kNotADigit = {KeyCode::plain(kEscape), KeyCode::plain('x'),
                                         KeyCode::plain(kEnter), KeyCode::extended(scan::kF4),
                                         KeyCode::extended(scan::kUp)};
// The channel prompt also takes Esc, as its way out.
const std::vector<KeyCode> kNeitherDigitNorEscape = {KeyCode::plain('x'), KeyCode::plain(kEnter),
                                                     KeyCode::extended(scan::kF4),
                                                     KeyCode::extended(scan::kUp)};

// The mode digit goes into the command as it is, while the function choice goes in less one: F1
// with '2' gives "fr1;" and F2 with '1' gives "ft0;". The out-of-range cases use digits next to or
// beyond the offered ones, which a test for digits alone would let through.
INSTANTIATE_TEST_SUITE_P(
    Prompts, IgnoredKeys,
    ::testing::Values(
        IgnoredKeysCase{"Mode", scan::kF4, 1, kModePrompt, kNotADigit, '4', "md4;"},
        IgnoredKeysCase{"ModeOutOfRange",
                        scan::kF4,
                        1,
                        kModePrompt,
                        {KeyCode::plain('7'), KeyCode::plain('0'), KeyCode::plain('9')},
                        '6',
                        "md6;"},
        IgnoredKeysCase{"Function", scan::kF1, 1, kFunctionPrompt, kNotADigit, '2', "fr1;"},
        IgnoredKeysCase{"FunctionOutOfRange",
                        scan::kF2,
                        1,
                        kFunctionPrompt,
                        {KeyCode::plain('4'), KeyCode::plain('0')},
                        '1',
                        "ft0;"}),
    testing_support::CaseNameFromPrint());

// Keys that arrive together at a prompt: after an ignored key the mode and function prompts
// throw away what was typed behind it, the channel prompt takes it.
struct TypedTogetherCase {
  const char* name;
  std::uint8_t openingKey;
  const char* keys;
  // An empty list means that nothing at all was sent, not even the status queries.
  std::vector<std::string> writes;
};

void PrintTo(const TypedTogetherCase& c, std::ostream* out) {
  *out << c.name;
}

class TypedTogether : public ProgramTest,
                      public ::testing::WithParamInterface<TypedTogetherCase> {};

TEST_P(TypedTogether, AtThePrompt) {
  startOnCom1();
  radioReports({});
  writes();
  pressScan(GetParam().openingKey);
  type(GetParam().keys);
  EXPECT_EQ(writes(), GetParam().writes);
}

// The 2 behind the x is a valid choice at both the mode and the function prompt, so only its being
// discarded explains an empty list. At the channel prompt the x is dropped and 0 and 7 make
// channel 07.
INSTANTIATE_TEST_SUITE_P(Prompts, TypedTogether,
                         ::testing::Values(TypedTogetherCase{"Mode", scan::kF4, "x2", {}},
                                           TypedTogetherCase{"Function", scan::kF2, "x2", {}},
                                           TypedTogetherCase{"Channel", scan::kF3, "x07",
                                                             sent("mc 07;fr2;;")}),
                         testing_support::CaseNameFromPrint());

// A platform on which the user types further keys the moment the program takes a given key,
// that is while the program is still busy with it and before any prompt has appeared.
class TypingAheadPlatform : public FakePlatform {
 public:
  // The keys are moved out of keys_ before they are typed, so each arming fires once: when the
  // program later takes the typed keys, or the trigger again, keys_ is empty and nothing more is
  // typed. The hook holds this object's address, so the object must stay where it was built.
  TypingAheadPlatform() {
    keys().onTaken = [this](const KeyCode& key) {
      if (!keys_.empty() && key == trigger_) type(std::exchange(keys_, {}));
    };
  }
  // Has to be called before the trigger key is pressed. A second call replaces keys that have not
  // been typed yet.
  void typeWhenTaken(const KeyCode& trigger, std::string keys) {
    trigger_ = trigger;
    keys_ = std::move(keys);
  }

 private:
  KeyCode trigger_;
  // Empty while nothing is armed; the trigger is then not looked at.
  std::string keys_;
};

class TypedAheadOfThePrompt : public ProgramTestOn<TypingAheadPlatform> {
 protected:
  // Brings the program to the state the tests start from: port chosen, one report received, and
  // the writes so far taken away. ifAnswer gives the report without its closing semicolon, so it
  // is added here.
  void startWithARadioReport() {
    radio.start();
    radio.type("1");
    radio.settle();
    radio.radioSends(ifAnswer({}) + ";");
    radio.settle();
    radio.takeRadioReceived();
  }
  // Arms the platform first, because the hook runs as the program takes the key, which can be as
  // early as the press.
  void pressWhileTyping(std::uint8_t scanCode, std::string keys) {
    radio.typeWhenTaken(KeyCode::extended(scanCode), std::move(keys));
    radio.pressScan(scanCode);
    radio.settle();
  }
};

// The keys typed ahead would be valid choices: a 2 that was kept would send "md2;" and close the
// prompt. The empty writes and the standing prompt show it was dropped, and the 3 typed afterwards
// shows that the prompt takes new keys.
TEST_F(TypedAheadOfThePrompt, ModeAndFunctionPromptsDiscardTheKeys) {
  startWithARadioReport();
  pressWhileTyping(scan::kF4, "2");
  EXPECT_TRUE(radio.takeRadioReceived().empty());
  EXPECT_EQ(textAndColours(radio.shownScreen(), 13, 1, kModePrompt, 15, 3), "ok");
  radio.type("3");
  radio.settle();
  EXPECT_EQ(radio.takeRadioReceived(), sent("md3;"));

  pressWhileTyping(scan::kF1, "1");
  EXPECT_TRUE(radio.takeRadioReceived().empty());
  EXPECT_EQ(textAndColours(radio.shownScreen(), 13, 1, kFunctionPrompt, 15, 3), "ok");
  radio.type("2");
  radio.settle();
  EXPECT_EQ(radio.takeRadioReceived(), sent("fr1;"));
}

// The opposite rule to the other two prompts: the 0 typed ahead is echoed behind the prompt, and
// the 7 then completes channel 07.
TEST_F(TypedAheadOfThePrompt, TheChannelPromptTakesADigitAsItsFirst) {
  startWithARadioReport();
  pressWhileTyping(scan::kF3, "0");
  EXPECT_TRUE(radio.takeRadioReceived().empty());
  EXPECT_EQ(textAndColours(radio.shownScreen(), 13, 2, kChannelPrompt + "0", 15, 3), "ok");
  radio.type("7");
  radio.settle();
  EXPECT_EQ(radio.takeRadioReceived(), sent("mc 07;fr2;;"));
}

TEST_F(Selections, TheChannelPromptEchoesTheFirstDigitAndSendsEveryChannelNumber) {
  startOnCom1();
  radioReports({});
  writes();
  // 00 and 99 are the ends of the two-digit range, and 07 shows that the leading zero is sent.
  // Going round in one run also shows that the prompt opens afresh after each channel.
  for (const std::string channel : {"07", "00", "99", "42"}) {
    pressScan(scan::kF3);
    Screen s = screen();
    EXPECT_EQ(textAndColours(s, 13, 1, " ", 3, 3), "ok");
    EXPECT_EQ(textAndColours(s, 13, 2, kChannelPrompt, 15, 3), "ok");
    EXPECT_EQ(textAndColours(s, 13, 37, " ", 3, 3), "ok");
    type(channel.substr(0, 1));
    // Pressed between the two digits, these keys must neither count as the second digit nor wipe
    // out the first.
    for (const KeyCode& key : kNeitherDigitNorEscape) {
      radio.press(key);
      radio.settle();
    }
    s = screen();
    EXPECT_EQ(textAndColours(s, 13, 2, kChannelPrompt + channel.substr(0, 1), 15, 3), "ok");
    EXPECT_EQ(textAndColours(s, 13, 38, " ", 3, 3), "ok");
    EXPECT_TRUE(writes().empty());
    type(channel.substr(1, 1));
    EXPECT_EQ(writes(), sent("mc " + channel + ";fr2;;")) << channel;
    EXPECT_EQ(promptLineIsClear(screen()), "ok");
  }
}

struct ReceiveCase {
  const char* name;
  IfFields report;
  char key;
  const char* command;
};

void PrintTo(const ReceiveCase& c, std::ostream* out) {
  *out << c.name;
}

class ReceiveSource : public ProgramTest, public ::testing::WithParamInterface<ReceiveCase> {};

// Transmitting is first put on the memory channel, so that there is a marker on row 6 for the
// receive choice to remove.
TEST_P(ReceiveSource, SendsItsCommandAndTakesTheTransmitMarkerAway) {
  startOnCom1();
  radioReports(GetParam().report);
  pressScan(scan::kF2);
  type("3");
  // An assertion, because without a marker here the blank column expected at the end would prove
  // nothing.
  ASSERT_EQ(markerColumnShows(screen(), 6), "ok");
  writes();
  pressScan(scan::kF1);
  EXPECT_EQ(textAndColours(screen(), 13, 1, kFunctionPrompt, 15, 3), "ok");
  type(std::string(1, GetParam().key));
  EXPECT_EQ(writes(), sent(GetParam().command));
  EXPECT_EQ(markerColumnShows(screen(), 0), "ok");
  EXPECT_EQ(promptLineIsClear(screen()), "ok");
}

// For the memory choice the reported split digit follows "mr" and the channel comes after it:
// split '1' and channel "12" give "mr1 12;fr2;". The VFO choices send the fr command alone.
INSTANTIATE_TEST_SUITE_P(
    Sources, ReceiveSource,
    ::testing::Values(
        ReceiveCase{"VfoA", {.split = '1'}, '1', "fr0;"},
        ReceiveCase{"VfoB", {.split = '1'}, '2', "fr1;"},
        // The memory channel and split the radio last reported are read back first.
        ReceiveCase{"MemorySplitOn", {.channel = "12", .split = '1'}, '3', "mr1 12;fr2;"},
        ReceiveCase{"MemorySplitOff", {.channel = "05", .split = '0'}, '3', "mr0 05;fr2;"}),
    testing_support::CaseNameFromPrint());

// fromKey chooses the source the marker starts from, key the one it should move to.
struct TransmitCase {
  const char* name;
  char fromKey;
  char key;
  const char* command;
  int markerRow;
};

void PrintTo(const TransmitCase& c, std::ostream* out) {
  *out << c.name;
}

class TransmitSource : public ProgramTest, public ::testing::WithParamInterface<TransmitCase> {};

// No report is sent after the second choice, so the marker can only have moved by the program's
// own doing.
TEST_P(TransmitSource, MovesTheMarkerBeforeTheRadioAnswers) {
  startOnCom1();
  radioReports({.split = '1'});
  pressScan(scan::kF2);
  type(std::string(1, GetParam().fromKey));
  writes();
  pressScan(scan::kF2);
  EXPECT_EQ(textAndColours(screen(), 13, 1, kFunctionPrompt, 15, 3), "ok");
  type(std::string(1, GetParam().key));
  EXPECT_EQ(writes(), sent(GetParam().command));
  EXPECT_EQ(markerColumnShows(screen(), GetParam().markerRow), "ok");
  EXPECT_EQ(promptLineIsClear(screen()), "ok");
}

// Choices 1, 2 and 3 send ft0, ft1 and ft2 and mark rows 4, 5 and 6. Choosing the source already
// in use still sends its command and leaves the marker in place.
INSTANTIATE_TEST_SUITE_P(Sources, TransmitSource,
                         ::testing::Values(TransmitCase{"MemoryToVfoA", '3', '1', "ft0;", 4},
                                           TransmitCase{"VfoAToVfoB", '1', '2', "ft1;", 5},
                                           TransmitCase{"VfoBToMemory", '2', '3', "ft2;", 6},
                                           TransmitCase{"VfoAAgain", '1', '1', "ft0;", 4}),
                         testing_support::CaseNameFromPrint());

TEST_F(Selections, TheTransmitMarkerStaysWhileTheRadioReportsSplit) {
  startOnCom1();
  radioReports({.split = '1'});
  pressScan(scan::kF2);
  type("2");
  // This report comes after the choice and still says split, so it must not take the marker away.
  radioReports({.split = '1'});
  EXPECT_EQ(markerColumnShows(screen(), 5), "ok");
}

// With a memory file loaded, row 13 carries the notes of the memory channel in use; every
// prompt clears the row before it is written.
struct OverNotesCase {
  const char* name;
  std::uint8_t openingKey;
  int promptCol;
  std::string prompt;
  const char* keys;
  std::string command;
};

void PrintTo(const OverNotesCase& c, std::ostream* out) {
  *out << c.name;
}

class PromptOverChannelNotes : public MemoryDatabaseTest,
                               public ::testing::WithParamInterface<OverNotesCase> {};

TEST_P(PromptOverChannelNotes, StandsOnAClearedRow) {
  const OverNotesCase& c = GetParam();
  // These 70 characters behind the 9 of "MCHL 05: " run from column 2 to column 80. The notes thus
  // reach the end of the row, and a prompt written without clearing it would leave some of them
  // showing.
  const std::string notes =
      "Evening net on 20 metres: net control calls station at the top of hour";
  files().put("long.str", fullMemoryFile({{5, "0, ,05,00014195000,2,0,0,01, ," + notes}}));
  openMenu();
  loadFromMenu("long");
  radioReports({.channel = "05", .function = '2', .split = '0'});
  ASSERT_EQ(textAndColours(screen(), 13, 2, "MCHL 05: " + notes, 15, 3), "ok");
  writes();

  pressScan(c.openingKey);
  const Screen s = screen();
  // One past the prompt's last column. The function prompt has 58 characters from column 1, so end
  // is 59 and the 22 columns from 59 to 80 must be blank.
  const int end = c.promptCol + static_cast<int>(c.prompt.size());
  // Only the channel prompt has a column to its left; for a prompt in column 1 this text is empty.
  EXPECT_EQ(
      textAndColours(s, 13, 1, std::string(static_cast<std::size_t>(c.promptCol - 1), ' '), 3, 3),
      "ok");
  EXPECT_EQ(textAndColours(s, 13, c.promptCol, c.prompt, 15, 3), "ok");
  EXPECT_EQ(textAndColours(s, 13, end, std::string(static_cast<std::size_t>(81 - end), ' '), 3, 3),
            "ok");
  type(c.keys);
  EXPECT_EQ(writes(), sent(c.command));
}

// The receive case takes its "mr0 05;" from the split '0' and channel "05" of the report sent in
// the test, so the two must be changed together.
INSTANTIATE_TEST_SUITE_P(
    Prompts, PromptOverChannelNotes,
    ::testing::Values(OverNotesCase{"Mode", scan::kF4, 1, kModePrompt, "3", "md3;"},
                      OverNotesCase{"Receive", scan::kF1, 1, kFunctionPrompt, "3", "mr0 05;fr2;"},
                      OverNotesCase{"Transmit", scan::kF2, 1, kFunctionPrompt, "2", "ft1;"},
                      OverNotesCase{"Channel", scan::kF3, 2, kChannelPrompt, "07", "mc 07;fr2;;"}),
    testing_support::CaseNameFromPrint());

}  // namespace
}  // namespace quorvan::testing
