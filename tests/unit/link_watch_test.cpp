// The link watched: a port that hangs up shows the PortErrorScreen at once, from inside any
// wait; a radio that was asked and has sent nothing for five seconds gets the no-answer notice
// on row 25 of the MainDisplay, which goes with the next character received.
#include <gtest/gtest.h>

#include "base/key_code.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using namespace std::chrono_literals;

const std::string kNotice = " NO ANSWER FROM THE RADIO ";
constexpr int kNoticeColumn = 28;

class LinkWatch : public ProgramTest {
 protected:
  void advance(std::chrono::milliseconds by) {
    radio.advanceClock(by);
    radio.settle();
  }
  bool showsNotice() const { return row(25, kNoticeColumn, 26) == kNotice; }
  bool showsPortError() const { return row(16, 23, 35) == " Press C to continue or Q to quit. "; }
};

TEST_F(LinkWatch, AHangUpShowsThePortErrorScreenAtOnceWithTheReason) {
  startOnCom1();
  radioReports({});
  radio.hangUp("/dev/ttyUSB0: the device hung up (it was unplugged)");
  radio.settle();
  ASSERT_TRUE(showsPortError()) << "no key was needed";
  EXPECT_EQ(row(19, 2, 53), " /dev/ttyUSB0: the device hung up (it was unplugged) ");
  EXPECT_EQ(radio.currentPort(), 0) << "the port is closed";
  type("c");
  EXPECT_EQ(row(22, 3, 22), " Which Comport is your");
}

TEST_F(LinkWatch, AHangUpDuringADialogueEndsItForThePortErrorScreen) {
  startOnCom1();
  radioReports({});
  pressScan(scan::kF4);
  ASSERT_EQ(row(13, 1, 7), " MODE: ");
  radio.hangUp("tcp:shack:3001: the server closed the connection");
  radio.settle();
  ASSERT_TRUE(showsPortError());
  EXPECT_NE(row(19).find("the server closed the connection"), std::string::npos);
}

TEST_F(LinkWatch, AHangUpDuringAPauseIsShownWhenThePauseEnds) {
  startOnCom1();
  radioReports({});
  radio.hangUp("gone");
  pressScan(scan::kAltT);  // the date and time stand on the panel for a pause
  EXPECT_TRUE(showsPortError());
}

TEST_F(LinkWatch, FiveSecondsWithoutAnswerBringsTheNoticeAndAnyCharacterTakesItAway) {
  startOnCom1();
  const Screen before = screen();
  advance(4999ms);
  EXPECT_FALSE(showsNotice());
  advance(1ms);
  const Screen s = screen();
  ASSERT_TRUE(showsNotice()) << s.rowText(25);
  EXPECT_EQ(textAndColours(s, 25, kNoticeColumn, kNotice, 15, 4), "ok");
  for (int col : {1, 27, 54, 80}) EXPECT_TRUE(s.at(25, col) == before.at(25, col)) << col;
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.rowText(r), before.rowText(r)) << "row " << r;

  send("I");  // the first character of an answer
  for (int c = 1; c <= 80; ++c) EXPECT_TRUE(screen().at(25, c) == before.at(25, c)) << c;
}

TEST_F(LinkWatch, NoNoticeWhenNothingWasAskedSinceTheRadioLastSpoke) {
  startOnCom1();
  radioReports({});
  ASSERT_EQ(writes(), std::vector<std::string>{kRowQueriesOnVfoA});
  send("MR0 000001419500020008 ;FB00007050000;");
  advance(60s);
  EXPECT_FALSE(showsNotice());
}

TEST_F(LinkWatch, TheFiveSecondsCountFromTheFirstQuestionLeftUnanswered) {
  startOnCom1();
  radioReports({});
  ASSERT_EQ(writes(), std::vector<std::string>{kRowQueriesOnVfoA});
  send("MR0 000001419500020008 ;FB00007050000;");
  advance(30s);
  type("k");  // a key that does nothing: the poll batch alone is written
  ASSERT_EQ(writes(), std::vector<std::string>{kPoll});
  advance(4900ms);
  EXPECT_FALSE(showsNotice());
  type("k");
  advance(100ms);
  EXPECT_TRUE(showsNotice()) << "a second question does not start the count again";
}

TEST_F(LinkWatch, TheNoticeStaysOffListingsAndComesBackWithTheMainDisplay) {
  startOnCom1();
  pressScan(scan::kAltV);  // the session log, a full-screen listing
  ASSERT_EQ(row(1, 1, 13), " SESSION LOG ");
  advance(10s);
  EXPECT_EQ(row(25), std::string(80, ' '));
  type(" ");
  ASSERT_EQ(row(12, 28, 7), "QUORVAN");
  EXPECT_TRUE(showsNotice());
}

TEST_F(LinkWatch, TheNoticeStaysOffTheMemoryDatabaseScreens) {
  startOnCom1();
  advance(5s);
  ASSERT_TRUE(showsNotice());
  type("U");
  EXPECT_FALSE(showsNotice());
  advance(5s);
  EXPECT_FALSE(showsNotice());
  type("4");  // back to the radio
  EXPECT_TRUE(showsNotice());
}

}  // namespace
}  // namespace quorvan::testing
