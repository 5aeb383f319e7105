// The display follows the radio: each completed answer repaints the radio fields from the
// latest IF report.
#include <gtest/gtest.h>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "link/process_answer.hpp"
#include "link/receive_handler.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using Display = ProgramTest;

// Row 4 is built from adjoining pieces: "VFO " fills columns 39 to 42, "A  - " 43 to 47, the
// frequency 48 to 57, and the mode starts at 72. The marker stands apart at column 37. Each piece
// has its own colour, so each is checked by itself.
TEST_F(Display, AVfoAFrequencyOfSevenMegahertzIsShownOnRowFourWithItsMarkerAndMode) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '1', .function = '0'});
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 4, 39, "VFO ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 43, "A  - ", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 48, "  7.050.00", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 72, "LSB  ", 14, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 37, "\x10", 11, 0), "ok");
  // Rows 5 and 6 have marker cells in the same two columns. They must be blank, or two rows would
  // look current at once.
  EXPECT_EQ(s.rowText(5, 37, 2), "  ");
  EXPECT_EQ(s.rowText(6, 37, 2), "  ");
  EXPECT_EQ(textAndColours(s, 8, 5, "RCVE", 10, 0), "ok");
}

// The expected text is ten cells wide from (4,48), so its leading spaces count. A shorter string
// would not equal what the test reads back.
struct FrequencyCase {
  long long hz;
  const char* shown;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of FrequencyCase. The print holds nothing but the frequency, so two cases with the same hz could
// not be told apart in the output.
void PrintTo(const FrequencyCase& c, std::ostream* out) {
  *out << "Hz" << c.hz;
}

class FrequencyText : public ProgramTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(FrequencyText, ShowsMegahertzKilohertzAndTensOfHertz) {
  startOnCom1();
  // Everything except hz is left at the report's defaults. The check reads row 4, so the default
  // function digit has to be one that selects that row.
  radioReports({.hz = GetParam().hz});
  EXPECT_EQ(row(4, 48, 10), GetParam().shown);
}

// The megahertz take two cells padded with a space: 7050000 gives "  7.050.00". Below one
// megahertz those cells stay blank instead of showing a zero, so 500000 gives "   .500.00". The
// last digit is cut off: 14195007 ends in ".00".
INSTANTIATE_TEST_SUITE_P(Frequencies, FrequencyText,
                         ::testing::Values(FrequencyCase{14250000, " 14.250.00"},
                                           FrequencyCase{7050000, "  7.050.00"},
                                           FrequencyCase{3500000, "  3.500.00"},
                                           FrequencyCase{500000, "   .500.00"},
                                           FrequencyCase{29999990, " 29.999.99"},
                                           // The 1 Hz digit and the 100 MHz digit are not shown.
                                           FrequencyCase{14195007, " 14.195.00"}),
                         testing_support::CaseNameFromPrint());

// The function digit picks the row: '0' paints row 4 and '1' paints row 5. The second report must
// leave the text of row 4 standing, with the older frequency and mode, and blank just its marker
// cells.
TEST_F(Display, SwitchingFromVfoAToVfoBMovesTheMarkerAndKeepsRowFour) {
  startOnCom1();
  radioReports({.hz = 14195000, .mode = '2', .function = '0'});
  radioReports({.hz = 7050000, .mode = '3', .function = '1'});
  const Screen s = screen();
  // The 38 cells run from column 39 to 76: 19 for label and frequency, 14 blanks, then the
  // five-cell mode at column 72. Reading them in one go also catches stray text in the gap.
  EXPECT_EQ(s.rowText(4, 39, 38), "VFO A  -  14.195.00              USB  ");
  EXPECT_EQ(s.rowText(5, 39, 38), "VFO B  -   7.050.00              CW   ");
  EXPECT_EQ(textAndColours(s, 5, 72, "CW   ", 13, 0), "ok");
  EXPECT_EQ(s.rowText(4, 37, 2), "  ");
  EXPECT_EQ(textAndColours(s, 5, 37, "\x10", 11, 0), "ok");
}

// A frequency of zero on a memory channel stands for an empty channel. The tone flag is set here
// on purpose, and the tone area must still stay blank.
TEST_F(Display, AnEmptyMemoryChannelShowsThePlaceholderAndNoTone) {
  startOnCom1();
  radioReports({.hz = 0, .channel = "05", .mode = '2', .function = '2', .toneFlag = '1'});
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 6, 39, "M.CH ", 15, 0), "ok");
  // "M.CH " is one cell longer than "VFO ", and "05 -" is one cell shorter than "A  - ", so the
  // frequency starts at column 48 on this row too.
  EXPECT_EQ(textAndColours(s, 6, 44, "05 -", 11, 0), "ok");
  // The placeholder blanks columns 48 to 75; the mode then stands from column 72.
  EXPECT_EQ(s.rowText(6, 48, 24), "   .   .                ");
  EXPECT_EQ(coloursOfRun(s, 6, 48, 11, 7, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 72, "USB  ", 10, 0), "ok");
  // These 17 cells reach from column 61 to 77 and so take in both the TONE label at 61 and the
  // nine cells for the PL text at 69.
  EXPECT_EQ(s.rowText(8, 61, 17), std::string(17, ' '));
  EXPECT_EQ(textAndColours(s, 6, 37, "\x10", 11, 0), "ok");
}

