// Start-up as the user meets it: the IntroScreen and its port question, the ways into the
// PortErrorScreen and out of it, and the first texts the radio receives.
#include <gtest/gtest.h>

#include "base/key_code.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using StartUp = ProgramTest;

// The text is 76 characters long with its leading space, so from column 3 it fills row 12 up to
// column 78. The width 76 in showsPortError and in the row comparisons below depends on that
// length.
const std::string kPortErrorLine =
    " An I/O ERROR was detected in trying to initialize the Comport you selected.";
// At 74 characters this is two shorter than kPortErrorLine: from column 3 it ends at column 76 and
// leaves columns 77-80 blank.
const std::string kLinkLostLine =
    " An I/O ERROR was detected: the link to the Comport you selected was lost.";

bool showsPortError(const Screen& s) {
  return s.rowText(12, 3, 76) == kPortErrorLine;
}
// Reads to the end of the row: the 74 characters of the line and four blanks make the 78 cells of
// columns 3-80. Any remains of a longer text after the line make this false.
bool showsLinkLost(const Screen& s) {
  return s.rowText(12, 3, 78) == kLinkLostLine + "    ";
}
// Compares just the first piece of the question, 22 cells in one colour; the whole row is checked
// piece by piece in the IntroScreen test.
bool showsPortQuestion(const Screen& s) {
  return s.rowText(22, 3, 22) == " Which Comport is your";
}

TEST_F(StartUp, TheIntroScreenShowsItsTextsInTheirColours) {
  radio.start();
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 5, 27, " QUORVAN", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 7, 26, std::string(30, '\xC4'), 23, 0), "ok");
  EXPECT_EQ(textAndColours(
                s, 11, 3, " This program is intended for entertainment purposes only. The user of ",
                7, 0),
            "ok");
  EXPECT_EQ(
      textAndColours(s, 12, 3,
                     " this program assumes all risk for any consequential loss or damage.", 7, 0),
      "ok");
  EXPECT_EQ(textAndColours(s, 14, 3,
                           " The TS-450S can often take over one second to issue a reply to a "
                           "command",
                           11, 0),
            "ok");
  EXPECT_EQ(textAndColours(s, 17, 3, " Control Instruction Manual. Have fun and 73.", 11, 0), "ok");

  // The port question: one run of pieces in their colours.
  struct Piece {
    std::string text;
    int fg;
  };
  const Piece pieces[] = {{" Which Comport is your", 14},
                          {" IF-232C ", 31},
                          {"connected to ?  ", 14},
                          {"Comport (", 14},
                          {"1", 31},
                          {")  ", 14},
                          {" Comport (", 14},
                          {"2", 28},
                          {") ", 14}};
  // Each piece starts where the one before it ended, so a wrong length shifts all that follow.
  // From column 3 the 22 characters of the first piece lead to column 25, the 9 of the next to 34,
  // and the last piece ends at column 75.
  int col = 3;
  for (const Piece& p : pieces) {
    EXPECT_EQ(textAndColours(s, 22, col, p.text, p.fg, 0), "ok") << p.text;
    col += static_cast<int>(p.text.size());
  }
  // Nothing else on the screen.
  EXPECT_EQ(s.rowText(1), std::string(80, ' '));
  EXPECT_EQ(s.rowText(25), std::string(80, ' '));
}

TEST_F(StartUp, OnlyTheKeysOneToFourAnswerThePortQuestion) {
  radio.start();
  // Digits outside 1-4, a letter, Enter, a space and two scan-code keys must leave the question
  // standing. The checks after them show that no port was opened and nothing was sent, so none of
  // them was taken as an answer.
  type("5a\r0 ");
  pressScan(scan::kF1);
  pressScan(scan::kAltQ);
  EXPECT_TRUE(showsPortQuestion(screen()));
  EXPECT_FALSE(radio.ended());
  EXPECT_EQ(radio.openCount(1) + radio.openCount(2), 0);
  EXPECT_TRUE(radio.radioReceived().empty());

  type("2");
  EXPECT_EQ(radio.openCount(2), 2);  // once as a test, then as the radio link
  EXPECT_EQ(row(12, 28, 7), "QUORVAN");
}

