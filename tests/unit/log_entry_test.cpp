// Alt-E: callsign, report and notes typed on the PromptLine, stamped with the radio's last
// frequency and mode and the date and time. The stored contact is read back from the session
// log listing (Alt-V), where its data row stands on row 4 and its notes on row 5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

// The blank at the end belongs to the prompt: expectPrompt counts it, and the echo starts right
// after it, here at column 19.
const std::string kCallsignPrompt = " ENTER CALLSIGN : ";
const std::string kReportPrompt = " Signal Report (RST): ";
const std::string kNotesPrompt = " NOTES (60 chars max): ";

// Contacts are checked only through what the program shows, the prompts on row 13 and the session
// log, so these tests do not depend on how entries are stored.
class LogEntryTest : public ProgramTest {
 protected:
  // Works only with a callsign and report that are accepted. After a refusal the same prompt
  // stands again, and the next text would answer the wrong question.
  void enterContact(const std::string& call, const std::string& report, const std::string& notes) {
    pressScan(scan::kAltE);
    type(call + "\r");
    type(report + "\r");
    type(notes + "\r");
  }
  // The row-4 items of the first contact in the session log, then back to the MainDisplay.
  struct Listed {
    std::string date, time, frequency, mode, report, callsign, notesRow;
  };
  Listed firstListed() { return listed(0); }
  // Each contact takes two rows, so index 1 is read from rows 6 and 7. Only the screen that Alt-V
  // brings up is read, so the index must be of a contact on it. The blank typed at the end leaves
  // the listing; without it the next key of the test would go there.
  Listed listed(int index) {
    pressScan(scan::kAltV);
    const int r = 4 + 2 * index;
    Listed l{row(r, 10, 10), row(r, 24, 8),  row(r, 37, 10), row(r, 51, 3),
             row(r, 60, 10), row(r, 70, 11), row(r + 1)};
    type(" ");
    return l;
  }
  // Text written from col, without the blanks after it.
  static std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // A text of blanks alone comes out empty, so after trimming a callsign of one blank compares
    // equal to "".
    return text;
  }
  // Checks the whole of row 13, not just the text. With " ENTER CALLSIGN : " and "W1AW" the first
  // column after is 18 + 4 + 1 = 23, and the 58 columns from there to 80 must be blank in 3 on 3,
  // so remains of a longer prompt or line are caught.
  void expectPrompt(const std::string& prompt, const std::string& echo = "") {
    const Screen s = screen();
    EXPECT_EQ(textAndColours(s, 13, 1, prompt + echo, 15, 3), "ok");
    const int after = static_cast<int>(prompt.size() + echo.size()) + 1;
    EXPECT_EQ(coloursOfRun(s, 13, after, 81 - after, 3, 3), "ok");
    EXPECT_EQ(s.rowText(13, after), std::string(81 - after, ' '));
  }
};

TEST_F(LogEntryTest, AsksForCallsignReportAndNotesWithTwoBeepsEach) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  writes();
  // Beeps are counted from here, since the count runs on from whatever came before.
  const int beeps = radio.beeps();
  pressScan(scan::kAltE);
  expectPrompt(kCallsignPrompt);
  EXPECT_EQ(radio.beeps(), beeps + 2);
  type("W1AW");
  expectPrompt(kCallsignPrompt, "W1AW");
  type("\r");
  expectPrompt(kReportPrompt);
  EXPECT_EQ(radio.beeps(), beeps + 4);
  type("599\r");
  expectPrompt(kNotesPrompt);
  EXPECT_EQ(radio.beeps(), beeps + 6);
  EXPECT_TRUE(writes().empty()) << "the dialogue writes nothing to the radio";
  type("QTH home\r");
  // After the notes the prompt row is wiped to 3 on 3, and only then does the key loop poll the
  // radio, once for the whole dialogue.
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
  EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
}

// All but the last of each list must be refused, so both lists need at least one element, and the
// last one must be acceptable.
struct AnswerCase {
  const char* name;
  std::vector<std::string> callsigns;  // typed in turn; only the last is acceptable
  std::vector<std::string> reports;    // likewise
  std::string notes;
  std::string storedCallsign;  // as listed: the first 11 characters
  std::string storedReport;
  std::string storedNotes;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.name;
}

