// The shared radio port driven as the station's other programs drive it: clients' lines in,
// their answers and the radio's bytes out, the radio's reports in, the panel read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/key_code.hpp"
#include "base/pauses.hpp"
#include "context/transmit_guard.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;
using namespace std::chrono_literals;

// The fake whose line can be made to take its time over one write, as a real port's line does:
// the program waits for the text to leave, and clients send or go away meanwhile. Every other
// write leaves at once.
class SlowLinePlatform : public FakePlatform {
 public:
  SlowLinePlatform() {
    serial().whileLeaving =
        [this](std::string_view text) -> std::optional<FakeSerialPort::Leaving> {
      if (!slowWrite_ || slowWrite_->text != text) return std::nullopt;
      const SlowWrite slow = *std::exchange(slowWrite_, std::nullopt);
      const std::size_t before = radioReceived().size();
      slow.happens();
      return FakeSerialPort::Leaving{
          kTimeToLeave, [this, before, watched = slow.watched] {
            answeredMeanwhile_ = takeClientAnswer(watched);
            const Writes all = radioReceived();
            writtenMeanwhile_.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
          }};
    };
  }

  // While the program's write of this text waits to leave, `happens` runs (the clients' side);
  // what the watched client had been answered when the text had left is kept.
  void whileWriting(std::string text, std::function<void()> happens, ClientId watched) {
    slowWrite_ = SlowWrite{std::move(text), std::move(happens), watched};
  }
  // What the watched client had been answered when the text had left, and what the radio had
  // received meanwhile.
  const std::string& answeredMeanwhile() const { return answeredMeanwhile_; }
  const Writes& writtenMeanwhile() const { return writtenMeanwhile_; }

 private:
  struct SlowWrite {
    std::string text;
    std::function<void()> happens;
    ClientId watched;
  };
  // A dozen characters at 4800 baud with two stop bits.
  static constexpr std::chrono::milliseconds kTimeToLeave{28};

  std::optional<SlowWrite> slowWrite_;
  std::string answeredMeanwhile_;
  Writes writtenMeanwhile_;
};

class SharedRadio : public ProgramTestOn<SlowLinePlatform> {
 protected:
  void SetUp() override { startSharingOnCom1(); }
  std::string answerOf(ClientId client) { return radio.takeClientAnswer(client); }
  // How long after the moment given the program last sent the client something.
  std::optional<std::chrono::milliseconds> answeredAfter(
      ClientId client, std::chrono::steady_clock::time_point since) const {
    const auto at = radio.lastAnsweredAt(client);
    if (!at) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(*at - since);
  }
  void later(std::chrono::milliseconds by) {
    radio.advanceClock(by);
    radio.settle();
  }
};

TEST_F(SharedRadio, WithNobodyConnectedThePanelSendsItsOwnBytesOnly) {
  type("k");
  EXPECT_EQ(writes(), Writes{kPoll});
}

