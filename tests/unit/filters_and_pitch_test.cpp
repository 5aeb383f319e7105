// The filter menus (key F) and the CW pitch menu (key P): the prompts on row 13, the text the
// radio receives, and the three fields that show what the radio's FL and PT answers report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/memory_files.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using namespace std::string_literals;

const std::string kIf883Prompt = "8.83 I.F. : (1) NONE   (2) 2.7K   (3) 500 HZ   (4) 270 HZ  ?";
const std::string kIf455Prompt = "455 I.F. : (1) 12K   (2) 6K   (3) 2.7K   (4) 500 HZ  ?";
const std::string kPitchPrompt =
    "CW PITCH:  (1) 500 HZ   (2) 600 HZ   (3) 700 HZ   (4) 800 HZ   (5) 1000 HZ ?";

// The command and the poll go out as one write, so the list has exactly one entry. A poll sent
// separately, or a second command, makes the comparison fail.
std::vector<std::string> sent(const std::string& command) {
  return {command + "FL;PT;FS;IF;"};
}

// A prompt at (13,2) with the rest of row 13 plain cyan.
std::string promptLineShows(const Screen& s, const std::string& prompt) {
  // The prompt starts in column 2. The 8.83 prompt has 60 characters, so end is 62 and 81 - 62 =
  // 19 blanks reach to column 80.
  const int end = 2 + static_cast<int>(prompt.size());
  for (const std::string& r :
       {textAndColours(s, 13, 1, " ", 3, 3), textAndColours(s, 13, 2, prompt, 15, 3),
        textAndColours(s, 13, end, std::string(81 - end, ' '), 3, 3)}) {
    // Returns the first mismatch as it was reported, so the failing test says which cells differ
    // and not merely that some do.
    if (r != "ok") return r;
  }
  return "ok";
}

using FiltersAndPitch = ProgramTest;

struct FilterMenuCase {
  // Three keys in one string: "F24" opens the menu, takes 2.7K for 8.83 MHz and 500 HZ for 455
  // kHz, and must give "FL007009".
  const char* keys;  // the menu key, the 8.83 MHz choice, the 455 kHz choice
  const char* command;
};

void PrintTo(const FilterMenuCase& c, std::ostream* out) {
  *out << c.keys;
}

class FilterMenus : public ProgramTest, public ::testing::WithParamInterface<FilterMenuCase> {};

// Nothing may be sent between the two choices, because one FL command carries both filters. The
// lower-case "fl;" behind it asks the radio to report what it has set.
TEST_P(FilterMenus, AskForBothFiltersThenSetAndReadThemBack) {
  const std::string keys = GetParam().keys;
  startOnCom1();
  radioReports({});
  writes();
  type(keys.substr(0, 1));
  EXPECT_EQ(promptLineShows(screen(), kIf883Prompt), "ok");
  type(keys.substr(1, 1));
  // The shorter 455 kHz prompt stands on a cleared row.
  EXPECT_EQ(promptLineShows(screen(), kIf455Prompt), "ok");
  EXPECT_TRUE(writes().empty());
  type(keys.substr(2, 1));
  EXPECT_EQ(writes(), sent(GetParam().command));
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
}

// The same digit stands for different codes in the two menus: 1 to 4 give 002, 007, 009 and 010
// for 8.83 MHz, but 002, 005, 007 and 009 for 455 kHz. The rows use each choice of both menus at
// least once, so swapped tables would show.
INSTANTIATE_TEST_SUITE_P(
    Choices, FilterMenus,
    ::testing::Values(FilterMenuCase{"F24", "FL007009;fl;"}, FilterMenuCase{"F11", "FL002002;fl;"},
                      FilterMenuCase{"f22", "FL007005;fl;"}, FilterMenuCase{"F33", "FL009007;fl;"},
                      FilterMenuCase{"f44", "FL010009;fl;"}, FilterMenuCase{"F41", "FL010002;fl;"}),
    testing_support::CaseNameFromPrint());

struct PitchMenuCase {
  char key;
  const char* command;
};