class LogEntryAnswers : public LogEntryTest, public ::testing::WithParamInterface<AnswerCase> {};

// Each answer is followed by a look at which prompt stands: the same one after a refusal, the next
// one after acceptance.
TEST_P(LogEntryAnswers, RefuseWithThreeBeepsAndStoreWhatIsAccepted) {
  const AnswerCase& c = GetParam();
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  pressScan(scan::kAltE);
  for (std::size_t i = 0; i < c.callsigns.size(); ++i) {
    const int beeps = radio.beeps();
    type(c.callsigns[i] + "\r");
    const bool refused = i + 1 < c.callsigns.size();
    expectPrompt(refused ? kCallsignPrompt : kReportPrompt);
    // A refusal costs three beeps and the prompt shown again two more, hence 5; an accepted answer
    // brings only the two of the next prompt.
    EXPECT_EQ(radio.beeps(), beeps + (refused ? 5 : 2)) << "callsign " << i;
  }
  for (std::size_t i = 0; i < c.reports.size(); ++i) {
    const int beeps = radio.beeps();
    type(c.reports[i] + "\r");
    const bool refused = i + 1 < c.reports.size();
    expectPrompt(refused ? kReportPrompt : kNotesPrompt);
    EXPECT_EQ(radio.beeps(), beeps + (refused ? 5 : 2)) << "report " << i;
  }
  const int beeps = radio.beeps();
  type(c.notes + "\r");
  // No prompt follows the notes, so not even the two prompt beeps are heard.
  EXPECT_EQ(radio.beeps(), beeps) << "notes are never refused";

  const Listed l = firstListed();
  EXPECT_EQ(trimmed(l.callsign), c.storedCallsign);
  EXPECT_EQ(trimmed(l.report), c.storedReport);
  EXPECT_EQ(trimmed(l.notesRow), trimmed("NOTES: " + c.storedNotes));
}

// Semicolons stand where commas might be expected, since commas in notes turn into blanks and
// would blur the check of the cut at 60.
const std::string k75 =
    "QTH Springfield; antenna dipole at 10 m; rig running 100 W; wx cloudy 12 C.";

// The cut to ten comes before the look for commas: "5999999999,9" loses its comma and is accepted,
// while "5,9" is refused. In the notes each comma becomes one blank, so "home, rig" is stored with
// two.
INSTANTIATE_TEST_SUITE_P(
    Answers, LogEntryAnswers,
    ::testing::Values(
        AnswerCase{"Plain", {"W1AW"}, {"599"}, "QTH home", "W1AW", "599", "QTH home"},
        AnswerCase{"EmptyThenCommaThenValidCallsign",
                   {"", "W1,AW", "DL1ABC"},
                   {"579"},
                   "",
                   "DL1ABC",
                   "579",
                   ""},
        AnswerCase{"EmptyThenCommaReport", {"G3XYZ"}, {"", "5,9", "59"}, "", "G3XYZ", "59", ""},
        AnswerCase{"ReportCutToTen", {"K1ABC"}, {"599 TNX QSO"}, "", "K1ABC", "599 TNX QS", ""},
        // The comma stands after the tenth character and goes with the cut.
        AnswerCase{"CommaAfterTheTenthIsCutOff",
                   {"K1ABC"},
                   {"5999999999,9"},
                   "",
                   "K1ABC",
                   "5999999999",
                   ""},
        AnswerCase{"CommasInNotesBecomeBlanks",
                   {"VK2DEF"},
                   {"57"},
                   "QTH home, rig ok",
                   "VK2DEF",
                   "57",
                   "QTH home  rig ok"},
        AnswerCase{"NotesCutToSixty", {"JA1GHI"}, {"55"}, k75, "JA1GHI", "55", k75.substr(0, 60)},
        AnswerCase{"BlanksCountAsACallsign", {" "}, {"599"}, "", "", "599", ""}),
    testing_support::CaseNameFromPrint());