TEST_F(SharedRadio, ReadsFromTheCurrentViewSendNothingToTheRadio) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "f\n"), "14195000\n");
  EXPECT_EQ(ask(client, "m\nv\nt\n"), "USB\n500\nVFOA\n0\n");
  EXPECT_EQ(ask(client, "+f\n"), "get_freq:\nFrequency: 14195000\nRPRT 0\n");
  EXPECT_EQ(ask(client, ";\\get_mode\n"), "get_mode:;Mode: USB;Passband: 500;RPRT 0\n");
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(SharedRadio, TheOpeningHandshakeOfANetRigctlClient) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "\\chk_vfo\n"), "0\n");
  const std::string state = ask(client, "\\dump_state\n");
  EXPECT_EQ(state.substr(0, 7), "1\n2003\n");
  EXPECT_EQ(state.substr(state.size() - 5), "done\n");
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(SharedRadio, ASetIsOneWholeCommandInAWriteOfItsOwnAndThePanelFollowsTheReport) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "F 7050000\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FA00007050000;"});
  radioReports({.hz = 7050000});
  EXPECT_EQ(row(4, 48, 10), "  7.050.00");
  // The report may have left before the set arrived: the read asks, and is answered from that.
  EXPECT_EQ(ask(client, "f\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.hz = 7050000});
  EXPECT_EQ(answerOf(client), "7050000\n");

  EXPECT_EQ(ask(client, "M CW 500\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"MD3;FL009009;"});
  radioReports({.hz = 7050000, .mode = '3'});
  EXPECT_EQ(textAndColours(screen(), 4, 72, "CW   ", 13, 0), "ok");

  EXPECT_EQ(ask(client, "T 1\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"TX;"});
  radioReports({.hz = 7050000, .txRx = '1', .mode = '3'});
  EXPECT_EQ(textAndColours(screen(), 8, 5, "XMIT", 12, 0), "ok");
}

TEST_F(SharedRadio, AReadAfterASetAsksTheRadioAtOnceAndIsAnsweredFromItsAnswer) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "V VFOB\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FR1;"});
  EXPECT_EQ(ask(client, "v\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"}) << "asked at once, not after the next key";
  radioReports({.hz = 3573000, .function = '1'});
  EXPECT_EQ(answerOf(client), "") << "a report of the radio's own may predate the set";
  radioAnswersStatus({.hz = 3573000, .function = '1'});
  EXPECT_EQ(answerOf(client), "VFOB\n");
}

TEST_F(SharedRadio, ARadioThatDoesNotReportASetIsAskedSoThePanelFollows) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "U RIT 1\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"RT1;"});
  later(999ms);
  EXPECT_EQ(writes(), Writes{});
  later(1ms);
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioReports({.rit = '1'});
  EXPECT_EQ(textAndColours(screen(), 3, 62, "RIT", 12, 0), "ok");
}

TEST_F(SharedRadio, TheOtherVfoIsAskedOnceForAllTheClientsThatWantIt) {
  const ClientId first = connect();
  const ClientId second = connect();
  EXPECT_EQ(ask(first, "i\n"), "");
  EXPECT_EQ(ask(second, "+i\n"), "");
  EXPECT_EQ(writes(), Writes{"FB;"});
  send("FB00014250000;");
  EXPECT_EQ(answerOf(first), "14250000\n");
  EXPECT_EQ(answerOf(second), "get_split_freq:\nTX Frequency: 14250000\nRPRT 0\n");
  // Now known, it is answered without asking until something is set.
  EXPECT_EQ(ask(first, "i\n"), "14250000\n");
  EXPECT_EQ(writes(), Writes{});
}

// --- reads that need several facts, and the radio's pace -----------------------------------

// A read that needs several facts the view does not hold as of its arrival asks for them all in
// one write, so that they cost one answer time of the radio, not one each.
struct TogetherCase {
  std::string caseName;
  std::string set;  // a set before the read: what the view held may have changed
  std::string setCommand;
  std::string read;
  std::string queries;  // the one write that asks for every fact the read needs
  std::string radioAnswers;
  std::string answer;
};

void PrintTo(const TogetherCase& c, std::ostream* os) {
  *os << c.caseName;
}

class ReadsAskTogether : public SharedRadio, public ::testing::WithParamInterface<TogetherCase> {};

TEST_P(ReadsAskTogether, InOneWrite) {
  const TogetherCase& c = GetParam();
  const ClientId client = connect();
  EXPECT_EQ(ask(client, c.set + "\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{c.setCommand});
  EXPECT_EQ(ask(client, c.read + "\n"), "");
  EXPECT_EQ(writes(), Writes{c.queries});
  send(c.radioAnswers);
  EXPECT_EQ(answerOf(client), c.answer);
  EXPECT_EQ(writes(), Writes{}) << "nothing asked a second time";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsAskTogether,
    ::testing::Values(
        TogetherCase{"SplitFrequencyAfterSplitIsSet", "S 1 VFOB", "FT1;", "i", "FL;IF;FB;",
                     "FL007009;" + ifAnswer({.split = '1'}) + ";FB00007050000;", "7050000\n"},
        TogetherCase{"ModeAfterATune", "F 7074000", "FA00007074000;", "m", "FL;IF;",
                     "FL007009;" + ifAnswer({.hz = 7074000}) + ";", "USB\n500\n"},
        TogetherCase{"BothVfosAfterRitIsSwitchedOn", "U RIT 1", "RT1;", "\\get_rig_info",
                     "FL;IF;FB;", "FL007009;" + ifAnswer({.rit = '1'}) + ";FB00007050000;",
                     "VFO=VFOA Freq=14195000 Mode=USB Width=500 RX=1 TX=1\n"
                     "VFO=VFOB Freq=7050000 Mode=None Width=0 RX=0 TX=0\n"
                     "Split=0 SatMode=0\nRig=TS-450S\nApp=Hamlib\nVersion=20241103 1.1.0\n"
                     "Model=2003\nCRC=0x5f9d156e\n\n"}),
    [](const ::testing::TestParamInfo<TogetherCase>& info) { return info.param.caseName; });

// A radio that has been answering slowly is waited for longer: three times its longest recent
// answer time, two seconds at least and ten at most.
struct PaceCase {
  std::string caseName;
  std::chrono::milliseconds answerTime;
  std::string firstAnswer;  // the first read's, whose answer came after that time
  std::chrono::milliseconds wait;
};

void PrintTo(const PaceCase& c, std::ostream* os) {
  *os << c.caseName;
}

class ReadsWaitForTheRadiosPace : public SharedRadio,
                                  public ::testing::WithParamInterface<PaceCase> {};

TEST_P(ReadsWaitForTheRadiosPace, AsItHasBeenAnswering) {
  const PaceCase& c = GetParam();
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "l STRENGTH\n"), "");
  EXPECT_EQ(writes(), Writes{"SM;"});
  later(c.answerTime);
  send("SM0012;");
  EXPECT_EQ(answerOf(client), c.firstAnswer) << "a late answer still tells the radio's pace";
  later(251ms);  // the reading is old now
  EXPECT_EQ(ask(client, "l STRENGTH\n"), "");
  EXPECT_EQ(writes(), Writes{"SM;"});
  later(c.wait - 1ms);
  EXPECT_EQ(answerOf(client), "");
  later(1ms);
  EXPECT_EQ(answerOf(client), "RPRT -5\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadsWaitForTheRadiosPace,
    ::testing::Values(PaceCase{"AFastRadioTwoSeconds", 300ms, "-11\n", 2000ms},
                      PaceCase{"ASlowRadioThreeOfItsAnswerTimes", 1500ms, "-11\n", 4500ms},
                      PaceCase{"AVerySlowRadioTenSecondsAtMost", 5000ms, "RPRT -5\n", 10000ms}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.caseName; });

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::string offsetText(int hertz) {
  char text[8];
  std::snprintf(text, sizeof text, "%+05d", hertz);
  return text;
}

// The radio moves the RIT/XIT offset only in 10 Hz steps: a far offset is a long run of them,
// which goes a slice at a time, each slice as long as the radio took about a second over by
// the slice before. The client that asked is answered once the first slice is written (not
// after the whole run, which on a radio that reports every step takes minutes, far past a
// Hamlib client's time-out); another client's read is answered from the report after a slice.
TEST_F(SharedRadio, AFarOffsetGoesInSlicesAndAnotherClientsReadIsAnsweredBetweenThem) {
  const ClientId stepping = connect();
  const ClientId reading = connect();
  EXPECT_EQ(ask(stepping, "J 240\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{repeated("RU;", 24)}) << "a near offset goes whole";

  EXPECT_EQ(ask(stepping, "J 9990\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.offset = "+0240"});
  EXPECT_EQ(writes(), Writes{repeated("RU;", 8) + "FL;IF;"});
  EXPECT_EQ(answerOf(stepping), "RPRT 0\n") << "answered once the first slice is written";
  EXPECT_EQ(ask(reading, "f\n"), "") << "the slice's own question answers it";
  EXPECT_EQ(writes(), Writes{});
  later(300ms);
  radioAnswersStatus({.offset = "+0320"});
  EXPECT_EQ(answerOf(reading), "14195000\n");
  later(199ms);
  EXPECT_EQ(writes(), Writes{}) << "the radio may still be reporting its steps";
  later(1ms);
  // 8 steps took 300 ms: the next slice holds the steps of about a second.
  EXPECT_EQ(writes(), Writes{repeated("RU;", 26) + "FL;IF;"});
  int offset = 320 + 260;
  // The radio now answers at once: the slices grow to their longest.
  for (int slice = 0; slice < 3; ++slice) {
    radioAnswersStatus({.offset = offsetText(offset)});
    later(200ms);
    EXPECT_EQ(writes(), Writes{repeated("RU;", 256) + "FL;IF;"}) << slice;
    offset += 2560;
  }
  radioAnswersStatus({.offset = offsetText(offset)});
  later(200ms);
  EXPECT_EQ(writes(), Writes{repeated("RU;", (9990 - offset) / 10)}) << "the last, whole";
  radioAnswersStatus({.offset = "+9990"});
  later(2s);
  EXPECT_EQ(writes(), Writes{}) << "the radio holds the offset: the run is over";
  EXPECT_EQ(answerOf(stepping), "") << "one answer";
}

// A radio that does not follow the steps (or another client stepping the other way) does not
// keep a far offset stepping: no more steps go than it wanted at first and a slice.
TEST_F(SharedRadio, AFarOffsetTheRadioDoesNotFollowIsNotSteppedForever) {
  const ClientId stepping = connect();
  EXPECT_EQ(ask(stepping, "J 9990\n"), "RPRT 0\n");
  std::vector<std::size_t> slices;
  for (Writes w = writes(); !w.empty(); w = writes()) {
    ASSERT_EQ(w.size(), 1u);
    const std::string& text = w.front();
    slices.push_back(text.size() / 3);
    if (!text.ends_with("FL;IF;")) break;
    EXPECT_EQ(text, repeated("RU;", static_cast<int>(slices.back()) - 2) + "FL;IF;");
    slices.back() -= 2;
    radioAnswersStatus({});  // the offset stays where it was
    later(200ms);
  }
  EXPECT_EQ(slices, (std::vector<std::size_t>{8, 256, 256, 256, 256, 223}));
  radioAnswersStatus({});
  later(2s);
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(answerOf(stepping), "");
}

// The client that asked goes on at once: its next requests are answered between the slices,
// from the radio's reports of the steps on their way.
TEST_F(SharedRadio, TheClientThatAskedAFarOffsetIsServedBetweenItsSlices) {
  const ClientId stepping = connect();
  EXPECT_EQ(ask(stepping, "J 9990\nj\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{repeated("RU;", 8) + "FL;IF;"});
  later(300ms);
  radioAnswersStatus({.offset = "+0080"});
  EXPECT_EQ(answerOf(stepping), "80\n");
  EXPECT_EQ(ask(stepping, "f\nU RIT 1\n"), "14195000\nRPRT 0\n");
  EXPECT_EQ(writes(), Writes{"RT1;"}) << "switching RIT on leaves the run alone";
  later(200ms);
  EXPECT_EQ(writes(), Writes{repeated("RU;", 26) + "FL;IF;"});
}

// A slice whose report does not come is asked about again once its question counts as lost,
// and the run goes on in the shortest slices: the radio is slow, or has dropped what it got.
TEST_F(SharedRadio, AFarOffsetsRunAsksAgainWhenASlicesReportIsLost) {
  const ClientId stepping = connect();
  EXPECT_EQ(ask(stepping, "J 9990\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{repeated("RU;", 8) + "FL;IF;"});
  later(1999ms);
  EXPECT_EQ(writes(), Writes{});
  later(1ms);
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.offset = "+0080"});
  later(200ms);
  EXPECT_EQ(writes(), Writes{repeated("RU;", 4) + "FL;IF;"});
}

// A later offset that has to ask the radio first ends the run as it asks: no slice goes between
// its question and its steps, which would then start from an offset the radio no longer holds.
TEST_F(SharedRadio, ALaterOffsetEndsTheRunBeforeItAsksTheRadio) {
  const ClientId stepping = connect();
  const ClientId other = connect();
  EXPECT_EQ(ask(stepping, "J 9990\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{repeated("RU;", 8) + "FL;IF;"});
  radioAnswersStatus({.offset = "+0080"});
  EXPECT_EQ(ask(other, "U XIT 1\nZ 70\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"XT1;", "FL;IF;"}));
  later(1s);
  EXPECT_EQ(writes(), Writes{}) << "the radio is slow to answer; the run waits no more";
  radioAnswersStatus({.offset = "+0080", .xit = '1'});
  EXPECT_EQ(writes(), Writes{"RD;"});
  EXPECT_EQ(answerOf(other), "RPRT 0\n");
  radioAnswersStatus({.offset = "+0070", .xit = '1'});
  later(5s);
  EXPECT_EQ(writes(), Writes{});
}

// What takes the place of what is left of a far offset's run, once its first slice is on the
// line: a later offset from any client (which waits for the slice's report and steps from
// there), the panel's offset keys, the last command winning as on the front panel. Nothing of
// the run is written after it.
class OffsetRun : public SharedRadio {
 public:
  // For the cases' own steps.
  using SharedRadio::ask;
  using SharedRadio::pressScan;
  using SharedRadio::writes;
};

struct RunReplaced {
  std::string caseName;
  std::function<void(OffsetRun&, ClientId stepping, ClientId other)> happens;
  Writes then;  // what the radio gets once the slice's report has come
};

void PrintTo(const RunReplaced& c, std::ostream* os) {
  *os << c.caseName;
}

class AFarOffsetsRun : public OffsetRun, public ::testing::WithParamInterface<RunReplaced> {};

TEST_P(AFarOffsetsRun, EndsWhereSomethingElseMovesTheOffset) {
  const RunReplaced& c = GetParam();
  const ClientId stepping = connect();
  const ClientId other = connect();
  EXPECT_EQ(ask(stepping, "J 9990\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{repeated("RU;", 8) + "FL;IF;"});
  c.happens(*this, stepping, other);
  radioAnswersStatus({.offset = "+0080"});
  later(200ms);
  EXPECT_EQ(writes(), c.then);
  radioAnswersStatus({});
  later(5s);
  EXPECT_EQ(writes(), Writes{}) << "nothing more of the run";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AFarOffsetsRun,
    ::testing::Values(RunReplaced{"AnotherClientsClear",
                                  [](OffsetRun& t, ClientId, ClientId other) {
                                    EXPECT_EQ(t.ask(other, "J 0\n"), "")
                                        << "after the slice's report";
                                  },
                                  {"RC;"}},
                      RunReplaced{"ItsOwnNextOffset",
                                  [](OffsetRun& t, ClientId stepping, ClientId) {
                                    EXPECT_EQ(t.ask(stepping, "J 200\n"), "");
                                  },
                                  {repeated("RU;", 12)}},
                      RunReplaced{"AnotherClientsXit",
                                  [](OffsetRun& t, ClientId, ClientId other) {
                                    EXPECT_EQ(t.ask(other, "Z -100\n"), "");
                                  },
                                  {"RC;" + repeated("RD;", 10)}},
                      RunReplaced{"ThePanelsClearKey",
                                  [](OffsetRun& t, ClientId, ClientId) {
                                    t.pressScan(scan::kF8);
                                    EXPECT_EQ(t.writes(), Writes{"rc;" + kPoll});
                                  },
                                  {}},
                      RunReplaced{"ThePanelsStepKey",
                                  [](OffsetRun& t, ClientId, ClientId) {
                                    t.pressScan(scan::kF6);
                                    EXPECT_EQ(t.writes(), Writes{"rd;" + kPoll});
                                  },
                                  {}}),
    [](const ::testing::TestParamInfo<RunReplaced>& info) { return info.param.caseName; });

TEST_F(SharedRadio, AReadTheRadioDoesNotAnswerTimesOutAfterTwoSeconds) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "l STRENGTH\n"), "");
  EXPECT_EQ(writes(), Writes{"SM;"});
  later(1999ms);
  EXPECT_EQ(answerOf(client), "");
  later(1ms);
  EXPECT_EQ(answerOf(client), "RPRT -5\n");
  // The client's next line is served as usual.
  EXPECT_EQ(ask(client, "f\n"), "14195000\n");
}

TEST_F(SharedRadio, TheSMeterReadingIsAnsweredAsItArrivesNotAfterThePanelsBar) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "l STRENGTH\n"), "");
  EXPECT_EQ(writes(), Writes{"SM;"});
  const auto arrived = radio.now();
  send("SM0020;");
  EXPECT_EQ(answerOf(client), "20\n");
  EXPECT_EQ(answeredAfter(client, arrived), 0ms) << "not after the bar's pause on the panel";
}

TEST_F(SharedRadio, ClientsAreNotHeldUpByAClientThatWaitsForTheRadio) {
  const ClientId waiting = connect();
  const ClientId other = connect();
  EXPECT_EQ(ask(waiting, "i\nf\n"), "");
  EXPECT_EQ(ask(other, "f\n"), "14195000\n");
  send("FB00014250000;");
  EXPECT_EQ(answerOf(waiting), "14250000\n14195000\n") << "its lines are answered in order";
}

TEST_F(SharedRadio, ThePanelKeepsWorkingWhileAClientWaits) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "i\n"), "");
  EXPECT_EQ(writes(), Writes{"FB;"});
  pressScan(scan::kF6);
  EXPECT_EQ(writes(), Writes{"rd;" + kPoll});
  send("FB00014250000;");
  // The answer to the read's own query, which the radio had before the key's command.
  EXPECT_EQ(answerOf(client), "14250000\n");
}

TEST_F(SharedRadio, ClientsAreServedWhileADialogueWaitsForAKey) {
  const ClientId client = connect();
  pressScan(scan::kF4);  // the mode prompt waits for a digit
  EXPECT_EQ(ask(client, "f\n"), "14195000\n");
  EXPECT_EQ(ask(client, "F 7000000\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FA00007000000;"});
  type("3");
  EXPECT_EQ(writes(), Writes{"md3;" + kPoll});
}

TEST_F(SharedRadio, ClientsAreServedWhileALineIsTyped) {
  const ClientId client = connect();
  pressScan(scan::kAltE);
  type("DL1AB");  // the callsign, not yet ended by Enter
  EXPECT_EQ(ask(client, "v\n"), "VFOA\n");
}

// The panel's waits that no step boundary may interrupt: the meter bars' pauses inside the
// answer handling, and a write's wait for its text to leave the line.

TEST_F(SharedRadio, ReadsFromTheViewAreAnsweredWhileTheSMeterBarHolds) {
  const ClientId client = connect();
  const auto arrived = radio.now();
  // The bar's pause begins before the program looks at the client.
  radio.arriveTogether([&] {
    radio.clientSends(client, "f\nl STRENGTH\n");
    radio.radioSends("SM0012;");
  });
  radio.settle();
  EXPECT_EQ(answerOf(client), "14195000\n-11\n");
  EXPECT_EQ(answeredAfter(client, arrived), 0ms) << "answered during the pause, not after it";
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(SharedRadio, ASetSentDuringAMeterPauseIsWrittenAfterItWithItsClientsLinesBehindIt) {
  const ClientId setter = connect();
  const ClientId reader = connect();
  const auto arrived = radio.now();
  radio.arriveTogether([&] {
    radio.clientSends(setter, "F 7050000\nf\n");
    radio.clientSends(reader, "v\n");
    radio.radioSends("SM0012;");
  });
  radio.settle();
  EXPECT_EQ(answerOf(reader), "VFOA\n");
  EXPECT_EQ(answeredAfter(reader, arrived), 0ms);
  EXPECT_EQ(answerOf(setter), "RPRT 0\n");
  EXPECT_EQ(answeredAfter(setter, arrived), pauses::kSMeterBar);
  EXPECT_EQ(writes(), (Writes{"FA00007050000;", "FL;IF;"}));
  radioAnswersStatus({.hz = 7050000});
  EXPECT_EQ(answerOf(setter), "7050000\n") << "its read waited behind its set";
}

TEST_F(SharedRadio, AReadThatTimesOutDuringAMeterPauseIsToldSoOnTime) {
  const ClientId client = connect();
  const auto asked = radio.now();
  EXPECT_EQ(ask(client, "i\n"), "");
  EXPECT_EQ(writes(), Writes{"FB;"});
  later(1900ms);
  send("RM10005;");  // the reading's bar stays up for longer than the read has left
  EXPECT_EQ(answerOf(client), "RPRT -5\n");
  EXPECT_EQ(answeredAfter(client, asked), 2000ms);
}

TEST_F(SharedRadio, ReadsFromTheViewAreAnsweredWhileThePanelsWriteLeavesTheLine) {
  const ClientId client = connect();
  radio.whileWriting(
      kPoll, [&] { radio.clientSends(client, "f\nv\n"); }, client);
  type("k");
  EXPECT_EQ(radio.answeredMeanwhile(), "14195000\nVFOA\n");
  EXPECT_EQ(radio.writtenMeanwhile(), Writes{});
  EXPECT_EQ(writes(), Writes{kPoll});
}

TEST_F(SharedRadio, ReadsFromTheViewAreAnsweredWhileAnotherClientsSetLeavesTheLine) {
  const ClientId setter = connect();
  const ClientId reader = connect();
  radio.whileWriting(
      "FA00007050000;", [&] { radio.clientSends(reader, "f\n"); }, reader);
  EXPECT_EQ(ask(setter, "F 7050000\n"), "RPRT 0\n");
  EXPECT_EQ(radio.answeredMeanwhile(), "14195000\n") << "the radio has not had the set yet";
  EXPECT_EQ(radio.writtenMeanwhile(), Writes{});
  EXPECT_EQ(writes(), Writes{"FA00007050000;"});
  EXPECT_EQ(ask(reader, "f\n"), "") << "now the set is on the radio, its report is awaited";
}

TEST_F(SharedRadio, AClientsLinesBehindItsSetWaitWhileTheSetLeavesTheLine) {
  const ClientId setter = connect();
  radio.whileWriting(
      "FA00007050000;", [] {}, setter);
  EXPECT_EQ(ask(setter, "F 7050000\nf\n"), "RPRT 0\n");
  EXPECT_EQ(radio.answeredMeanwhile(), "") << "not even its set's own reply yet";
  radioAnswersStatus({.hz = 7050000});
  EXPECT_EQ(answerOf(setter), "7050000\n");
}

TEST_F(SharedRadio, AClientThatGoesAwayWhileItsSetLeavesTheLineLeavesNothingBehind) {
  const ClientId setter = connect();
  const ClientId reader = connect();
  radio.whileWriting(
      "FA00007050000;",
      [&] {
        radio.disconnectClient(setter);
        radio.clientSends(reader, "f\n");
      },
      reader);
  radio.clientSends(setter, "F 7050000\nf\n");
  radio.settle();
  EXPECT_EQ(radio.answeredMeanwhile(), "14195000\n");
  EXPECT_EQ(writes(), Writes{"FA00007050000;"});
  EXPECT_EQ(ask(reader, "f\n"), "");
  radioAnswersStatus({.hz = 7050000});
  EXPECT_EQ(answerOf(reader), "7050000\n");
  EXPECT_EQ(answerOf(setter), "");
}

TEST_F(SharedRadio, AReadThatNeedsTheRadioDuringAWriteIsAskedAtOnce) {
  const ClientId client = connect();
  radio.whileWriting(
      kPoll, [&] { radio.clientSends(client, "i\nf\n"); }, client);
  type("k");
  EXPECT_EQ(radio.answeredMeanwhile(), "");
  EXPECT_EQ(radio.writtenMeanwhile(), Writes{"FB;"}) << "not after the panel's next turn";
  EXPECT_EQ(writes(), (Writes{kPoll, "FB;"}));
  send("FB00014250000;");
  EXPECT_EQ(answerOf(client), "14250000\n14195000\n");
}

TEST_F(SharedRadio, WhileTheMemoryScreensHoldTheRadioReadsComeFromTheViewAndSetsAreRefused) {
  const ClientId client = connect();
  type("u");
  EXPECT_EQ(ask(client, "f\n"), "14195000\n");
  EXPECT_EQ(ask(client, "F 7000000\n"), "RPRT -14\n");
  EXPECT_EQ(ask(client, "+i\n"), "get_split_freq:\nRPRT -14\n");
  EXPECT_EQ(writes(), Writes{});
  type("4");
  EXPECT_EQ(writes(), Writes{kPoll});
  EXPECT_EQ(ask(client, "F 7000000\n"), "RPRT 0\n");
}

// --- reads beside hostile setters ---------------------------------------------------------

// A set that changes nothing brings no report from the radio: the reads beside it ask the
// radio themselves and are answered at once from its answer, not after a time-out.
TEST_F(SharedRadio, ASetTheRadioDoesNotReportOnLeavesNoReadWaiting) {
  const ClientId setter = connect();
  const ClientId reader = connect();
  EXPECT_EQ(ask(setter, "M USB 0\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"MD2;FL007007;"});
  EXPECT_EQ(ask(reader, "f\nm\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({});
  EXPECT_EQ(answerOf(reader), "14195000\nUSB\n500\n");
}

// However many sets follow a read's query, the read is answered by the answer to that query.
TEST_F(SharedRadio, AReaderAmongAFloodOfSetsIsAnsweredByTheAnswerToItsOwnQuery) {
  std::vector<ClientId> setters;
  for (int i = 0; i < 8; ++i) setters.push_back(connect());
  const ClientId reader = connect();
  radio.arriveTogether([&] {
    for (ClientId c : setters) radio.clientSends(c, "M USB 2400\n");
    radio.clientSends(reader, "f\n");
  });
  radio.settle();
  const Writes first = writes();
  EXPECT_EQ(std::count(first.begin(), first.end(), "FL;IF;"), 1) << "one query for the reader";
  for (int round = 0; round < 5; ++round) {
    radio.arriveTogether([&] {
      for (ClientId c : setters) {
        radio.clientSends(c, round % 2 == 0 ? "F 7074000\n" : "M USB 2400\n");
      }
    });
    radio.settle();
  }
  EXPECT_EQ(answerOf(reader), "") << "its answer has not come";
  radioAnswersStatus({.hz = 7074000});
  EXPECT_EQ(answerOf(reader), "7074000\n");
  // The frequency sets wait for the radio to say which VFO is in use after the sets before
  // them; each of the radio's answers lets every setter on, and each set is answered.
  for (int turn = 0; turn < 20; ++turn) {
    const Writes w = writes();
    const auto queries = std::count(w.begin(), w.end(), "FL;IF;");
    if (queries == 0) break;
    for (long q = 0; q < queries; ++q) radioAnswersStatus({.hz = 7074000});
  }
  for (ClientId c : setters) {
    EXPECT_EQ(answerOf(c), "RPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\nRPRT 0\n") << c;
  }
}

// --- clients that shut their sending side -------------------------------------------------

struct HalfClosed {
  std::string caseName;
  std::string sent;  // then the client sends no more
  Writes written;
  std::string radioAnswers;  // the radio's answers to what was written
  std::string answered;
};

void PrintTo(const HalfClosed& c, std::ostream* os) {
  *os << c.caseName;
}

class SharedRadioHalfClosed : public SharedRadio,
                              public ::testing::WithParamInterface<HalfClosed> {};

TEST_P(SharedRadioHalfClosed, GetsEveryAnswerAndEveryCommandCarriedOutBeforeTheClose) {
  const HalfClosed& c = GetParam();
  const ClientId client = connect();
  radio.clientSends(client, c.sent);
  radio.clientEndsInput(client);
  radio.settle();
  for (int i = 0; i < 4 && !radio.clientClosed(client); ++i) {
    const Writes w = writes();
    if (w.empty()) break;
    for (const std::string& text : w)
      EXPECT_NE(std::find(c.written.begin(), c.written.end(), text), c.written.end()) << text;
    if (!c.radioAnswers.empty()) send(c.radioAnswers);
  }
  EXPECT_EQ(answerOf(client), c.answered);
  EXPECT_TRUE(radio.clientClosed(client));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SharedRadioHalfClosed,
    ::testing::Values(
        HalfClosed{"AReadThatNeedsTheRadio", "l STRENGTH\n", {"SM;"}, "SM0012;", "-11\n"},
        HalfClosed{"ASetThenARead",
                   "F 7100000\nf\n",
                   {"FA00007100000;", "FL;IF;"},
                   "FL007009;" + ifAnswer({.hz = 7100000}) + ";",
                   "RPRT 0\n7100000\n"},
        HalfClosed{"EveryCommandCarriedOutToTheLast",
                   "M CW 0\nV VFOB\nV VFOA\n",
                   {"MD3;FL007007;", "FR1;", "FR0;"},
                   "",
                   "RPRT 0\nRPRT 0\nRPRT 0\n"},
        HalfClosed{"TheLastLineWithoutItsLineEnd", "v", {}, "", "VFOA\n"}),
    [](const ::testing::TestParamInfo<HalfClosed>& info) { return info.param.caseName; });

TEST_F(SharedRadio, AClientEndingItsLinesWithCarriageReturnsAloneIsAnswered) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "f\r"), "14195000\n");
  EXPECT_EQ(ask(client, "v\rt\r"), "VFOA\n0\n");
}

// --- the transmitter a client left keyed ------------------------------------------------

const std::string kReleasedRow =
    std::string(17, ' ') + " A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT " + std::string(17, ' ');

TEST_F(SharedRadio, AClientThatKeyedAndVanishedHasItsKeyReleasedAndThePanelSaysSo) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "T 1\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"TX;"});
  radioReports({.txRx = '1'});
  radio.disconnectClient(client);
  radio.settle();
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(row(25), kReleasedRow);
  EXPECT_EQ(coloursOfRun(screen(), 25, 18, 46, 15, 4), "ok");
  later(3000ms);
  EXPECT_EQ(row(25), std::string(80, ' ')) << "said for a moment";
}

TEST_F(SharedRadio, AClientThatUnkeyedLeavesNothingToRelease) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "T 1\nT 0\n"), "RPRT 0\nRPRT 0\n");
  writes();
  radio.disconnectClient(client);
  radio.settle();
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(SharedRadio, TheOperatorsKeyIsTheOperatorsAndIsLeftAlone) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "T 1\n"), "RPRT 0\n");
  writes();
  radioReports({.txRx = '1'});
  pressScan(scan::kF10);  // the operator releases it
  EXPECT_EQ(writes(), Writes{"rx;" + kPoll});
  radioReports({.txRx = '0'});
  pressScan(scan::kF10);  // and keys it again: the operator's own key
  EXPECT_EQ(writes(), Writes{"tx;" + kPoll});
  radioReports({.txRx = '1'});
  radio.disconnectClient(client);
  radio.settle();
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(row(25), std::string(80, ' '));
}

TEST_F(SharedRadio, AClientsKeyStandingWhenTheProgramEndsIsReleased) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "T 1\n"), "RPRT 0\n");
  writes();
  type("q");
  ASSERT_TRUE(radio.ended());
  EXPECT_EQ(writes(), Writes{"RX;"});
}