void PrintTo(const PitchMenuCase& c, std::ostream* out) {
  *out << 'P' << c.key;
}

class PitchMenu : public ProgramTest, public ::testing::WithParamInterface<PitchMenuCase> {};

// One choice is enough here, so the command leaves on the first digit and the prompt goes with it.
TEST_P(PitchMenu, SetsThePitchAndReadsItBack) {
  startOnCom1();
  radioReports({});
  writes();
  type("P");
  EXPECT_EQ(promptLineShows(screen(), kPitchPrompt), "ok");
  EXPECT_TRUE(writes().empty());
  type(std::string(1, GetParam().key));
  EXPECT_EQ(writes(), sent(GetParam().command));
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
}

// The codes count steps of 50 Hz up from 400: choice 1 sends 02 for 400 + 2 x 50 = 500 Hz, and
// choice 5 sends 12 for 1000 Hz.
INSTANTIATE_TEST_SUITE_P(Choices, PitchMenu,
                         ::testing::Values(PitchMenuCase{'1', "pt02;pt;"},
                                           PitchMenuCase{'2', "pt04;pt;"},
                                           PitchMenuCase{'3', "pt06;pt;"},
                                           PitchMenuCase{'4', "pt08;pt;"},
                                           PitchMenuCase{'5', "pt12;pt;"}),
                         testing_support::CaseNameFromPrint());

TEST_F(FiltersAndPitch, KeysOutsideEachMenuAreDroppedAndThePromptStays) {
  // ESC is among them: neither filter prompt can be left without a choice. "5" is here because
  // both offer four choices, although the pitch menu takes it.
  const std::vector<KeyCode> notOffered = {
      KeyCode::plain('5'),     KeyCode::plain('0'),          KeyCode::plain('x'),
      KeyCode::plain(kEscape), KeyCode::extended(scan::kF1), KeyCode::extended(scan::kDown)};
  startOnCom1();
  radioReports({});
  writes();
  const auto pressAllRefused = [&](const std::string& prompt) {
    for (const KeyCode& key : notOffered) {
      // Pressed one at a time with a settle after each, so a key that slips through is caught by
      // the check that follows it.
      radio.press(key);
      radio.settle();
      EXPECT_TRUE(writes().empty());
      EXPECT_EQ(promptLineShows(screen(), prompt), "ok");
    }
  };
  type("F");
  pressAllRefused(kIf883Prompt);
  type("3");
  pressAllRefused(kIf455Prompt);
  type("4");
  // 3 for 8.83 MHz and 4 for 455 kHz both mean 500 HZ, which is why the two halves are equal. The
  // refused keys have left no trace in the command.
  EXPECT_EQ(writes(), sent("FL009009;fl;"));

  type("p");
  // "5" is a choice here; "6" is not.
  for (const KeyCode& key : {KeyCode::plain('6'), KeyCode::plain('0'), KeyCode::plain(kEnter),
                             KeyCode::extended(scan::kF5)}) {
    radio.press(key);
    radio.settle();
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(promptLineShows(screen(), kPitchPrompt), "ok");
  }
  type("2");
  EXPECT_EQ(writes(), sent("pt04;pt;"));
}

TEST_F(FiltersAndPitch, ChoicesTypedAheadOfTheMenusAreTaken) {
  startOnCom1();
  radioReports({});
  writes();
  // The "x" falls to the second prompt and is dropped there, while the "4" behind it is still
  // taken. Typed-ahead keys are thus judged one by one, not thrown away together.
  type("F2x4");
  EXPECT_EQ(writes(), sent("FL007009;fl;"));
  type("P5");
  EXPECT_EQ(writes(), sent("pt12;pt;"));
}

struct FilterFieldCase {
  const char* answer;
  const char* if883;  // (4,25)-(4,29), over " 2.7K" shown before
  const char* if455;  // (4,31)-(4,35), over " 500 " shown before
};

void PrintTo(const FilterFieldCase& c, std::ostream* out) {
  *out << c.answer;
}