struct LeavingKey {
  const char* name;
  char key;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LeavingKey. The names it prints should stay distinct and alphanumeric, since test names are
// made from them.
void PrintTo(const LeavingKey& c, std::ostream* out) {
  *out << c.name;
}

// ProgramTest is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class LeavingThePortQuestion : public ProgramTest,
                               public ::testing::WithParamInterface<LeavingKey> {};

// A new user who does not know the port yet can leave: the program ends without opening one.
TEST_P(LeavingThePortQuestion, EndsTheProgramWithAClearedGreyOnBlackScreen) {
  radio.start();
  radio.press(KeyCode::plain(GetParam().key));
  radio.settle();
  // Asserted rather than expected, because the exit status and the final screen mean something
  // only once the program has ended.
  ASSERT_TRUE(radio.ended());
  EXPECT_EQ(radio.exitStatus(), 0);
  EXPECT_EQ(radio.openCount(1) + radio.openCount(2), 0);
  EXPECT_TRUE(radio.radioReceived().empty());
  const Screen s = screen();
  for (int r = 1; r <= Screen::kRows; ++r) {
    ASSERT_EQ(coloursOfRun(s, r, 1, 80, 7, 0), "ok") << "row " << r;
    ASSERT_EQ(s.rowText(r), std::string(80, ' ')) << "row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, LeavingThePortQuestion,
                         ::testing::Values(LeavingKey{"q", 'q'}, LeavingKey{"Q", 'Q'},
                                           LeavingKey{"Esc", '\x1b'}, LeavingKey{"CtrlC", '\x03'}),
                         testing_support::CaseNameFromPrint());

// Here a port has already been in use in the same run, unlike in LeavingThePortQuestion; the
// question that "!" brings back has to accept the leaving key just the same.
TEST_F(StartUp, QAtThePortQuestionAfterARestartEndsTheProgram) {
  startOnCom1();
  type("!");
  ASSERT_TRUE(showsPortQuestion(screen()));
  type("q");
  EXPECT_TRUE(radio.ended());
  EXPECT_EQ(radio.exitStatus(), 0);
}

TEST_F(StartUp, KeysTypedBeforeTheQuestionIsShownAreDiscarded) {
  // The key is queued before the program runs. "1" is a valid answer, so if it survived until the
  // question came up, COM1 would be opened and the question would be gone.
  radio.type("1");
  radio.start();
  EXPECT_TRUE(showsPortQuestion(screen()));
  EXPECT_EQ(radio.openCount(1), 0);
}

TEST_F(StartUp, TheRadioReceivesTheStartBatchThenThePollBatch) {
  radio.start();
  type("1");
  // The comparison covers the order and also the division into writes: the eight commands of the
  // start batch go out as one text, the poll batch as a second.
  EXPECT_EQ(radio.radioReceived(),
            (std::vector<std::string>{"AI1;AI1;PT;FL;MX;LK;FS;IF;", "FL;PT;FS;IF;"}));
  EXPECT_EQ(radio.currentPort(), 1);
}

// The two flags fail at different stages: refuse makes the opening itself fail, while clearToSend
// set to false lets the port open and stops the first write. COM3 and COM4 need neither, as the
// key alone leads to the error.
struct PortTrouble {
  const char* name;
  const char* key;
  bool refuse;
  bool clearToSend;
  const char* reason;  // expected on the reason line, or "" for none
};

void PrintTo(const PortTrouble& c, std::ostream* out) {
  *out << c.name;
}

class PortErrorWays : public ProgramTest, public ::testing::WithParamInterface<PortTrouble> {};

TEST_P(PortErrorWays, LeadToThePortErrorScreen) {
  const PortTrouble& t = GetParam();
  // Both troubles are set up before the key is typed, because the port is opened and first written
  // to while that key is handled.
  if (t.refuse) radio.refusePort(1, "/dev/ttyS0: Permission denied");
  radio.setClearToSend(t.clearToSend);
  radio.start();
  type(t.key);
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 12, 3, kPortErrorLine, 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 14, 11,
                           " Choose alternate Comport and/or check wiring from IF-232C. ", 15, 0),
            "ok");
  EXPECT_EQ(textAndColours(s, 16, 23, " Press C to continue or Q to quit. ", 15, 0), "ok");
  // An empty text is found in any row, so for a case without a reason the search would prove
  // nothing and is left out.
  if (*t.reason != '\0') {
    EXPECT_NE(s.rowText(19).find(t.reason), std::string::npos) << s.rowText(19);
  }
  EXPECT_FALSE(radio.ended());
  EXPECT_EQ(radio.currentPort(), 0) << "the port is closed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortErrorWays,
    ::testing::Values(PortTrouble{"Com3", "3", false, true, "COM3"},
                      PortTrouble{"Com4", "4", false, true, "COM4"},
                      PortTrouble{"DeviceRefused", "1", true, true, "Permission denied"},
                      PortTrouble{"RadioNeverClearToSend", "1", false, false, ""}),
    testing_support::CaseNameFromPrint());