TEST_F(SharedRadio, AClientsKeyStandingWhenTheProgramRestartsIsReleased) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "\\set_vfo_opt 1\nT VFOA 1\n"), "RPRT 0\nRPRT 0\n");
  writes();
  type("!");
  EXPECT_EQ(writes(), Writes{"RX;"});
}

// --- the transmit time limit ------------------------------------------------------------

const std::string kLimitRow =
    std::string(25, ' ') + " TRANSMIT TIME LIMIT: RX SENT " + std::string(25, ' ');

TEST_F(SharedRadio, AClientsKeyIsEndedAtTheTransmitLimitAndItsNextKeyIsCountedAgain) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "T 1\n"), "RPRT 0\n");
  const auto keyedAt = radio.now();
  EXPECT_EQ(writes(), Writes{"TX;"});
  later(1s);
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.txRx = '1'});
  later(kDefaultTransmitLimit - 1s - 1ms);
  EXPECT_EQ(writes(), Writes{});
  later(1ms);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(radio.lastRadioWriteAt(), keyedAt + kDefaultTransmitLimit);
  EXPECT_EQ(row(25), kLimitRow);
  EXPECT_EQ(coloursOfRun(screen(), 25, 26, 30, 15, 4), "ok");
  radioReports({});
  // The key went with the RX: the client's leaving has nothing left to release.
  radio.disconnectClient(client);
  radio.settle();
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(row(25), kLimitRow);

  later(1min);
  const ClientId again = connect();
  EXPECT_EQ(ask(again, "T 1\n"), "RPRT 0\n");
  const auto keyedAgainAt = radio.now();
  EXPECT_EQ(writes(), Writes{"TX;"});
  later(1s);
  writes();
  radioAnswersStatus({.txRx = '1'});
  later(kDefaultTransmitLimit - 1s - 1ms);
  EXPECT_EQ(writes(), Writes{});
  later(1ms);
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(radio.lastRadioWriteAt(), keyedAgainAt + kDefaultTransmitLimit);
}