// The notes hold 60 characters, three more than fit after their prompt: the row scrolls so that
// all of them show, the prompt's first characters moving out at column 1.
TEST_F(LogEntryTest, TheNotesRowScrollsSoThatAllSixtyCharactersShow) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  pressScan(scan::kAltE);
  type("W1AW\r");
  type("599\r");
  const int beeps = radio.beeps();
  const std::string sixty = k75.substr(0, 60);
  type(sixty.substr(0, 57));
  expectPrompt(kNotesPrompt, sixty.substr(0, 57));
  type(sixty.substr(57));
  EXPECT_EQ(textAndColours(screen(), 13, 1, kNotesPrompt.substr(3) + sixty, 15, 3), "ok");
  type(k75.substr(60));
  EXPECT_EQ(row(13), kNotesPrompt.substr(3) + sixty) << "the line takes no more";
  EXPECT_EQ(radio.beeps(), beeps);
  type("\b\b\b");
  expectPrompt(kNotesPrompt, sixty.substr(0, 57));
  type(sixty.substr(57) + "\r");
  EXPECT_EQ(firstListed().notesRow.substr(0, 67), "NOTES: " + sixty);
}

// The logbook file is in code page 437: a character outside it is refused with a beep, in every
// answer of the dialogue, and the rest of the line is kept.
TEST_F(LogEntryTest, ACharacterTheLogbookCannotHoldIsRefusedWithABeep) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  const KeyCode outside = KeyCode::characterOutsideCodePage();
  pressScan(scan::kAltE);
  type("SP9");
  int beeps = radio.beeps();
  press(outside);
  EXPECT_EQ(radio.beeps(), beeps + 1);
  expectPrompt(kCallsignPrompt, "SP9");
  type("XYZ\r");
  type("59");
  press(outside);
  type("9\r");
  type("price 5");
  beeps = radio.beeps();
  press(outside);
  EXPECT_EQ(radio.beeps(), beeps + 1);
  expectPrompt(kNotesPrompt, "price 5");
  type("0\r");
  pressScan(scan::kAltA);
  const std::string line = radio.files().text("logbook.lgb").value_or("");
  EXPECT_EQ(line.substr(0, 7), "SP9XYZ,");
  EXPECT_NE(line.find(",599,price 50\r\n"), std::string::npos) << line;
}

// The frequency is given with its leading blanks, as all ten columns are compared; only the mode
// is trimmed.
struct CaptureCase {
  const char* name;
  IfFields radio;
  std::string frequency;
  std::string mode;
};

void PrintTo(const CaptureCase& c, std::ostream* out) {
  *out << c.name;
}

class LogEntryCapture : public LogEntryTest, public ::testing::WithParamInterface<CaptureCase> {};

// Frequencies are listed to 10 Hz: 7050000 gives "  7.050.00". Below 1 MHz the place of the
// megahertz stays blank, so 500000 gives "   .500.00".
TEST_P(LogEntryCapture, StampsTheRadiosFrequencyAndModeAndTheClock) {
  startOnCom1();
  radioReports(GetParam().radio);
  enterContact("W1AW", "599", "");
  const Listed l = firstListed();
  EXPECT_EQ(l.frequency, GetParam().frequency);
  EXPECT_EQ(trimmed(l.mode), GetParam().mode);
  EXPECT_EQ(l.date, "03-15-2025");
  EXPECT_EQ(l.time, "14:05:09");
}

INSTANTIATE_TEST_SUITE_P(
    Radio, LogEntryCapture,
    ::testing::Values(CaptureCase{"Lsb", {.hz = 7050000, .mode = '1'}, "  7.050.00", "LSB"},
                      CaptureCase{"Usb", {.hz = 14195000, .mode = '2'}, " 14.195.00", "USB"},
                      CaptureCase{"Cw", {.hz = 3560000, .mode = '3'}, "  3.560.00", "CW"},
                      CaptureCase{"Fm", {.hz = 29600000, .mode = '4'}, " 29.600.00", "FM"},
                      CaptureCase{"Am", {.hz = 500000, .mode = '5'}, "   .500.00", "AM"},
                      CaptureCase{"Fsk", {.hz = 14080000, .mode = '6'}, " 14.080.00", "FSK"},
                      // A digit the entry has no name for: nothing before it to keep.
                      CaptureCase{
                          "UnnamedDigitFirst", {.hz = 7050000, .mode = '9'}, "  7.050.00", ""}),
    testing_support::CaseNameFromPrint());