// Channel, FM mode and tone flag are all given, because the label needs more than a tone number:
// ToneArea reports a tone number on a VFO and expects no label there.
TEST_F(Display, AMemoryChannelWithToneShowsToneAndPlFrequency) {
  startOnCom1();
  radioReports({.hz = 29620000,
                .channel = "10",
                .mode = '4',
                .function = '2',
                .toneFlag = '1',
                .toneNumber = "08"});
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 8, 61, " TONE ", 12, 0), "ok");
  EXPECT_EQ(textAndColours(s, 8, 69, "PL 88.5", 11, 0), "ok");
}

struct ToneCase {
  const char* name;
  char mode;
  const char* toneNumber;
  const char* shown;  // 9 cells from (8,69)
};

void PrintTo(const ToneCase& c, std::ostream* out) {
  *out << c.name;
}

class ToneArea : public ProgramTest, public ::testing::WithParamInterface<ToneCase> {};

// The function digit '0' keeps this on a VFO. There the PL text depends on the mode and on a tone
// number that can be looked up, while the label at column 61 stays blank in every case.
TEST_P(ToneArea, ShowsThePlFrequencyOnlyInFm) {
  startOnCom1();
  radioReports({.mode = GetParam().mode, .function = '0', .toneNumber = GetParam().toneNumber});
  EXPECT_EQ(row(8, 69, 9), GetParam().shown);
  EXPECT_EQ(row(8, 61, 6), "      ") << "no TONE label on a VFO";
}

// Each expected text is padded to nine cells, so a short value such as "PL 100" also wipes what a
// longer one left behind. Number 38 still has a frequency, whereas 39, 00 and the non-numeric x1
// give nine blanks and no error.
INSTANTIATE_TEST_SUITE_P(Tones, ToneArea,
                         ::testing::Values(ToneCase{"FmTone08", '4', "08", "PL 88.5  "},
                                           ToneCase{"FmTone12", '4', "12", "PL 100   "},
                                           ToneCase{"FmTone38", '4', "38", "PL 250.3 "},
                                           ToneCase{"UsbTone08", '2', "08", "         "},
                                           ToneCase{"FmToneOutOfTable", '4', "39", "         "},
                                           ToneCase{"FmToneZero", '4', "00", "         "},
                                           ToneCase{"FmToneGarbled", '4', "x1", "         "}),
                         testing_support::CaseNameFromPrint());

TEST_F(Display, AMemoryChannelWithoutToneBlanksTheToneArea) {
  startOnCom1();
  // This first report puts PL 88.5 on the screen. Without it the area would be blank from the
  // start, and the check below would pass without anything being erased.
  radioReports({.mode = '4', .function = '0', .toneNumber = "08"});
  radioReports({.channel = "03", .mode = '4', .function = '2', .toneFlag = '0'});
  EXPECT_EQ(row(8, 61, 17), std::string(17, ' '));
}