// The transmitter stays keyed from the first keying on: a client that keys it again does not
// make the transmission longer.
TEST_F(SharedRadio, AKeyingWhileTheTransmitterIsKeyedDoesNotStartTheCountAgain) {
  pressScan(scan::kF10);
  EXPECT_EQ(writes(), Writes{"tx;" + kPoll});
  const auto keyedAt = radio.now();
  radioAnswersStatus({.txRx = '1'});
  later(kDefaultTransmitLimit / 2);
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "T 1\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"TX;"});
  later(1s);
  writes();
  radioAnswersStatus({.txRx = '1'});
  later(std::chrono::duration_cast<std::chrono::milliseconds>(keyedAt + kDefaultTransmitLimit -
                                                              radio.now()));
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(radio.lastRadioWriteAt(), keyedAt + kDefaultTransmitLimit);
}

TEST_F(SharedRadio, AClientsReleaseEndsTheCount) {
  const ClientId keyer = connect();
  EXPECT_EQ(ask(keyer, "T 1\n"), "RPRT 0\n");
  later(1s);
  writes();
  radioAnswersStatus({.txRx = '1'});
  EXPECT_EQ(ask(connect(), "T 0\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"RX;"});
  later(1s);
  writes();
  radioAnswersStatus({});
  later(kDefaultTransmitLimit * 2);
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(row(25), std::string(80, ' '));
}

// --- what a client changes shows on the panel ---------------------------------------------

TEST_F(SharedRadio, VfoBSetByAClientShowsOnItsRowWhileVfoAIsInUse) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "I 7025000\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FB00007025000;FB;"});
  send("FB00007025000;");
  EXPECT_EQ(textAndColours(screen(), 5, 39, "VFO ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(screen(), 5, 43, "B  - ", 11, 0), "ok");
  EXPECT_EQ(textAndColours(screen(), 5, 48, "  7.025.00", 15, 0), "ok");
  EXPECT_EQ(row(5, 37, 1), " ") << "the marker stays on VFO A";
  EXPECT_EQ(row(4, 48, 10), " 14.195.00");
}

TEST_F(SharedRadio, TheMemoryChannelSetByAClientShowsOnItsRowWhileAVfoIsInUse) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "E 5\n"), "RPRT 0\n");
  // The radio's report of the new channel is asked before its contents: the radio answers in
  // order, so the contents come after a report that names their channel.
  EXPECT_EQ(writes(), Writes{"MC 05;IF;MR0 05;"});
  radioReports({.channel = "05"});
  send("MR0 050002107400030000 ;");
  EXPECT_EQ(textAndColours(screen(), 6, 39, "M.CH ", 15, 0), "ok");
  EXPECT_EQ(textAndColours(screen(), 6, 44, "05 -", 11, 0), "ok");
  EXPECT_EQ(textAndColours(screen(), 6, 48, " 21.074.00", 15, 0), "ok");
  EXPECT_EQ(textAndColours(screen(), 6, 72, "CW   ", 13, 0), "ok");
  EXPECT_EQ(row(4, 37, 1), "\x10") << "the marker stays on VFO A";
}