// The second entry is made under digit '7', which has no name, and still lists CW from the first.
// Compare UnnamedDigitFirst above, where there is no earlier mode and the field stays empty.
TEST_F(LogEntryTest, AnUnnamedModeDigitKeepsTheModeOfTheEntryBefore) {
  startOnCom1();
  radioReports({.hz = 3560000, .mode = '3'});
  enterContact("W1AW", "599", "");
  radioReports({.hz = 3560000, .mode = '7'});
  enterContact("K1ABC", "579", "");
  EXPECT_EQ(trimmed(listed(1).mode), "CW");
}

TEST_F(LogEntryTest, BeforeAnyAnswerFrequencyAndModeAreEmpty) {
  startOnCom1();
  enterContact("W1AW", "599", "early");
  const Listed l = firstListed();
  EXPECT_EQ(l.frequency, std::string(10, ' '));
  EXPECT_EQ(l.mode, "   ");
  EXPECT_EQ(trimmed(l.callsign), "W1AW");
  EXPECT_EQ(l.date, "03-15-2025");
}

// An answer before the first IF report is abandoned, but the panel's frequency is then that of no
// frequency, the number 0 in the program's text form; the mode is still none.
TEST_F(LogEntryTest, AfterAnAnswerBeforeAnyIfReportTheFrequencyIsZero) {
  startOnCom1();
  send("FS0;");
  ASSERT_EQ(writes(), (std::vector<std::string>{"if;", kPoll}));
  enterContact("W1AW", "599", "early");
  const Listed l = firstListed();
  EXPECT_EQ(l.frequency, " 0" + std::string(8, ' '));
  EXPECT_EQ(l.mode, "   ");
}

// The display shows 7.050.00 when Alt-E is pressed, yet the contact is stored with 14.195.00. The
// stamp is therefore not taken when the dialogue opens, but after the answers handled between its
// steps.
TEST_F(LogEntryTest, AnAnswerArrivingWhileALineIsTypedWaitsUntilTheLineIsDone) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  pressScan(scan::kAltE);
  type("W1A");
  send(ifAnswer({.hz = 14195000, .mode = '2'}) + ";");
  EXPECT_GT(radio.unreadRadioCharacters(), 0u) << "left in the port";
  EXPECT_EQ(row(4, 48, 10), "  7.050.00");
  expectPrompt(kCallsignPrompt, "W1A");
  type("W\r");
  // Handled between the dialogue's steps: the display follows, the next prompt stands.
  EXPECT_EQ(radio.unreadRadioCharacters(), 0u);
  EXPECT_EQ(row(4, 48, 10), " 14.195.00");
  expectPrompt(kReportPrompt);
  type("599\r");
  type("\r");
  const Listed l = firstListed();
  EXPECT_EQ(l.frequency, " 14.195.00");
  EXPECT_EQ(trimmed(l.mode), "USB");
  EXPECT_EQ(trimmed(l.callsign), "W1AW");
}

TEST_F(LogEntryTest, WithEverySlotInUseAnEntryIsRefusedBeforeAnythingIsAsked) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1'});
  // C0 to C200 fill the 201 slots.
  for (int i = 0; i < 201; ++i) enterContact("C" + std::to_string(i), "599", "");
  writes();
  const int beeps = radio.beeps();
  pressScan(scan::kAltE);
  // Three beeps and no prompt: the two beeps of a prompt would make it five.
  EXPECT_EQ(radio.beeps(), beeps + 3);
  EXPECT_EQ(textAndColours(screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
  EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
  // The keys that would have answered go to the main loop: "M" is the S-meter key.
  type("M");
  EXPECT_EQ(writes(), (std::vector<std::string>{"sm;" + kPoll}));
}

}  // namespace
}  // namespace quorvan::testing