// The offset is a sign and four digits in hertz, shown in kilohertz with two decimals: "+0120"
// becomes "+0.12 KHZ" and "-1500" becomes "-1.50 KHZ". It is shown while either RIT or XIT is on.
TEST_F(Display, RitOnShowsItsLabelAndOffsetAndRitOffBlanksBoth) {
  startOnCom1();
  radioReports({.offset = "+0120", .rit = '1', .xit = '0'});
  Screen s = screen();
  EXPECT_EQ(textAndColours(s, 3, 62, "RIT", 12, 0), "ok");
  EXPECT_EQ(s.rowText(3, 67, 3), "   ");
  EXPECT_EQ(textAndColours(s, 5, 61, "+0.12 KHZ", 15, 0), "ok");

  radioReports({.offset = "-1500", .rit = '0', .xit = '1'});
  s = screen();
  EXPECT_EQ(s.rowText(3, 62, 3), "   ");
  EXPECT_EQ(textAndColours(s, 3, 67, "XIT", 12, 0), "ok");
  EXPECT_EQ(s.rowText(5, 61, 9), "-1.50 KHZ");

  // The offset is still -1500, so the blank cells come from both switches being off and not from a
  // zero offset. The eight cells from column 62 cover both labels, RIT at 62 and XIT at 67.
  radioReports({.offset = "-1500", .rit = '0', .xit = '0'});
  s = screen();
  EXPECT_EQ(s.rowText(3, 62, 8), "        ");
  EXPECT_EQ(s.rowText(5, 61, 9), "         ");
}

TEST_F(Display, SplitShowsItsLabelAndSplitOffRemovesTheTransmitMarker) {
  startOnCom1();
  // Split has to be shown first, so that the second report has five cells to blank.
  radioReports({.split = '1'});
  EXPECT_EQ(textAndColours(screen(), 3, 44, "SPLIT", 12, 0), "ok");
  radioReports({.split = '0'});
  EXPECT_EQ(row(3, 44, 5), "     ");
}

// XMIT takes the same four cells as RCVE. Both words have the same length, so one replaces the
// other with nothing left over.
TEST_F(Display, TransmittingShowsXmit) {
  startOnCom1();
  radioReports({.txRx = '1'});
  EXPECT_EQ(textAndColours(screen(), 8, 5, "XMIT", 12, 0), "ok");
}

// The row is fixed at 8 in the test. For an indicator that is off, the text is as many blanks as
// its label has letters, with foreground 0 on background 0.
struct IndicatorCase {
  const char* answer;
  int col;
  const char* text;
  int fg;
};

void PrintTo(const IndicatorCase& c, std::ostream* out) {
  *out << c.answer;
}

class ReportedIndicators : public ProgramTest,
                           public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(ReportedIndicators, FollowTheRadiosAnswer) {
  startOnCom1();
  // An IF report has to be known before other answers are shown. Without one, an answer leads to a
  // query for it, as AnAnswerBeforeTheFirstIfAnswerAsksForOne checks.
  radioReports({});
  send(std::string(GetParam().answer) + ";");
  EXPECT_EQ(textAndColours(screen(), 8, GetParam().col, GetParam().text, GetParam().fg, 0), "ok");
}

INSTANTIATE_TEST_SUITE_P(Answers, ReportedIndicators,
                         ::testing::Values(IndicatorCase{"MX1", 13, "AIP", 12},
                                           IndicatorCase{"MX0", 13, "   ", 0},
                                           IndicatorCase{"LK1", 44, "F.LOCK", 12},
                                           IndicatorCase{"LK0", 44, "      ", 0},
                                           IndicatorCase{"FS1", 31, "FINE STEP", 14},
                                           IndicatorCase{"FS0", 31, "         ", 0}),
                         testing_support::CaseNameFromPrint());

// The IF report does not carry these three indicators, so their cells must survive repaints caused
// by unrelated answers and by a new IF report. One send may hold several answers, each ended by
// its semicolon.
TEST_F(Display, OtherAnswersLeaveTheReportedIndicatorsAsTheyWere) {
  startOnCom1();
  radioReports({});
  send("MX1;LK1;FS1;");
  send("PT06;SM0005;");
  radioReports({});
  const Screen s = screen();
  EXPECT_EQ(s.rowText(8, 13, 3), "AIP");
  EXPECT_EQ(s.rowText(8, 44, 6), "F.LOCK");
  EXPECT_EQ(s.rowText(8, 31, 9), "FINE STEP");
}

TEST_F(Display, AnMrAnswersToneNumberCountsForThatAnswerOnly) {
  startOnCom1();
  radioReports(
      {.channel = "05", .mode = '4', .function = '2', .toneFlag = '1', .toneNumber = "08"});
  EXPECT_EQ(row(8, 69, 9), "PL 88.5  ");
  // The digits 12 near the end of this answer are its tone number, which gives PL 100 as in the
  // case FmTone12. The channel is 05, the same as in the IF report before it.
  send("MR0 050001419500040112 ;");
  EXPECT_EQ(row(8, 69, 9), "PL 100   ");
  // FS0 carries no tone, so the repaint falls back on the stored IF report with tone number 08.
  // Had the MR value been kept, PL 100 would still stand here.
  send("FS0;");
  EXPECT_EQ(row(8, 69, 9), "PL 88.5  ");
}

