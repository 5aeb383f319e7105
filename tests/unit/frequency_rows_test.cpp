// The three frequency rows: once the first IF report has said which row is in use, the radio is
// asked for the other two (VFO A's or VFO B's frequency, the current memory channel's contents),
// once a run; each row not in use then shows the radio's last word on it, also after every
// full-screen sub-screen, while the row in use and its marker come back with the next answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "display/main_display.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;

// "" when rows first to last, columns from to to, of the two screens hold the same cells, else
// the first cell that differs.
std::string sameCells(const Screen& shown, const Screen& expected, int firstRow, int lastRow,
                      int from, int to) {
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = from; c <= to; ++c) {
      if (!(shown.at(r, c) == expected.at(r, c))) {
        return "(" + std::to_string(r) + "," + std::to_string(c) + ") is '" +
               shown.rowText(r, c, 1) + "', expected '" + expected.rowText(r, c, 1) + "'";
      }
    }
  }
  return "";
}

// An MR answer as the radio sends it: the receive part of a channel, its frequency, mode, no
// lock-out, the tone flag and number.
std::string memoryAnswer(const std::string& channel, long long hz, char mode,
                         const std::string& tone = "08") {
  char freq[16];
  std::snprintf(freq, sizeof freq, "%011lld", hz);
  return "MR0 " + channel + freq + mode + "00" + tone + " ;";
}

class FrequencyRows : public ProgramTest {
 protected:
  // Starts on VFO A (7.050 MHz LSB) with memory channel 05 current, and answers the two
  // questions: channel 05 holds 14.250 MHz USB, VFO B stands on 3.573 MHz.
  void startWithAllRowsKnown() {
    startOnCom1();
    radioReports(kOnVfoA);
    ASSERT_EQ(writes(), Writes{"MR0 05;FB;"});
    send(memoryAnswer("05", 14250000, '2') + "FB00003573000;");
  }
  bool mainDisplayShown() const { return mainDisplayIsShown(screen()); }
  const IfFields kOnVfoA{.hz = 7050000, .channel = "05", .mode = '1', .function = '0'};
};