class FilterFields : public ProgramTest, public ::testing::WithParamInterface<FilterFieldCase> {};

// The first answer fills both fields, so the second has to write over old text. A field that is
// shorter or blank passes only if it also wipes the cells it does not need.
TEST_P(FilterFields, ShowTheReportedFiltersBlackOnWhite) {
  startOnCom1();
  radioReports({});
  send("FL007009;");
  send(std::string(GetParam().answer) + ";");
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 4, 25, GetParam().if883, 0, 15), "ok");
  EXPECT_EQ(textAndColours(s, 4, 31, GetParam().if455, 0, 15), "ok");
  // The gap between the fields and the cells after them stay black.
  EXPECT_EQ(textAndColours(s, 4, 30, " ", 0, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 36, " ", 0, 0), "ok");
}

// A known code gives five cells of text, an unknown one just its three digits. FL003010 writes
// "003" over " 2.7K" and leaves "0037K", and "010" over " 500 " leaves "0100 ". What is known
// depends on the column: 010 is 270 on the left and unknown on the right, 003 the other way round.
INSTANTIATE_TEST_SUITE_P(
    Answers, FilterFields,
    ::testing::Values(FilterFieldCase{"FL007009", " 2.7K", " 500 "},
                      FilterFieldCase{"FL002002", "     ", " 12k "},
                      FilterFieldCase{"FL010003", " 270 ", "  6K "},
                      FilterFieldCase{"FL005005", " 6K  ", " 6K  "},
                      FilterFieldCase{"FL009007", " 500 ", " 2.7K"},
                      FilterFieldCase{"FL000000", "     ", "     "},
                      // Codes a column does not know are shown as they are, over three cells.
                      FilterFieldCase{"FL003010", "0037K", "0100 "},
                      FilterFieldCase{"FL123456", "1237K", "4560 "}),
    testing_support::CaseNameFromPrint());

struct PitchFieldCase {
  const char* answer;
  const char* shown;  // (8,20)-(8,27), over "CWP-1000" shown before
};

void PrintTo(const PitchFieldCase& c, std::ostream* out) {
  *out << c.answer;
}

class PitchField : public ProgramTest, public ::testing::WithParamInterface<PitchFieldCase> {};

// PT12 is sent first because "CWP-1000" fills all eight cells. "CWP-700 " then needs its trailing
// blank to wipe the last zero.
TEST_P(PitchField, ShowsThePitchInHertz) {
  startOnCom1();
  radioReports({});
  send("PT12;");
  send(std::string(GetParam().answer) + ";");
  EXPECT_EQ(textAndColours(screen(), 8, 20, GetParam().shown, 13, 0), "ok");
}

// A code from 00 to 12 is shown as 400 + 50 x code, so 09 gives 850. Past 12 the two digits stand
// in place of the hertz, padded to the same eight cells.
INSTANTIATE_TEST_SUITE_P(
    Answers, PitchField,
    ::testing::Values(PitchFieldCase{"PT00", "CWP-400 "}, PitchFieldCase{"PT01", "CWP-450 "},
                      PitchFieldCase{"PT05", "CWP-650 "}, PitchFieldCase{"PT06", "CWP-700 "},
                      PitchFieldCase{"PT09", "CWP-850 "}, PitchFieldCase{"PT11", "CWP-950 "},
                      PitchFieldCase{"PT12", "CWP-1000"},
                      // Codes past the table are shown as they are.
                      PitchFieldCase{"PT13", "CWP-13  "}, PitchFieldCase{"PT99", "CWP-99  "}),
    testing_support::CaseNameFromPrint());

