// The transmit time limit with the radio not shared: the panel's own key (F10) keys the
// transmitter, the virtual clock runs to the limit, and the radio's bytes, the moment they are
// written and row 25 are read back. The clients' keyings are limited the same way (see
// share_server_test and flrig_port_test).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "base/key_code.hpp"
#include "flow/program.hpp"
#include "support/case_names.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;
using namespace std::chrono_literals;

const std::string kLimitRow =
    std::string(25, ' ') + " TRANSMIT TIME LIMIT: RX SENT " + std::string(25, ' ');
const std::string kBlankRow(80, ' ');

class TransmitLimit : public ProgramTest {
 public:
  using ProgramTest::pressScan;
  using ProgramTest::radioReports;
  using ProgramTest::send;
  using ProgramTest::writes;

 protected:
  explicit TransmitLimit(std::chrono::seconds limit = 120s) : limit_(limit) {}
  void SetUp() override {
    radio.runs(
        [this](Platform& platform) { return runProgram(platform, SharingChoices{}, limit_); });
    // The radio answers the start batch and the first poll as the radio it is.
    startOnCom1();
    radioReports({});
    // The questions for the rows out of use, asked once a run after the first IF report.
    EXPECT_EQ(writes(), Writes{kRowQueriesOnVfoA});
    send("FL007009;");
    send("FL007009;");
    radioReports({});
  }
  void later(std::chrono::milliseconds by) {
    radio.advanceClock(by);
    radio.settle();
  }
  // F10 while the radio reports receiving: the panel keys the transmitter. When it did.
  std::chrono::steady_clock::time_point keyWithF10() {
    pressScan(scan::kF10);
    EXPECT_EQ(writes(), Writes{"tx;" + kPoll});
    return radio.now();
  }
  // Moves the clock on to the moment given.
  void until(std::chrono::steady_clock::time_point moment) {
    later(std::chrono::duration_cast<std::chrono::milliseconds>(moment - radio.now()));
  }

  std::chrono::seconds limit_;

 public:
  // The radio answers the poll batch written with the key, as the radio it is: after the key.
  void radioAnswersThePoll(char txRx) {
    send("FL007009;PT05;FS0;");
    radioReports({.txRx = txRx});
  }
};

TEST_F(TransmitLimit, AKeyOfF10IsEndedAtTheLimitAndThePanelSaysSoForAMoment) {
  const auto keyedAt = keyWithF10();
  radioAnswersThePoll('1');
  until(keyedAt + limit_ - 1ms);
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(row(25), kBlankRow);
  const Screen before = screen();
  later(1ms);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(radio.lastRadioWriteAt(), keyedAt + limit_);
  EXPECT_EQ(row(25), kLimitRow);
  EXPECT_EQ(coloursOfRun(screen(), 25, 26, 30, 15, 4), "ok");
  for (int col = 1; col <= 80; ++col) {
    if (col < 26 || col > 55) {
      EXPECT_EQ(screen().at(25, col), before.at(25, col)) << "the rest of the row as it was";
    }
  }
  radioReports({});
  EXPECT_EQ(row(8, 5, 4), "RCVE");
  later(2999ms);
  EXPECT_EQ(row(25), kLimitRow);
  later(1ms);
  EXPECT_EQ(row(25), kBlankRow) << "said for a moment";
  EXPECT_EQ(writes(), Writes{}) << "once";

  // The next keying is counted from its own start.
  later(10s);
  const auto keyedAgainAt = keyWithF10();
  radioAnswersThePoll('1');
  until(keyedAgainAt + limit_ - 1ms);
  EXPECT_EQ(writes(), Writes{});
  later(1ms);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(row(25), kLimitRow);
}

// What happens between the keying and the limit, and whether "RX;" is then sent.
struct Meanwhile {
  const char* name;
  std::function<void(TransmitLimit&)> happens;
  Writes atTheLimit;
};
void PrintTo(const Meanwhile& c, std::ostream* out) {
  *out << c.name;
}

class TransmitLimitMeanwhile : public TransmitLimit,
                               public ::testing::WithParamInterface<Meanwhile> {};