TEST_F(SharedRadio, TheContentsOfAChannelTheReportDoesNotNameStayOffItsRow) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "E 5\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"MC 05;IF;MR0 05;"});
  radioReports({.channel = "07"});  // the operator turned on to channel 07 meanwhile
  send("MR0 050002107400030000 ;");
  EXPECT_EQ(row(6, 39, 40), std::string(40, ' ')) << "channel 05's contents are not channel 07's";
}

// --- split mode and VFO mode ---------------------------------------------------------------

TEST_F(SharedRadio, SplitModeIsSetOnTheTransmitVfoAndReadBackAsTheRadioReportsIt) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "X USB 2700\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FR1;MD2;FL;IF;FR0;FT1;"});
  // The radio reports VFO B with its new mode while it is selected, then VFO A in split.
  send("FL007009;" + ifAnswer({.hz = 7050000, .mode = '2', .function = '1'}) + ";");
  EXPECT_EQ(textAndColours(screen(), 5, 72, "USB  ", 10, 0), "ok");
  EXPECT_EQ(ask(client, "x\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.split = '1'});
  EXPECT_EQ(answerOf(client), "USB\n2700\n");
  EXPECT_EQ(ask(client, "X USB 2700\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{}) << "VFO B holds that mode and split is on";
}

TEST_F(SharedRadio, InVfoModeAReadOfVfoBAnswersVfoBsFrequency) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "\\set_vfo_opt 1\n\\chk_vfo\n"), "RPRT 0\n1\n");
  EXPECT_EQ(ask(client, "f VFOB\n"), "");
  EXPECT_EQ(writes(), Writes{"FB;"});
  send("FB00007050000;");
  EXPECT_EQ(answerOf(client), "7050000\n");
  EXPECT_EQ(ask(client, "f VFOA\n+f currVFO\n"),
            "14195000\nget_freq: currVFO\nFrequency: 14195000\nRPRT 0\n");
}