struct LinkTrouble {
  const char* name;
  // A plain function pointer is enough because the lambdas in the cases capture nothing; each one
  // acts on the fixture's platform that it is handed.
  void (*fail)(FakePlatform& radio);
  // Compared cell by cell from column 2, so the blanks around the text belong to it; PortTrouble's
  // reason is only searched for within the row.
  std::string reason;  // expected on row 19
};

void PrintTo(const LinkTrouble& c, std::ostream* out) {
  *out << c.name;
}

class LinkLostWhileRunning : public ProgramTest,
                             public ::testing::WithParamInterface<LinkTrouble> {};

// A link that was up and then dropped was not being initialized: the first line says it was
// lost; the rest of the screen stands as at start-up, in the same places and colours.
TEST_P(LinkLostWhileRunning, ShowsThePortErrorScreenSayingTheLinkWasLost) {
  const LinkTrouble& t = GetParam();
  startOnCom1();
  radioReports({});
  // The fault comes after the start and a first report from the radio, so the link has already
  // worked. The same fault before the start would give the other first line.
  t.fail(radio);
  type("k");  // the next write goes out after this key
  const Screen s = screen();
  ASSERT_FALSE(radio.ended());
  EXPECT_EQ(textAndColours(s, 12, 3, kLinkLostLine, 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 12, 1, "  ", 15, 0), "ok");
  // The start-up line would reach column 78, so blanks from column 77 on show that no end of it
  // stands behind the shorter text.
  EXPECT_EQ(textAndColours(s, 12, 77, "    ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 14, 11,
                           " Choose alternate Comport and/or check wiring from IF-232C. ", 15, 0),
            "ok");
  EXPECT_EQ(textAndColours(s, 16, 23, " Press C to continue or Q to quit. ", 15, 0), "ok");
  if (!t.reason.empty()) {
    EXPECT_EQ(textAndColours(s, 19, 2, t.reason, 7, 0), "ok");
  }
  type("c");
  EXPECT_TRUE(showsPortQuestion(screen()));
  // COM3 fails whatever the state of the line, so the fault made by t.fail need not be undone
  // first.
  type("3");  // a failure at start-up says so again
  EXPECT_EQ(screen().rowText(12, 3, 76), kPortErrorLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkLostWhileRunning,
    ::testing::Values(
        LinkTrouble{"ClearToSendStaysOff", [](FakePlatform& r) { r.setClearToSend(false); }, ""},
        LinkTrouble{"HangUp", [](FakePlatform& r) { r.hangUp("/dev/ttyUSB0: unplugged"); },
                    " /dev/ttyUSB0: unplugged "},
        LinkTrouble{"ReadsFail",
                    [](FakePlatform& r) {
                      // Set before the bytes arrive, so that the program's attempt to read them is
                      // what fails.
                      r.setReadsFail(true);
                      r.radioSends("FS0;");
                    },
                    ""}),
    testing_support::CaseNameFromPrint());

TEST_F(StartUp, ALongReasonIsWrappedOntoTheNextRowsAndNothingIsCut) {
  // Wrapping is at blanks, with one blank kept on each side of a row's text. The first row takes
  // 73 cells from column 2; adding "denied" would make it 80 and end it at column 81. The second
  // takes 77, and "in" would again make 80, so it moves to row 21.
  const std::string reason =
      "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1234-if00-port0: Permission denied - join "
      "the group dialout (sudo usermod -aG dialout \"$USER\", then log in again)";
  radio.refusePort(1, reason);
  radio.start();
  type("1");
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 19, 2,
                           " /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1234-if00-port0: "
                           "Permission ",
                           7, 0),
            "ok");
  EXPECT_EQ(textAndColours(s, 20, 2,
                           " denied - join the group dialout (sudo usermod -aG dialout "
                           "\"$USER\", then log ",
                           7, 0),
            "ok");
  EXPECT_EQ(textAndColours(s, 21, 2, " in again) ", 7, 0), "ok");
  for (int row = 19; row <= 21; ++row) EXPECT_EQ(s.rowText(row, 80, 1), " ") << "row " << row;
  EXPECT_EQ(s.rowText(22), std::string(80, ' '));
}