TEST_P(TransmitLimitMeanwhile, DecidesWhetherRxIsSentAtTheLimit) {
  const auto keyedAt = keyWithF10();
  GetParam().happens(*this);
  until(keyedAt + limit_ + 10s);
  EXPECT_EQ(writes(), GetParam().atTheLimit);
  EXPECT_EQ(row(25), GetParam().atTheLimit.empty() ? kBlankRow : kLimitRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransmitLimitMeanwhile,
    ::testing::Values(Meanwhile{"the radio reports transmitting",
                                [](TransmitLimit& t) { t.radioAnswersThePoll('1'); },
                                {"RX;"}},
                      Meanwhile{"the operator releases with F10",
                                [](TransmitLimit& t) {
                                  t.radioAnswersThePoll('1');
                                  t.pressScan(scan::kF10);
                                  EXPECT_EQ(t.writes(), Writes{"rx;" + kPoll});
                                  t.radioAnswersThePoll('0');
                                },
                                {}},
                      Meanwhile{"the radio reports receiving after the key",
                                [](TransmitLimit& t) { t.radioAnswersThePoll('0'); },
                                {}},
                      Meanwhile{"the radio reports transmitting then receiving, unasked",
                                [](TransmitLimit& t) {
                                  t.radioAnswersThePoll('1');
                                  t.radioReports({});
                                },
                                {}},
                      // An answer to a query written before the key, or a report the radio sent
                      // before it took the key, still says receiving: it tells nothing of the key.
                      Meanwhile{"a report from before the key says receiving",
                                [](TransmitLimit& t) {
                                  t.radioReports({});
                                  t.radioAnswersThePoll('1');
                                },
                                {"RX;"}},
                      Meanwhile{"the radio answers nothing", [](TransmitLimit&) {}, {"RX;"}}),
    testing_support::CaseNameFromPrint());

// The microphone's PTT keys the radio without the program: the operator's hand holds it.
TEST_F(TransmitLimit, ATransmissionTheProgramDidNotKeyIsNotCounted) {
  send("FL007009;");
  radioReports({.txRx = '1'});
  EXPECT_EQ(row(8, 5, 4), "XMIT");
  later(limit_ * 3);
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(row(25), kBlankRow);
}

// A meter's bar stands in a pause inside the answer handling, which nothing else interrupts;
// the limit is kept there too.
TEST_F(TransmitLimit, TheLimitFallsDueOnTimeInsideAMetersPause) {
  const auto keyedAt = keyWithF10();
  radioAnswersThePoll('1');
  until(keyedAt + limit_ - 300ms);
  send("RM10005;");
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(radio.lastRadioWriteAt(), keyedAt + limit_);
  EXPECT_EQ(radio.now(), keyedAt + limit_ + 300ms) << "the bar stood its whole time";
}

// A dialogue that reads a typed line (the contact's callsign) leaves the radio's answers in the
// port; the limit acts there all the same.
TEST_F(TransmitLimit, TheLimitFallsDueWhileALineIsTyped) {
  const auto keyedAt = keyWithF10();
  radioAnswersThePoll('1');
  pressScan(scan::kAltE);
  type("DL1");
  until(keyedAt + limit_);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(radio.lastRadioWriteAt(), keyedAt + limit_);
}

// A restart leaves the radio keyed: its count goes on.
TEST_F(TransmitLimit, TheCountGoesOnAcrossARestart) {
  const auto keyedAt = keyWithF10();
  radioAnswersThePoll('1');
  later(limit_ / 2);
  type("!");
  type("1");
  EXPECT_EQ(writes(), (Writes{std::string(cat::kStartBatch), kPoll}));
  radioReports({.txRx = '1'});
  EXPECT_EQ(writes(), Writes{kRowQueriesOnVfoA}) << "asked again in the new run";
  until(keyedAt + limit_ - 1ms);
  EXPECT_EQ(writes(), Writes{});
  later(1ms);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(row(25), kLimitRow);
}

// While the memory-file screens hold the radio's answers, the limit still acts; the panel says
// so when it is back within the moment.
TEST_F(TransmitLimit, TheLimitActsBehindTheMemoryScreens) {
  const auto keyedAt = keyWithF10();
  radioAnswersThePoll('1');
  until(keyedAt + limit_ - 1s);
  type("u");
  writes();
  until(keyedAt + limit_);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_NE(row(25), kLimitRow) << "not over the memory screens";
  later(2s);
  type("4");
  EXPECT_EQ(writes(), Writes{kPoll});
  EXPECT_EQ(row(25), kLimitRow) << "back on the panel within the moment";
}

class NoTransmitLimit : public TransmitLimit {
 protected:
  NoTransmitLimit() : TransmitLimit(0s) {}
};

TEST_F(NoTransmitLimit, ZeroSendsNothingHoweverLongTheKeyStands) {
  keyWithF10();
  radioAnswersThePoll('1');
  later(std::chrono::hours(48));
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(row(25), kBlankRow);
}

// Nothing watches the transmitter once the program has ended: a keying it made is ended as it
// quits or a signal ends it, limit or none; what the radio itself keyed, or a key already
// released, is left as it is.
struct EndCase {
  std::string name;
  bool keyed;         // F10 keyed the transmitter
  char reportedTxRx;  // what the radio then reports
  bool bySignal;      // SIGTERM instead of Q
  Writes expected;
};

class TransmitLimitAtTheEnd : public TransmitLimit,
                              public ::testing::WithParamInterface<EndCase> {};

TEST_P(TransmitLimitAtTheEnd, EndsAKeyingThatStands) {
  const EndCase& c = GetParam();
  if (c.keyed) keyWithF10();
  radioAnswersThePoll(c.reportedTxRx);
  later(5s);
  if (c.bySignal) {
    radio.sendSignal(SIGTERM);
    radio.settle();
  } else {
    type("q");
  }
  EXPECT_TRUE(radio.ended());
  EXPECT_EQ(writes(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransmitLimitAtTheEnd,
    ::testing::Values(EndCase{"keyed_then_Q", true, '1', false, {"RX;"}},
                      EndCase{"keyed_then_SIGTERM", true, '1', true, {"RX;"}},
                      EndCase{"keyed_and_released_on_the_radio_then_Q", true, '0', false, {}},
                      EndCase{"not_keyed_then_Q", false, '0', false, {}},
                      EndCase{"keyed_by_the_radio_itself_then_Q", false, '1', false, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(NoTransmitLimit, AKeyingThatStandsIsStillEndedAsTheProgramQuits) {
  keyWithF10();
  radioAnswersThePoll('1');
  later(std::chrono::hours(1));
  type("q");
  EXPECT_TRUE(radio.ended());
  EXPECT_EQ(writes(), Writes{"RX;"});
}

}  // namespace
}  // namespace quorvan::testing