// --- the exchanges of Hamlib's newer clients -------------------------------------------------

// One request of a client library and the lines it then reads: every line it waits for must
// come, and nothing more (a line too many would be read as the next request's answer).
struct Exchange {
  std::string request;
  int lines;  // -1: up to "done"
};

// How many lines of the text form the answer the client reads, from its start.
std::size_t linesRead(const std::string& text, int lines) {
  if (lines < 0) {
    const auto done = text.find("\ndone\n");
    return done == std::string::npos ? std::string::npos : done + 6;
  }
  std::size_t at = 0;
  for (int i = 0; i < lines; ++i) {
    at = text.find('\n', at);
    if (at == std::string::npos) return at;
    ++at;
  }
  return at;
}

void replay(SharedRadio& fixture, ClientId client, const std::vector<Exchange>& exchanges,
            const std::function<std::string(const std::string&)>& ask) {
  for (const Exchange& e : exchanges) {
    const std::string answer = ask(e.request);
    const std::size_t end = linesRead(answer, e.lines);
    ASSERT_NE(end, std::string::npos) << e.request << " left the client waiting for a line";
    EXPECT_EQ(end, answer.size()) << e.request << " answered a line too many: " << answer;
  }
  static_cast<void>(fixture);
  static_cast<void>(client);
}