TEST_F(StartUp, ARadioThatNeverRaisesClearToSendIsReportedAfterTheMainDisplayWasDrawn) {
  radio.setClearToSend(false);
  radio.start();
  type("1");
  EXPECT_TRUE(showsPortError(screen()));
  EXPECT_EQ(radio.openCount(1), 2) << "both openings succeeded; the StartBatch write timed out";
  // A write that times out delivers nothing at all, not even the first commands of the batch.
  EXPECT_TRUE(radio.radioReceived().empty());
}

TEST_F(StartUp, ContinueOnThePortErrorScreenAsksForThePortAgain) {
  radio.start();
  type("3");
  // Keys other than the two choices, Enter included, leave the error screen up.
  type("x5\r");
  EXPECT_TRUE(showsPortError(screen()));
  type("c");
  EXPECT_TRUE(showsPortQuestion(screen()));
  type("1");
  // This is everything received since the start, so it also shows that the failed try with COM3
  // sent nothing.
  EXPECT_EQ(radio.radioReceived(),
            (std::vector<std::string>{"AI1;AI1;PT;FL;MX;LK;FS;IF;", "FL;PT;FS;IF;"}));
}

TEST_F(StartUp, QuitOnThePortErrorScreenEndsWithAClearedGreyOnBlackScreen) {
  radio.start();
  type("4");
  type("Q");
  ASSERT_TRUE(radio.ended());
  EXPECT_EQ(radio.exitStatus(), 0);
  const Screen s = screen();
  for (int r = 1; r <= Screen::kRows; ++r) {
    ASSERT_EQ(coloursOfRun(s, r, 1, 80, 7, 0), "ok");
    ASSERT_EQ(s.rowText(r), std::string(80, ' '));
  }
}

TEST_F(StartUp, QInTheMainLoopEndsTheProgram) {
  startOnCom1();
  type("q");
  ASSERT_TRUE(radio.ended());
  EXPECT_EQ(radio.exitStatus(), 0);
  EXPECT_EQ(radio.currentPort(), 0);
  // Row 12 carries QUORVAN while the MainDisplay is up, so a blank row here means that the screen
  // was cleared.
  EXPECT_EQ(screen().rowText(12), std::string(80, ' '));
  EXPECT_EQ(coloursOfRun(screen(), 1, 1, 80, 7, 0), "ok");
}