TEST_F(FiltersAndPitch, FieldsStayUntouchedUntilTheirFirstAnswer) {
  startOnCom1();
  radioReports({});
  send("FS0;SM0010;");
  Screen s = screen();
  // Eleven cells from column 25 cover both filter fields and the gap between them. Answers of
  // other kinds must not paint them.
  EXPECT_EQ(textAndColours(s, 4, 25, std::string(11, ' '), 0, 0), "ok");
  EXPECT_EQ(textAndColours(s, 8, 20, std::string(8, ' '), 0, 0), "ok");

  send("FL002005;");
  s = screen();
  // Code 002 has no text in this column, but its white ground tells a reported filter from a field
  // that is still waiting in black.
  EXPECT_EQ(textAndColours(s, 4, 25, "     ", 0, 15), "ok");
  EXPECT_EQ(textAndColours(s, 4, 31, " 6K  ", 0, 15), "ok");
  EXPECT_EQ(textAndColours(s, 8, 20, std::string(8, ' '), 0, 0), "ok");
}

TEST_F(FiltersAndPitch, TheFieldsFollowTheRadiosAnswersToTheMenusCommands) {
  startOnCom1();
  radioReports({});
  writes();
  type("P5");
  EXPECT_EQ(writes(), sent("pt12;pt;"));
  // One read holds the replies in the order of the requests: the menu's "pt;" first, then FL, PT,
  // FS and IF from the poll behind it. The same PT answer arriving twice must do no harm.
  send("PT12;FL010007;PT12;FS0;" + ifAnswer({}) + ";");
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 8, 20, "CWP-1000", 13, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 25, " 270 ", 0, 15), "ok");
  EXPECT_EQ(textAndColours(s, 4, 31, " 2.7K", 0, 15), "ok");
  // The captions above the fields come with the meter scale.
  EXPECT_EQ(textAndColours(s, 3, 24, "  8.83   455", 15, 0), "ok");
}

// With a memory file loaded, row 13 carries the notes of the memory channel in use. The filter
// menu writes its first prompt over them; the pitch menu clears the row first.
class MenusOverChannelNotes : public MemoryDatabaseTest {
 protected:
  // The notes appear when the radio reports function '2' on a channel whose line in the loaded
  // file has some, so the file has to be loaded before the report. Sent commands are dropped at
  // the end, so the tests see just those of their menus.
  void showLongNotes() {
    files().put("long.str", fullMemoryFile({{5, "0, ,05,00014195000,2,0,0,01, ,"s + kLongNotes}}));
    openMenu();
    loadFromMenu("long");
    radioReports({.channel = "05", .function = '2'});
    ASSERT_EQ(textAndColours(screen(), 13, 2, kNotesLine, 15, 3), "ok");
    writes();
  }

  static constexpr const char* kLongNotes =
      "Evening net on 20 metres: net control calls station at the top of hour";
  // "MCHL 05: " has 9 characters and the notes 70, which makes 79 and fills the row to its last
  // column. Any cell that a prompt leaves alone therefore still shows text.
  const std::string kNotesLine = "MCHL 05: "s + kLongNotes;  // columns 2 to 80
};

TEST_F(MenusOverChannelNotes, TheFilterPromptIsWrittenOverTheNotes) {
  showLongNotes();
  type("F");
  const Screen s = screen();
  const int end = 2 + static_cast<int>(kIf883Prompt.size());
  EXPECT_EQ(textAndColours(s, 13, 2, kIf883Prompt, 15, 3), "ok");
  // The prompt's 60 characters cover columns 2 to 61, so the notes go on from their index 60 in
  // column 62.
  EXPECT_EQ(textAndColours(s, 13, end, kNotesLine.substr(kIf883Prompt.size()), 15, 3), "ok")
      << "the end of the notes stays beside the prompt";
  type("2");
  EXPECT_EQ(promptLineShows(screen(), kIf455Prompt), "ok");
  type("4");
  EXPECT_EQ(writes(), sent("FL007009;fl;"));
}

// Checks the whole row, so notes left behind the prompt would fail here, where the filter menu's
// first prompt keeps them.
TEST_F(MenusOverChannelNotes, ThePitchPromptStandsOnAClearedRow) {
  showLongNotes();
  type("P");
  EXPECT_EQ(promptLineShows(screen(), kPitchPrompt), "ok");
  type("3");
  EXPECT_EQ(writes(), sent("pt06;pt;"));
}

}  // namespace
}  // namespace quorvan::testing