// Hamlib 4.6 and later open the connection so (rig_open and netrigctl_open), and the current
// development version asks for streams after the capability block; then a mode set and PTT, as
// the live clients send them (tests/rigctl/recorded, replayed whole by rigctl_recorded_test):
// the library reads the PTT back from what it set, so no read follows the key.
const std::vector<Exchange> kNewerOpening = {
    {"\\get_powerstat\n", 1}, {"\\chk_vfo\n", 1}, {"\\dump_state\n", -1},
    {"+\\stream_caps\n", 2},  {"v\n", 1},         {"f\n", 1},
    {"\\get_powerstat\n", 1},
};
// Every mode set asks for the lock first, reading its value and its RPRT; then PTT.
const std::vector<Exchange> kNewerModeSetAndPtt = {
    {"\\get_lock_mode\n", 2},
    {"M USB 2400\n", 1},
    {"T 1\n", 1},
    {"T 0\n", 1},
};

TEST_F(SharedRadio, ANewerHamlibClientsOpeningModeSetAndPttLeaveNoLineMissing) {
  const ClientId client = connect();
  replay(*this, client, kNewerOpening, [&](const std::string& line) { return ask(client, line); });
  EXPECT_EQ(writes(), Writes{});
  replay(*this, client, kNewerModeSetAndPtt,
         [&](const std::string& line) { return ask(client, line); });
  EXPECT_EQ(writes(), (Writes{"MD2;FL007007;", "TX;", "RX;"}));
}

TEST_F(SharedRadio, AModeLockedByOneClientIsTakenAndNotCarriedOutForAnother) {
  const ClientId locker = connect();
  const ClientId other = connect();
  EXPECT_EQ(ask(locker, "\\set_lock_mode 1\n"), "RPRT 0\n");
  EXPECT_EQ(ask(other, "\\get_lock_mode\nM CW 500\n"), "1\nRPRT 0\nRPRT 0\n");
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(ask(locker, "\\set_lock_mode 0\n"), "RPRT 0\n");
  EXPECT_EQ(ask(other, "M CW 500\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"MD3;FL009009;"});
}

struct BadInput {
  std::string caseName;
  std::string text;
  std::string answer;
};

void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.caseName;
}

class SharedRadioBadInput : public SharedRadio, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SharedRadioBadInput, GetsAnErrorAndTheClientTheRadioAndThePanelGoOn) {
  const ClientId client = connect();
  const ClientId bystander = connect();
  EXPECT_EQ(ask(client, GetParam().text), GetParam().answer);
  EXPECT_EQ(writes(), Writes{});
  EXPECT_FALSE(radio.clientClosed(client));
  EXPECT_EQ(ask(client, "f\n"), "14195000\n");
  EXPECT_EQ(ask(bystander, "v\n"), "VFOA\n");
  type("k");
  EXPECT_EQ(writes(), Writes{kPoll});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SharedRadioBadInput,
    ::testing::Values(BadInput{"UnknownCommand", "@\n", "RPRT -4\n"},
                      BadInput{"UnknownLongCommand", "+\\warp_drive 9\n",
                               "warp_drive: 9\nRPRT -4\n"},
                      BadInput{"BinaryBytes", std::string("\x00\x01\xff\xfe\n", 5), "RPRT -8\n"},
                      BadInput{"EscapeSequence", "\x1b[A\x1b[2J\n", "RPRT -8\n"},
                      BadInput{"LongerThanALine", std::string(1500, 'F') + "\n", "RPRT -8\n"},
                      BadInput{"MissingArgument", "F\n", "RPRT -1\n"},
                      BadInput{"NotAFrequency", "F fourteen\n", "RPRT -1\n"},
                      BadInput{"NotOnThisRadio", "\\set_powerstat 0\n", "RPRT -11\n"},
                      BadInput{"BlankLinesAskNothing", "\n\r\n  \n", ""}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.caseName; });

TEST_F(SharedRadio, AClientThatGoesAwayMidCommandLeavesNothingBehind) {
  const ClientId client = connect();
  const ClientId other = connect();
  EXPECT_EQ(ask(client, "F 70"), "");
  radio.disconnectClient(client);
  radio.settle();
  EXPECT_EQ(writes(), Writes{});
  EXPECT_EQ(ask(other, "f\n"), "14195000\n");
}

TEST_F(SharedRadio, AClientThatGoesAwayWhileItWaitsForTheRadioLeavesNothingBehind) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "i\n"), "");
  radio.disconnectClient(client);
  radio.settle();
  send("FB00014250000;");
  later(3s);
  const ClientId next = connect();
  EXPECT_EQ(ask(next, "i\n"), "14250000\n");
}