TEST_F(FrequencyRows, TheRowsOutOfUseShowTheAnswersInTheirUsualForm) {
  startWithAllRowsKnown();
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 5, 39, "VFO ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 5, 43, "B  - ", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 5, 48, "  3.573.00", 15, 0), "ok");
  // VFO B's answer carries no mode: its mode cells stay blank.
  EXPECT_EQ(textAndColours(s, 5, 72, "     ", 0, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 39, "M.CH ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 44, "05 -", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 48, " 14.250.00", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 6, 72, "USB  ", 10, 0), "ok");
  // The row in use keeps its marker.
  EXPECT_EQ(textAndColours(s, 4, 37, "\x10", 11, 0), "ok");
  EXPECT_EQ(s.rowText(4, 39, 38), "VFO A  -   7.050.00              LSB  ");
  EXPECT_EQ(s.rowText(5, 37, 2) + s.rowText(6, 37, 2), "    ");
}

struct InUseCase {
  const char* name;
  char function;
  std::string asked;
};

void PrintTo(const InUseCase& c, std::ostream* out) {
  *out << c.name;
}

class AskedRows : public ProgramTest, public ::testing::WithParamInterface<InUseCase> {};

TEST_P(AskedRows, AreTheTwoNotInUseAskedOnceARun) {
  startOnCom1();
  radioReports({.hz = 7050000, .channel = "42", .function = GetParam().function});
  EXPECT_EQ(writes(), Writes{GetParam().asked});
  // Unanswered or not, they are not asked again: not on the next report, nor after a key.
  radioReports({.hz = 7060000, .channel = "43", .function = GetParam().function});
  EXPECT_EQ(writes(), Writes{});
  type("k");
  EXPECT_EQ(writes(), Writes{kPoll});
}

INSTANTIATE_TEST_SUITE_P(InUse, AskedRows,
                         ::testing::Values(InUseCase{"VfoA", '0', "MR0 42;FB;"},
                                           InUseCase{"VfoB", '1', "MR0 42;FA;"},
                                           InUseCase{"Memory", '2', "FA;FB;"}),
                         testing_support::CaseNameFromPrint());

TEST_F(FrequencyRows, NothingIsAskedBeforeAWholeIfReport) {
  startOnCom1();
  send("PT06;");
  EXPECT_EQ(writes(), (Writes{"if;", kPoll})) << "only the failure routing's question";
  send(ifAnswer(kOnVfoA).substr(0, 20));
  EXPECT_EQ(writes(), Writes{});
  send(ifAnswer(kOnVfoA).substr(20) + ";");
  EXPECT_EQ(writes(), Writes{"MR0 05;FB;"});
}

TEST_F(FrequencyRows, VfoAIsAskedAndShownWhileVfoBIsInUse) {
  startOnCom1();
  radioReports({.hz = 3573000, .channel = "05", .mode = '3', .function = '1'});
  ASSERT_EQ(writes(), Writes{"MR0 05;FA;"});
  send(memoryAnswer("05", 14250000, '2') + "FA00007074000;");
  const Screen s = screen();
  EXPECT_EQ(textAndColours(s, 4, 39, "VFO ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 43, "A  - ", 11, 0), "ok");
  EXPECT_EQ(textAndColours(s, 4, 48, "  7.074.00", 15, 0), "ok");
  EXPECT_EQ(s.rowText(5, 37, 40), "\x10 VFO B  -   3.573.00              CW   ");
  EXPECT_EQ(s.rowText(6, 39, 38), "M.CH 05 - 14.250.00              USB  ");
}

// The memory read's tone number stands in for the IF report's only while its own answer is
// processed: the answer asked after it brings the report's back, on the panel and for the T key.
TEST_F(FrequencyRows, TheMemoryReadsToneDoesNotStayInTheToneArea) {
  startOnCom1();
  radioReports({.channel = "05", .mode = '4', .function = '0', .toneNumber = "08"});
  ASSERT_EQ(row(8, 69, 9), "PL 88.5  ");
  ASSERT_EQ(writes(), Writes{"MR0 05;FB;"});
  send(memoryAnswer("05", 29620000, '4', "12"));
  EXPECT_EQ(row(8, 69, 9), "PL 100   ") << "while the memory answer is the last one";
  send("FB00003573000;");
  EXPECT_EQ(row(8, 69, 9), "PL 88.5  ");
  type("T");
  EXPECT_EQ(writes(), Writes{"tn09;if;" + kPoll});
}

TEST_F(FrequencyRows, AnEmptyChannelShowsThePlaceholderAndComesBackWithIt) {
  startOnCom1();
  radioReports(kOnVfoA);
  ASSERT_EQ(writes(), Writes{"MR0 05;FB;"});
  send(memoryAnswer("05", 0, '2') + "FB00003573000;");
  const Screen before = screen();
  EXPECT_EQ(textAndColours(before, 6, 39, "M.CH ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(before, 6, 44, "05 -", 11, 0), "ok");
  // Column 59 is the transmit-source marker's, blanked in 0 on 0 by every answer.
  EXPECT_EQ(textAndColours(before, 6, 48, "   .   .   ", 7, 0), "ok");
  EXPECT_EQ(textAndColours(before, 6, 60, "            ", 7, 0), "ok");
  EXPECT_EQ(textAndColours(before, 6, 72, "USB  ", 10, 0), "ok");
  pressScan(scan::kAltV);
  type(" ");
  EXPECT_EQ(sameCells(screen(), before, 6, 6, 39, 58), "");
  EXPECT_EQ(sameCells(screen(), before, 6, 6, 60, 80), "");
  radioReports(kOnVfoA);
  EXPECT_EQ(sameCells(screen(), before, 6, 6, 37, 80), "");
}

// Each way back from a full-screen sub-screen, with the keys that leave it.
struct ReturnCase {
  const char* name;
  KeyCode enter;
  std::vector<std::string> leave;  // typed one after another
  bool logbookFile = true;
};

void PrintTo(const ReturnCase& c, std::ostream* out) {
  *out << c.name;
}

class ReturnToTheMainDisplay : public FrequencyRows,
                               public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnToTheMainDisplay, PaintsTheRowsOutOfUseAgainAndTheRowInUseWithTheNextAnswer) {
  const ReturnCase& c = GetParam();
  if (c.logbookFile) radio.files().put("logbook.lgb", "");
  startWithAllRowsKnown();
  const Screen before = screen();
  press(c.enter);
  for (const std::string& keys : c.leave) type(keys);
  const Screen back = screen();
  ASSERT_TRUE(mainDisplayShown());
  EXPECT_EQ(sameCells(back, before, 5, 6, 39, 80), "");
  // The row in use and the marker column wait for the next answer, as after every redraw.
  EXPECT_EQ(textAndColours(back, 4, 37, std::string(41, ' '), 0, 0), "ok");
  EXPECT_EQ(textAndColours(back, 5, 37, "  ", 0, 0), "ok");
  EXPECT_EQ(textAndColours(back, 6, 37, "  ", 0, 0), "ok");
  EXPECT_EQ(writes(), Writes{kPoll}) << "nothing asked again";

  radioReports(kOnVfoA);
  EXPECT_EQ(sameCells(screen(), before, 4, 6, 37, 80), "");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ReturnToTheMainDisplay,
    ::testing::Values(ReturnCase{"Shell", KeyCode::extended(scan::kAltS), {}},
                      ReturnCase{"SessionLog", KeyCode::extended(scan::kAltV), {" "}},
                      ReturnCase{"Logbook", KeyCode::extended(scan::kAltD), {" "}},
                      ReturnCase{"SharedRadioClients", KeyCode::extended(scan::kAltC), {" "}},
                      ReturnCase{
                          "FileErrorScreen", KeyCode::extended(scan::kAltD), {"\x1b"}, false},
                      ReturnCase{"MemoryScreens", KeyCode::plain('U'), {"4"}},
                      ReturnCase{"MemoryFileError",
                                 KeyCode::plain('U'),
                                 {"1", "nothere\r", "Y", "\x1b", "again\r", "\x1b"}}),
    testing_support::CaseNameFromPrint());

TEST_F(FrequencyRows, ARowKeepsWhatTheRadioReportedWhileItWasInUse) {
  startOnCom1();
  radioReports({.hz = 3573000, .channel = "05", .mode = '3', .function = '1'});
  ASSERT_EQ(writes(), Writes{"MR0 05;FA;"});
  radioReports({.hz = 7050000, .channel = "05", .mode = '1', .function = '0'});
  const Screen before = screen();
  pressScan(scan::kAltV);
  type(" ");
  const Screen s = screen();
  EXPECT_EQ(sameCells(s, before, 5, 5, 39, 80), "");
  EXPECT_EQ(textAndColours(s, 5, 48, "  3.573.00", 15, 0), "ok");
  EXPECT_EQ(textAndColours(s, 5, 72, "CW   ", 13, 0), "ok");
  // Nothing has been heard of the memory channel: its row stays empty.
  EXPECT_EQ(textAndColours(s, 6, 37, std::string(41, ' '), 0, 0), "ok");
}

TEST_F(FrequencyRows, BeforeAnyAnswerTheWayBackPaintsNoRow) {
  startOnCom1();
  pressScan(scan::kAltV);
  type(" ");
  const Screen s = screen();
  for (int r = 4; r <= 6; ++r) {
    EXPECT_EQ(textAndColours(s, r, 37, std::string(41, ' '), 0, 0), "ok") << "row " << r;
  }
}

TEST_F(FrequencyRows, ARestartForgetsTheRowsAndAsksAgain) {
  startWithAllRowsKnown();
  type("!");
  type("1");
  EXPECT_EQ(writes(), (Writes{std::string(cat::kStartBatch), kPoll}));
  EXPECT_EQ(textAndColours(screen(), 5, 37, std::string(41, ' '), 0, 0), "ok");
  radioReports(kOnVfoA);
  EXPECT_EQ(writes(), Writes{"MR0 05;FB;"});
}

}  // namespace
}  // namespace quorvan::testing