TEST_F(Display, AnAnswerBeforeTheFirstIfAnswerAsksForOne) {
  startOnCom1();
  send("PT06;");
  // The query for the missing report goes out before the regular poll, as a write of its own.
  // Reading the writes also empties the list, so the later check sees just what followed.
  EXPECT_EQ(writes(), (std::vector<std::string>{"if;", "FL;PT;FS;IF;"}));
  // Nothing of that answer is left over for the next one.
  radioReports({.hz = 7050000});
  EXPECT_EQ(row(4, 48, 10), "  7.050.00");
  EXPECT_EQ(writes(), (std::vector<std::string>{kRowQueriesOnVfoA})) << "and no further if;";
}

TEST_F(Display, AnswersQueuedBehindTheFailingOneAreStillTaken) {
  startOnCom1();
  // Both answers arrive in one piece. The first comes before any IF report and cannot be shown,
  // but that must not discard the IF answer waiting behind it.
  send("FL007009;" + ifAnswer({.hz = 3573000}) + ";");
  EXPECT_EQ(row(4, 48, 10), "  3.573.00");
}

// With paintsNoLine set, the text must not lead to any of the three frequency rows being painted.
// When it is false, the test makes no claim about what the garbled answer shows.
struct GarbledCase {
  const char* name;
  std::string ifText;
  bool paintsNoLine;
};

void PrintTo(const GarbledCase& c, std::ostream* out) {
  *out << c.name;
}

class GarbledIfAnswers : public ProgramTest, public ::testing::WithParamInterface<GarbledCase> {};

TEST_P(GarbledIfAnswers, NeverCrashAndTheProgramGoesOn) {
  startOnCom1();
  send(GetParam().ifText + ";");
  const Screen s = screen();
  if (GetParam().paintsNoLine) {
    // The 20 cells from column 37 to 56 cover the marker, the row label and nearly all of the
    // frequency.
    for (int r = 4; r <= 6; ++r) EXPECT_EQ(s.rowText(r, 37, 20), std::string(20, ' ')) << r;
  }
  // The program goes on: a proper answer is shown.
  radioReports({.hz = 7050000});
  EXPECT_EQ(row(4, 48, 10), "  7.050.00");
}

// A report is spoiled in its length, its function digit or its channel. In NotDigits, index 30,
// where the function digit stands, holds 'c', so no row can be chosen, just as with
// FunctionDigitX.
INSTANTIATE_TEST_SUITE_P(
    Answers, GarbledIfAnswers,
    ::testing::Values(GarbledCase{"HeadOnly", "IF", true}, GarbledCase{"Short", "IF0001419", false},
                      GarbledCase{"FunctionDigitX",
                                  [] {
                                    std::string t = ifAnswer({});
                                    t[30] = 'X';
                                    return t;
                                  }(),
                                  true},
                      GarbledCase{"Overlong", ifAnswer({}) + "0000000000", false},
                      GarbledCase{"NotDigits", "IFABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijk", true},
                      GarbledCase{"ChannelOutOfRange",
                                  [] {
                                    // Function '2' makes this a memory channel report, so the
                                    // channel digits at indexes 26 and 27 are really used. "Z9" is
                                    // no number and must not serve as a table index.
                                    std::string t = ifAnswer({.function = '2'});
                                    t[26] = 'Z';
                                    t[27] = '9';
                                    return t;
                                  }(),
                                  false}),
    testing_support::CaseNameFromPrint());

// The processing step on its own, without the main loop around it.
class ProcessAnswerTest : public ::testing::Test {
 protected:
  // The panel is drawn here because processing an answer paints just its own fields onto a display
  // that already stands. No handler is installed, so nothing runs until a test calls
  // processAnswer.
  ProcessAnswerTest() : ctx(platform) {
    ctx.screen().setColours(0, 0);
    ctx.screen().clear();
    drawMainDisplay(ctx.screen(), "10   HZ");
  }
  // The radio's IF report as the latest one known, not yet processed.
  void store(const IfFields& fields) { take(ifAnswer(fields)); }
  // An answer completes and is processed.
  void complete(std::string_view answer) {
    take(answer);
    processAnswer(ctx);
  }
  // The characters go straight into the reception state, one at a time and closed by the
  // semicolon, without a serial port. Taking an answer does not process it, which lets store and
  // complete differ.
  void take(std::string_view answer) {
    for (char c : answer) takeCharacter(ctx.state().reception, c);
    takeCharacter(ctx.state().reception, ';');
  }
  // Members are initialised in the order they are declared, so platform must stay above ctx, whose
  // constructor receives it.
  FakePlatform platform;
  Context ctx;
};