TEST_F(SharedRadio, SixteenClientsAtOnceAreEachAnsweredWithoutRadioTraffic) {
  std::vector<ClientId> clients;
  for (int i = 0; i < 16; ++i) clients.push_back(connect());
  for (ClientId c : clients) radio.clientSends(c, "f\nm\nt\nv\n");
  radio.settle();
  for (ClientId c : clients) EXPECT_EQ(answerOf(c), "14195000\nUSB\n500\n0\nVFOA\n");
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(SharedRadio, AClientBeyondTheLimitTakesThePlaceOfTheOneIdleLongest) {
  std::vector<ClientId> clients;
  for (int i = 0; i < 64; ++i) {
    clients.push_back(connect());
    later(1s);
  }
  // A logger that polls keeps its place; so does the one whose read waits for the radio.
  const ClientId logger = clients[0];
  EXPECT_EQ(ask(logger, "f\n"), "14195000\n");
  const ClientId waiting = clients[1];
  EXPECT_EQ(ask(waiting, "i\n"), "");
  std::vector<ClientId> late;
  for (int i = 0; i < 6; ++i) late.push_back(connect());
  EXPECT_FALSE(radio.clientClosed(logger));
  EXPECT_FALSE(radio.clientClosed(waiting));
  // The idle ones go in the order they came.
  for (int i = 2; i < 8; ++i) EXPECT_TRUE(radio.clientClosed(clients[i])) << i;
  for (int i = 8; i < 64; ++i) EXPECT_FALSE(radio.clientClosed(clients[i])) << i;
  for (const ClientId c : late) EXPECT_EQ(ask(c, "v\n"), "VFOA\n");
  send("FB00007050000;");
  EXPECT_EQ(answerOf(waiting), "7050000\n");
  EXPECT_EQ(ask(logger, "t\n"), "0\n");
}

TEST_F(SharedRadio, ALineThatDoesNotEndWithinTenSecondsIsCutAndNothingOfItIsCarriedOut) {
  // However the line comes: in one piece, a byte a second, or behind a request answered.
  const std::vector<std::vector<std::string>> dribbles = {
      {"F 7074000"}, {"F", " ", "7", "0", "7", "4", "0", "0", "0"}, {"f\nF 7074000"}};
  for (const auto& pieces : dribbles) {
    SCOPED_TRACE(pieces.front());
    const ClientId client = connect();
    std::string answered;
    for (const std::string& piece : pieces) {
      answered += ask(client, piece);
      later(1s);
    }
    later(10s - std::chrono::seconds(pieces.size()) - 1ms);
    answered += answerOf(client);
    EXPECT_FALSE(radio.clientClosed(client)) << "not before its time";
    later(1ms);
    EXPECT_EQ(answered + answerOf(client),
              std::string(pieces.size() == 1 && pieces[0].starts_with("f") ? "14195000\n" : "") +
                  "RPRT -5\n");
    EXPECT_TRUE(radio.clientClosed(client));
    radio.clientSends(client, "\n");
    radio.settle();
    EXPECT_EQ(writes(), Writes{}) << "the line is not a command";
  }
  // A line that ends in time is carried out.
  const ClientId slow = connect();
  EXPECT_EQ(ask(slow, "F 7074"), "");
  later(9s);
  EXPECT_EQ(ask(slow, "000\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), Writes{"FA00007074000;"});
  EXPECT_FALSE(radio.clientClosed(slow));
}

TEST_F(SharedRadio, SlowAndIdleClientsFillingThePortDoNotShutANewOneOut) {
  std::vector<ClientId> idle, slow;
  for (int i = 0; i < 70; ++i) idle.push_back(connect());
  for (int i = 0; i < 70; ++i) slow.push_back(connect());
  // Each second's byte is taken before the clock moves on, so that the time limit counts from
  // the first one.
  for (int second = 0; second < 5; ++second) {
    for (const ClientId c : slow) radio.clientSends(c, "f");
    radio.settle();
    later(1s);
  }
  const ClientId late = connect();
  EXPECT_EQ(ask(late, "f\n"), "14195000\n");
  for (const ClientId c : idle) EXPECT_TRUE(radio.clientClosed(c)) << "the idle ones went first";
  // The slow ones are cut when their time is up, whatever they send.
  for (int second = 5; second < 10; ++second) {
    for (const ClientId c : slow) radio.clientSends(c, "f");
    radio.settle();
    later(1s);
  }
  for (const ClientId c : slow) EXPECT_TRUE(radio.clientClosed(c));
  EXPECT_EQ(ask(late, "v\n"), "VFOA\n");
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(SharedRadio, AClientLeavingFreesItsPlaceForOneArrivingAtTheSameMoment) {
  std::vector<ClientId> clients;
  for (int i = 0; i < 64; ++i) clients.push_back(radio.connectClient());
  radio.settle();
  radio.disconnectClient(clients[0]);
  const ClientId late = radio.connectClient();
  radio.clientSends(late, "v\n");
  radio.settle();
  EXPECT_FALSE(radio.clientClosed(late));
  EXPECT_EQ(answerOf(late), "VFOA\n");
}

TEST_F(SharedRadio, HundredsOfConnectsAndDisconnectsLeaveTheServerAsItWas) {
  for (int i = 0; i < 500; ++i) {
    const ClientId c = radio.connectClient();
    radio.clientSends(c, i % 2 == 0 ? "f\n" : "i\n");
    radio.disconnectClient(c);
  }
  radio.settle();
  std::vector<ClientId> clients;
  for (int i = 0; i < 64; ++i) clients.push_back(connect());
  for (ClientId c : clients) EXPECT_FALSE(radio.clientClosed(c));
  EXPECT_EQ(ask(clients.back(), "f\n"), "14195000\n");
}

TEST_F(SharedRadio, AFloodOfCommandsIsAnsweredInOrder) {
  const ClientId client = connect();
  std::string flood;
  for (int i = 0; i < 2000; ++i) flood += "f\n";
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += "14195000\n";
  EXPECT_EQ(ask(client, flood), expected);
  EXPECT_EQ(writes(), Writes{});
}

TEST_F(SharedRadio, AClientThatSendsFarAheadOfItsAnswersIsDisconnected) {
  const ClientId client = connect();
  std::string flood = "i\n";  // waits for the radio; what follows piles up
  while (flood.size() < 20 * 1024) flood += "f\n";
  EXPECT_EQ(ask(client, flood), "");
  EXPECT_TRUE(radio.clientClosed(client));
  const ClientId other = connect();
  EXPECT_EQ(ask(other, "f\n"), "14195000\n");
}

TEST_F(SharedRadio, QuitIsAcknowledgedAndTheConnectionClosed) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "q\nf\n"), "RPRT 0\n");
  EXPECT_TRUE(radio.clientClosed(client));
}

TEST_F(SharedRadio, AfterARestartClientsAreServedByTheNewRun) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "i\n"), "");
  type("!");
  // The new run has no radio link until the port is chosen: the waiting read goes on there.
  EXPECT_EQ(answerOf(client), "RPRT -6\n");
  EXPECT_EQ(ask(client, "f\n"), "RPRT -6\n");
  EXPECT_EQ(ask(client, "\\chk_vfo\n"), "0\n");
  type("1");
  writes();
  radioReports({.hz = 3573000});
  radioAnswersStatus({.hz = 3573000});
  EXPECT_EQ(ask(client, "f\n"), "3573000\n");
}

// A restart came while a read waited, with lines queued behind it and one half sent: the new
// run answered none of them, and read the rest of the half line as a line of its own.
TEST_F(SharedRadio, ARestartDropsNoRequestAndCutsNoLineInTwo) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "i\nf\n+v\n\\chk_v"), "");
  type("!");
  EXPECT_EQ(answerOf(client), "RPRT -6\nRPRT -6\nget_vfo:\nRPRT -6\n");
  EXPECT_EQ(ask(client, "fo\n"), "0\n");
  type("1");
  writes();
  radioReports({.hz = 3573000});
  radioAnswersStatus({.hz = 3573000});
  EXPECT_EQ(ask(client, "f\n"), "3573000\n");
}

TEST_F(SharedRadio, AReadStillWaitingWhenTheProgramEndsIsAnsweredAsTimedOut) {
  const ClientId client = connect();
  EXPECT_EQ(ask(client, "i\nf\n"), "");
  type("q");
  ASSERT_TRUE(radio.ended());
  EXPECT_EQ(answerOf(client), "RPRT -5\n");
}

TEST_F(SharedRadio, WhenThePortFailsClientsAreToldTheLinkIsDown) {
  const ClientId client = connect();
  radio.setClearToSend(false);
  EXPECT_EQ(ask(client, "F 7000000\n"), "RPRT -5\n") << "the write timed out";
  type("k");  // the panel's own write fails too and shows the port error screen
  EXPECT_EQ(row(16, 23, 35), " Press C to continue or Q to quit. ");
  EXPECT_EQ(ask(client, "f\n"), "RPRT -6\n");
}

}  // namespace
}  // namespace quorvan::testing
