// Contacts not yet appended to the logbook file when the run ends: Q and "!" ask on the
// PromptLine first (A appends and goes on, N goes on without, ESC stays), and a signal that ends
// the program appends them without touching the screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "support/memory_files.hpp"

namespace quorvan::testing {
namespace {

using Lines = std::vector<std::string>;

// The expected logbook lines: call, frequency, mode, date, time, report, comment. The reported
// 7050000 Hz becomes 7.050.00, without its last digit, and mode '3' becomes CW. An empty comment
// still leaves its comma, as at the end of the second line.
const std::string kK1abc = "K1ABC,  7.050.00,CW,03-15-2025,14:05:09,599,home";
const std::string kDl1xyz = "DL1XYZ,  7.050.00,CW,03-15-2025,14:05:09,57,";
const std::string kTwoWaiting = " 2 CONTACTS NOT YET IN LOGBOOK   (A)PPEND   (N)O   <ESC> BACK  ?";

class ContactsOnLeaving : public ProgramTest {
 protected:
  // The radio has to report before the contacts are logged, since their lines carry its frequency
  // and mode. The last writes() throws away what was sent so far, so a test that calls it later
  // sees just what its own keys caused.
  void startWithTwoContacts() {
    startOnCom1();
    radioReports({.hz = 7050000, .mode = '3'});
    logContact("K1ABC", "599", "home");
    logContact("DL1XYZ", "57", "");
    writes();
  }
  FakeTextFiles& files() { return radio.files(); }
  Lines logbook() {
    const auto text = radio.files().text("logbook.lgb");
    // A missing file and an empty one both give an empty list here. Tests that must tell them
    // apart ask hasLogbook().
    return text ? crLfLines(*text) : Lines{};
  }
  bool hasLogbook() { return radio.files().text("logbook.lgb").has_value(); }
  // The question on row 13 in 15 on 3, the rest of the row plain cyan.
  void expectQuestion(const std::string& question) {
    const Screen s = screen();
    EXPECT_EQ(textAndColours(s, 13, 1, question, 15, 3), "ok");
    // The question starts in column 1, so its length plus one is the first column behind it. The
    // question for two contacts has 64 characters: the check goes on at column 65 and covers 81 -
    // 65 = 16 blanks, up to column 80.
    const int after = static_cast<int>(question.size()) + 1;
    EXPECT_EQ(textAndColours(s, 13, after, std::string(81 - after, ' '), 3, 3), "ok");
  }
  // The port question belongs to the start of a run, so seeing it after "!" or C means that the
  // program has started again.
  bool showsPortQuestion() const { return screen().rowText(22, 3, 22) == " Which Comport is your"; }
};

// Once Alt-A has appended both contacts, "!" goes straight to the port question and Q in the
// restarted run ends at once. The two lines at the end also show that neither way of leaving
// appended them a second time.
TEST_F(ContactsOnLeaving, WithEveryContactAppendedQAndResetActAtOnce) {
  startWithTwoContacts();
  pressScan(scan::kAltA);
  type("!");
  EXPECT_TRUE(showsPortQuestion());
  type("1");
  radioReports({.hz = 7050000, .mode = '3'});
  type("Q");
  EXPECT_TRUE(radio.ended());
  EXPECT_EQ(logbook(), (Lines{kK1abc, kDl1xyz}));
}

// The keys tried include the "q" that raised the question, a "y" and Enter, so neither repeating
// the command nor a habitual yes can answer it by accident.
TEST_F(ContactsOnLeaving, QAsksHowManyContactsAreNotYetAppendedAndIgnoresOtherKeys) {
  startWithTwoContacts();
  const int beeps = radio.beeps();
  type("q");
  expectQuestion(kTwoWaiting);
  EXPECT_EQ(radio.beeps(), beeps + 2);
  radio.press({KeyCode::plain('q'), KeyCode::plain('y'), KeyCode::plain('!'),
               KeyCode::extended(scan::kF1), KeyCode::plain('\r')});
  radio.settle();
  expectQuestion(kTwoWaiting);
  EXPECT_FALSE(radio.ended());
  // Not even a poll goes out while the question stands; polling starts again once ESC has taken it
  // away.
  EXPECT_TRUE(writes().empty());
  EXPECT_FALSE(hasLogbook());
}

// Two contacts are already in the file when the third is logged, so the count is 1 and the wording
// turns singular. Appending then adds that one line behind the first two and does not write those
// again.
TEST_F(ContactsOnLeaving, TheQuestionNamesOneContactAndCountsOnlyThoseNotYetAppended) {
  startWithTwoContacts();
  pressScan(scan::kAltA);
  logContact("G4ABC", "55", "");
  type("Q");
  expectQuestion(" 1 CONTACT NOT YET IN LOGBOOK   (A)PPEND   (N)O   <ESC> BACK  ?");
  type("A");
  EXPECT_TRUE(radio.ended());
  EXPECT_EQ(logbook(), (Lines{kK1abc, kDl1xyz, "G4ABC,  7.050.00,CW,03-15-2025,14:05:09,55,"}));
}

// One case per fixture: each answer ends or keeps its own run.
struct AnswerCase {
  // Used unchanged as the test's name, so it may hold letters, digits and underscores but no
  // spaces, and must differ from case to case.
  const char* name;
  char key;  // the key that would end the run: 'Q' or '!'
  const char* answer;
  // True when the answer lets the quit or reset go ahead, false when it returns to the running
  // program. It says nothing about the contacts; that is the next field.
  bool goesOn;
  bool appended;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

// The base class is already a GoogleTest fixture, so just the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ContactsAnswer : public ContactsOnLeaving,
                       public ::testing::WithParamInterface<AnswerCase> {};

// The logbook is compared right after the answer, before the paths part. Staying, quitting and
// restarting then have their own checks.
TEST_P(ContactsAnswer, TheAnswerDecidesBetweenAppendingGoingOnWithoutAndStaying) {
  const AnswerCase& c = GetParam();
  startWithTwoContacts();
  const Screen before = screen();
  type(std::string(1, c.key));
  expectQuestion(kTwoWaiting);
  type(c.answer);
  EXPECT_EQ(logbook(), (c.appended ? Lines{kK1abc, kDl1xyz} : Lines{}));
  // After ESC the screen must match the one before the question cell for cell, and one poll goes
  // out as polling resumes. Asking again must give the same count of two, which shows that going
  // back dropped no contact.
  if (!c.goesOn) {
    EXPECT_EQ(screen(), before) << "the question is cleared off the MainDisplay";
    EXPECT_FALSE(radio.ended());
    EXPECT_EQ(writes(), (std::vector<std::string>{kPoll}));
    type(std::string(1, c.key));
    expectQuestion(kTwoWaiting);
    return;
  }
  // Compared with '!' rather than 'Q' so that the lower-case 'q' case also takes the quitting
  // branch.
  if (c.key != '!') {
    EXPECT_TRUE(radio.ended());
    EXPECT_EQ(radio.exitStatus(), 0);
    EXPECT_EQ(screen().rowText(13), std::string(80, ' '));
  } else {
    // The second run must end on Q without a question, whether the contacts were appended or left
    // out with N: they do not live on past a reset.
    EXPECT_TRUE(showsPortQuestion());
    type("1");
    radioReports({.hz = 7050000, .mode = '3'});
    type("Q");
    EXPECT_TRUE(radio.ended()) << "the restarted run has no contacts to ask about";
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ContactsAnswer,
                         ::testing::Values(AnswerCase{"QuitAppend", 'Q', "A", true, true},
                                           AnswerCase{"QuitAppendLowerCase", 'q', "a", true, true},
                                           AnswerCase{"QuitWithout", 'Q', "N", true, false},
                                           AnswerCase{"QuitWithoutLowerCase", 'Q', "n", true,
                                                      false},
                                           AnswerCase{"QuitBack", 'Q', "\x1b", false, false},
                                           AnswerCase{"ResetAppend", '!', "A", true, true},
                                           AnswerCase{"ResetWithout", '!', "N", true, false},
                                           AnswerCase{"ResetBack", '!', "\x1b", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsOnLeaving, AnAppendThatFailsShowsWriteErrorAndKeepsTheRunAndTheContacts) {
  startWithTwoContacts();
  // Makes one write fail and no more, which is why the second append further down succeeds without
  // any resetting.
  files().failNext(FileStep::Write, FailureCode::DiskFull);
  type("Q");
  type("A");
  EXPECT_FALSE(radio.ended());
  EXPECT_EQ(textAndColours(screen(), 2, 1, " WRITE ERROR - PRESS ESC KEY TO RESUME ", 15, 4), "ok");
  type("\x1b");
  EXPECT_EQ(screen(), freshMainDisplay());
  EXPECT_EQ(logbook(), Lines{});
  // The question still counts two, so the failed append marked neither contact as done. The final
  // logbook holds each line once, with nothing left over from the first try.
  type("Q");
  expectQuestion(kTwoWaiting);
  type("A");
  EXPECT_TRUE(radio.ended());
  EXPECT_EQ(logbook(), (Lines{kK1abc, kDl1xyz}));
}

TEST_F(ContactsOnLeaving, AnswersArrivingDuringTheQuestionDoNotClearIt) {
  startWithTwoContacts();
  type("Q");
  radioReports({.hz = 14195000, .mode = '2'});
  expectQuestion(kTwoWaiting);
  type("\x1b");
  // The report is sent again after ESC, so the frequency field is checked against an answer that
  // arrived when the question was gone.
  radioReports({.hz = 14195000, .mode = '2'});
  EXPECT_EQ(row(4, 48, 10), " 14.195.00") << "answers are taken again";
}

// Each signal ends its run, so each case builds a platform of its own and repeats the steps of
// startWithTwoContacts on it.
TEST_F(ContactsOnLeaving, ASignalAppendsTheContactsWithoutTouchingTheScreen) {
  struct Case {
    const char* name;
    int signal;
    bool duringTheQuestion;
  };
  const Case cases[] = {
      {"hang-up", SIGHUP, false},
      {"terminate", SIGTERM, false},
      {"interrupt", SIGINT, false},
      {"hang-up while Q asks", SIGHUP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.start();
    platform.type("1");
    platform.settle();
    platform.radioSends(ifAnswer({.hz = 7050000, .mode = '3'}) + ";");
    platform.settle();
    for (const char* call : {"K1ABC", "DL1XYZ"}) {
      platform.pressScan(scan::kAltE);
      // Enter ends each of call, report and comment. K1ABC gets "599" and "home"; DL1XYZ gets "57"
      // and a bare Enter for its empty comment.
      platform.type(std::string(call) + "\r" + (call[0] == 'K' ? "599\rhome\r" : "57\r\r"));
      platform.settle();
    }
    if (c.duringTheQuestion) {
      platform.type("Q");
      platform.settle();
    }
    // Taken after Q has been typed where the case asks for it, so there the question itself must
    // still be on the screen at the end.
    const Screen before = platform.shownScreen();
    const int beeps = platform.beeps();
    platform.sendSignal(c.signal);
    platform.settle();
    // An ASSERT, because the next lines read through the optional and must not run when it is
    // empty.
    ASSERT_TRUE(platform.termination().has_value());
    EXPECT_EQ(platform.termination()->signal, c.signal);
    // The note stays empty when the append worked; a failed one puts its message here.
    EXPECT_EQ(platform.termination()->note, "");
    EXPECT_EQ(crLfLines(platform.files().text("logbook.lgb").value_or("")),
              (Lines{kK1abc, kDl1xyz}));
    EXPECT_EQ(platform.shownScreen(), before);
    EXPECT_EQ(platform.beeps(), beeps);
  }
}

TEST_F(ContactsOnLeaving, ASignalWithNothingToAppendLeavesTheFilesAlone) {
  startOnCom1();
  radioReports({.hz = 7050000, .mode = '3'});
  radio.sendSignal(SIGTERM);
  radio.settle();
  ASSERT_TRUE(radio.termination().has_value());
  EXPECT_FALSE(hasLogbook()) << "not even an empty logbook is made";
}

TEST_F(ContactsOnLeaving, ASignalWhoseAppendFailsSaysSoForAfterTheTerminalIsBack) {
  startWithTwoContacts();
  // The open step fails, so no logbook comes into being. The run still ends with the signal's
  // number, and the note gives the count and the file before the text of the failure itself.
  files().failNext(FileStep::Open, FailureCode::DiskNotReady);
  radio.sendSignal(SIGHUP);
  radio.settle();
  ASSERT_TRUE(radio.termination().has_value());
  EXPECT_EQ(radio.termination()->signal, SIGHUP);
  EXPECT_EQ(radio.termination()->note,
            "2 contacts could not be appended to logbook.lgb: logbook.lgb: failure made by the "
            "test");
  EXPECT_FALSE(hasLogbook());
}

// The port error screen ends the run on both its keys, and its texts leave no room for a
// question: the contacts waiting are appended first.
class ContactsOnThePortErrorScreen : public ContactsOnLeaving {
 protected:
  void unplug() {
    radio.hangUp("/dev/ttyUSB0: the device hung up (it was unplugged)");
    radio.settle();
    // A failing ASSERT leaves this helper but not the test that called it, so the checks after
    // unplug() would still run.
    ASSERT_EQ(row(16, 23, 35), " Press C to continue or Q to quit. ");
  }
};

TEST_F(ContactsOnThePortErrorScreen, QAppendsTheContactsNotYetAppendedAndQuits) {
  startWithTwoContacts();
  unplug();
  type("q");
  EXPECT_TRUE(radio.ended());
  EXPECT_EQ(logbook(), (Lines{kK1abc, kDl1xyz}));
}

// G4ABC was logged after Alt-A, so it is the one contact waiting when the port is lost. The file
// must end with three lines, which shows that C too appends no contact twice.
TEST_F(ContactsOnThePortErrorScreen, CAppendsTheContactsNotYetAppendedAndStartsAgain) {
  startWithTwoContacts();
  pressScan(scan::kAltA);
  logContact("G4ABC", "55", "late");
  unplug();
  type("C");
  EXPECT_TRUE(showsPortQuestion());
  EXPECT_EQ(logbook(), (Lines{kK1abc, kDl1xyz, "G4ABC,  7.050.00,CW,03-15-2025,14:05:09,55,late"}));
}

TEST_F(ContactsOnThePortErrorScreen, AFailedAppendIsToldAndTheNextKeyGoesOnWithoutThem) {
  startWithTwoContacts();
  unplug();
  files().failNext(FileStep::Write, FailureCode::DiskFull);
  type("Q");
  EXPECT_FALSE(radio.ended());
  EXPECT_EQ(row(19, 2, 50), " 2 contacts could not be appended to logbook.lgb: ");
  // The message runs over several rows, so they are joined and its closing words are looked for in
  // all three together.
  EXPECT_NE((row(19) + row(20) + row(21)).find("again to go on without them."), std::string::npos);
  EXPECT_EQ(row(16, 23, 35), " Press C to continue or Q to quit. ");
  type("x");
  EXPECT_FALSE(radio.ended()) << "other keys still do nothing";
  type("Q");
  EXPECT_TRUE(radio.ended());
  // The failure set above was used up by the first Q, so another attempt would have succeeded. The
  // empty logbook therefore shows that the second Q gave the contacts up without trying again.
  EXPECT_EQ(logbook(), Lines{});
}

TEST_F(ContactsOnThePortErrorScreen, WithNothingWaitingNoFileIsTouched) {
  startOnCom1();
  radioReports({});
  unplug();
  type("q");
  EXPECT_TRUE(radio.ended());
  EXPECT_FALSE(hasLogbook());
}

}  // namespace
}  // namespace quorvan::testing