// The S-meter answer holds none of the checked values. They can come from nowhere but the stored
// report, which shows that any completed answer repaints the fields.
TEST_F(ProcessAnswerTest, AnSMeterAnswerRepaintsEveryFieldFromTheStoredIfAnswer) {
  store({.hz = 21300000, .offset = "+0050", .rit = '1', .mode = '5'});
  complete("SM0005");
  const Screen& s = ctx.screen();
  EXPECT_EQ(s.rowText(4, 39, 19), "VFO A  -  21.300.00");
  EXPECT_EQ(s.rowText(4, 72, 5), "AM   ");
  EXPECT_EQ(s.rowText(3, 62, 3), "RIT");
  EXPECT_EQ(s.rowText(5, 61, 9), "+0.05 KHZ");
  EXPECT_EQ(s.rowText(8, 5, 4), "RCVE");
  EXPECT_TRUE(ctx.state().reception.rxBuffer.empty());
  // The state counts in tens of hertz: 21300000 Hz is 2130000 units.
  EXPECT_EQ(frequencyUnitsInUse(ctx.state()), 2130000);
}

TEST_F(ProcessAnswerTest, TheNotesOfTheCurrentMemoryChannelStandOnThePromptLine) {
  // The reference matters: a copy would leave the table unchanged and the prompt line without
  // notes.
  auto& entry = ctx.state().memoryTable[5];
  entry.channel = "05";
  entry.notes = "Net frequency";
  store({.channel = "05", .function = '2', .toneFlag = '0'});
  complete("FS0");
  EXPECT_EQ(textAndColours(ctx.screen(), 13, 2, "MCHL 05: Net frequency", 15, 3), "ok");

  // On a VFO the line is left as it is; on a channel without notes it is cleared.
  store({.channel = "05", .function = '0'});
  complete("FS0");
  EXPECT_EQ(ctx.screen().rowText(13, 2, 7), "MCHL 05");
  store({.channel = "06", .function = '2'});
  complete("FS0");
  EXPECT_EQ(textAndColours(ctx.screen(), 13, 1, std::string(80, ' '), 3, 3), "ok");
}

// "MCHL 07: " takes nine cells from column 2, which leaves 70 up to column 80. Of the 90 letters,
// 20 must be dropped.
TEST_F(ProcessAnswerTest, NotesTooLongForThePromptLineStopAtColumnEighty) {
  auto& entry = ctx.state().memoryTable[7];
  entry.channel = "07";
  entry.notes = std::string(90, 'n');
  store({.channel = "07", .function = '2'});
  // Row 14 is copied beforehand, since text running past column 80 could spill into it.
  const std::string helpRow = ctx.screen().rowText(14);
  complete("FS0");
  EXPECT_EQ(ctx.screen().rowText(13, 2, 79), "MCHL 07: " + std::string(70, 'n'));
  EXPECT_EQ(ctx.screen().rowText(14), helpRow);
}

// Painting moves the cursor and changes the colours. The handler can run while a prompt is open on
// row 13, so it has to put both back, or the next typed character would land among the radio
// fields.
TEST_F(ProcessAnswerTest, TheHandlerLeavesTheCursorAndColoursAsItFoundThem) {
  ctx.installRadioDataHandler(onRadioData);
  platform.serial().open(1);
  ctx.screen().moveTo(13, 47);
  ctx.screen().setColours(15, 3);
  platform.radioSends(ifAnswer({}) + ";");
  ctx.serviceRadio();
  EXPECT_EQ(ctx.screen().cursor(), (Position{13, 47}));
  EXPECT_EQ(ctx.screen().colours(), (Colours{15, 3}));
  // This shows that the handler did paint. Without it, a handler that did nothing would pass the
  // two checks above.
  EXPECT_EQ(ctx.screen().rowText(4, 39, 5), "VFO A");
}

}  // namespace
}  // namespace quorvan::testing