TEST_F(StartUp, ATimeOutLaterInTheRunAlsoShowsThePortErrorScreen) {
  startOnCom1();
  radioReports({});
  // Turned off only after the radio has answered, so the write that "k" causes times out on a
  // working link and the screen speaks of a lost link, not of initializing.
  radio.setClearToSend(false);
  type("k");
  EXPECT_TRUE(showsLinkLost(screen()));
}

TEST_F(StartUp, AnswersQueuedBehindAFailedAskForTheStatusStayOffThePortErrorScreen) {
  startOnCom1();
  // Two answers before any IF answer; the "if;" that the first one calls for cannot be
  // written, and the second is still queued when the PortErrorScreen comes up.
  radio.setClearToSend(false);
  // Both answers arrive in one piece, which is what leaves the second one queued while the first
  // is being handled.
  send("FL007009;PT05;");
  ASSERT_FALSE(radio.ended());
  const Screen s = screen();
  EXPECT_TRUE(showsLinkLost(s));
  EXPECT_EQ(coloursOfRun(s, 13, 1, 80, 15, 0), "ok") << "no radio field is painted over it";
  EXPECT_EQ(s.rowText(13), std::string(80, ' '));
  radio.setClearToSend(true);
  type("c");
  EXPECT_TRUE(showsPortQuestion(screen()));
}

TEST_F(StartUp, ContinuingAfterALaterTimeOutStartsAfreshWithoutTheRadiosEarlierReports) {
  startOnCom1();
  radioReports({.txRx = '0'});
  // Reading the writes here also takes them off the list, so the later check sees only what the
  // new run sends.
  ASSERT_EQ(writes(), std::vector<std::string>{kRowQueriesOnVfoA});
  radio.setClearToSend(false);
  type("k");
  ASSERT_TRUE(showsLinkLost(screen()));
  radio.setClearToSend(true);
  type("c");
  EXPECT_TRUE(showsPortQuestion(screen()));
  type("1");
  EXPECT_EQ(writes(), (std::vector<std::string>{"AI1;AI1;PT;FL;MX;LK;FS;IF;", "FL;PT;FS;IF;"}));
  EXPECT_EQ(row(4, 37, 40), std::string(40, ' ')) << "no frequency line from the run before";
  // The stored IF answer went with the restart: F10 has nothing to choose from.
  pressScan(scan::kF10);
  // Only the poll batch follows the key. Had the earlier IF answer been kept, F10 could have
  // picked between transmit and receive and sent a command for it.
  EXPECT_EQ(writes(), (std::vector<std::string>{"FL;PT;FS;IF;"}));
}

}  // namespace
}  // namespace quorvan::testing

namespace quorvan::testing {
namespace {

TEST_F(StartUp, AnOperationAbandonedBeforeTheFirstIfAnswerSendsNoHalfCommand) {
  startOnCom1();
  pressScan(scan::kF1);  // the FUNCTION prompt waits with "fr" preset
  send("FL007009;");
  // The FL answer arrives with no IF answer stored, so "if;" goes out first and the poll batch
  // follows. The exact list proves that the preset "fr" was dropped with the prompt and not sent
  // without its value.
  EXPECT_EQ(writes(), (std::vector<std::string>{"if;", "FL;PT;FS;IF;"}));
}

TEST_F(StartUp, AFailureWhileAnotherIsRoutedIsRoutedInItsTurn) {
  startOnCom1();
  radioReports({});
  // Alt-D with no logbook file: the FILE NOT FOUND screen waits for ESC while the port is read.
  pressScan(scan::kAltD);
  ASSERT_EQ(row(2, 1, 22), " FILE NOT FOUND ERROR ");
  // The second failure strikes while the screen for the first still waits for ESC. It must neither
  // end the program nor be lost: the link-lost screen takes the place of the file error.
  radio.setReadsFail(true);
  send("FS0;");
  EXPECT_FALSE(radio.ended());
  EXPECT_TRUE(showsLinkLost(screen())) << row(12);
}

}  // namespace
}  // namespace quorvan::testing
