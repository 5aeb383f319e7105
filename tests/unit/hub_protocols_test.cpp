// One radio hub serving two protocols at once: Hamlib's rigctl on its port and, beside it, a
// tiny line protocol that exists only here, plugged in as any second protocol is (a
// PeerProtocol on a port of its own). Their clients share the radio view, the order of the
// radio writes, the rule that makes the panel follow a set, and the guard that releases a
// transmitter a client left keyed; each port keeps its own 64 clients.
#include <gtest/gtest.h>

#include <charconv>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "flow/program.hpp"
#include "hub/peer_protocol.hpp"
#include "protocol/radio_commands.hpp"
#include "rigctl/rigctl_protocol.hpp"
#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

using Writes = std::vector<std::string>;
using namespace std::chrono_literals;

// The tiny protocol, one request a line: "freq?" reads the frequency in use ("freq N"),
// "freq N" sets it, "key" and "unkey" key and release the transmitter ("ok"); anything else
// gets "error".
class TinySession : public share::PeerSession {
 public:
  void receive(std::string_view bytes) override { arriving_ += bytes; }
  void endOfInput() override {}
  std::size_t backlog() const override { return arriving_.size(); }
  bool nextRequest() override {
    const auto end = arriving_.find('\n');
    if (end == std::string::npos) return false;
    current_ = arriving_.substr(0, end);
    arriving_.erase(0, end + 1);
    return true;
  }
  bool usesRadio() const override { return true; }
  share::Step attempt(const share::Sight& sight) override {
    share::Step step;
    if (current_ == "freq?") {
      if (!sight.known(share::Fact::Status)) {
        step.needs = {share::Fact::Status};
        return step;
      }
      step.answer = "freq " + std::to_string(sight.view.status()->hertz) + "\n";
      return step;
    }
    step.answer = "ok\n";
    long long hertz = 0;
    if (current_ == "key") {
      step.radioCommand = "TX;";
    } else if (current_ == "unkey") {
      step.radioCommand = "RX;";
    } else if (current_.starts_with("freq ") &&
               std::from_chars(current_.data() + 5, current_.data() + current_.size(), hertz).ec ==
                   std::errc()) {
      step.radioCommand = frequencyCommand('A', hertz);
    } else {
      step.answer = "error\n";
    }
    return step;
  }
  std::string refusal(share::HubRefusal) override { return "error\n"; }

 private:
  std::string arriving_;
  std::string current_;
};

class TinyProtocol : public share::PeerProtocol {
 public:
  std::unique_ptr<share::PeerSession> openSession() override {
    return std::make_unique<TinySession>();
  }
};

constexpr SharedPort kTinyPort{9};
constexpr SharedPort kUnservedPort{10};

class TwoProtocols : public ProgramTest {
 protected:
  void SetUp() override {
    radio.runs([this](Platform& platform) {
      return runProgram(platform, {{kRigctlPort, &rigctl}, {kTinyPort, &tiny}});
    });
    startSharingOnCom1();
  }
  std::string answerOf(ClientId client) { return radio.takeClientAnswer(client); }

  share::RigctlProtocol rigctl;
  TinyProtocol tiny;
};

TEST_F(TwoProtocols, BothAreAnsweredFromTheOneViewAndOneQueryServesBoth) {
  const ClientId hamlib = connect(kRigctlPort);
  const ClientId other = connect(kTinyPort);
  EXPECT_EQ(ask(hamlib, "f\n"), "14195000\n");
  EXPECT_EQ(ask(other, "freq?\n"), "freq 14195000\n");
  EXPECT_EQ(writes(), Writes{}) << "both from the view";
  // One client's set makes the view stale for both: their reads share one query.
  EXPECT_EQ(ask(other, "freq 7050000\n"), "ok\n");
  EXPECT_EQ(writes(), Writes{"FA00007050000;"});
  EXPECT_EQ(ask(hamlib, "f\n"), "");
  EXPECT_EQ(ask(other, "freq?\n"), "");
  EXPECT_EQ(writes(), Writes{"FL;IF;"});
  radioAnswersStatus({.hz = 7050000});
  EXPECT_EQ(answerOf(hamlib), "7050000\n");
  EXPECT_EQ(answerOf(other), "freq 7050000\n");
  EXPECT_EQ(row(4, 48, 10), "  7.050.00") << "the panel shows it too";
}

// One schedule: each set in a write of its own, the clients taking their turns in the order
// they connected, whatever their protocol, and the panel's write whole between them.
TEST_F(TwoProtocols, TheirSetsTakeTurnsInOneScheduleBetweenThePanelsOwnWrites) {
  const ClientId hamlib = connect(kRigctlPort);
  const ClientId other = connect(kTinyPort);
  radio.arriveTogether([&] {
    radio.clientSends(other, "freq 7060000\n");
    radio.clientSends(hamlib, "M CW 0\n");
  });
  radio.settle();
  EXPECT_EQ(writes(), (Writes{"MD3;FL007007;", "FA00007060000;"}));
  radio.arriveTogether([&] {
    radio.clientSends(other, "freq 7070000\nfreq 7080000\n");
    radio.clientSends(hamlib, "M USB 0\n");
    radio.type("k");
  });
  radio.settle();
  EXPECT_EQ(writes(), (Writes{"MD2;FL007007;", "FA00007070000;", "FA00007080000;", kPoll}));
  EXPECT_EQ(answerOf(hamlib), "RPRT 0\nRPRT 0\n");
  EXPECT_EQ(answerOf(other), "ok\nok\nok\n");
}

TEST_F(TwoProtocols, ThePanelFollowsTheSetsOfBothByOneQueryWhenTheRadioStaysSilent) {
  const ClientId hamlib = connect(kRigctlPort);
  const ClientId other = connect(kTinyPort);
  EXPECT_EQ(ask(other, "freq 14195000\n"), "ok\n");
  EXPECT_EQ(ask(hamlib, "M USB 0\n"), "RPRT 0\n");
  EXPECT_EQ(writes(), (Writes{"FA00014195000;", "MD2;FL007007;"}));
  radio.advanceClock(999ms);
  radio.settle();
  EXPECT_EQ(writes(), Writes{});
  radio.advanceClock(1ms);
  radio.settle();
  EXPECT_EQ(writes(), Writes{"FL;IF;"}) << "one second after the last set, once";
}

const std::string kReleasedRow =
    std::string(17, ' ') + " A CLIENT LEFT THE TRANSMITTER KEYED: RX SENT " + std::string(17, ' ');

TEST_F(TwoProtocols, TheTransmitterGuardWatchesTheClientsOfBoth) {
  const ClientId hamlib = connect(kRigctlPort);
  const ClientId other = connect(kTinyPort);
  EXPECT_EQ(ask(other, "key\n"), "ok\n");
  EXPECT_EQ(writes(), Writes{"TX;"});
  radio.disconnectClient(hamlib);
  radio.settle();
  EXPECT_EQ(writes(), Writes{}) << "the rigctl client did not key it";
  radio.disconnectClient(other);
  radio.settle();
  EXPECT_EQ(writes(), Writes{"RX;"});
  EXPECT_EQ(row(25), kReleasedRow);
}

TEST_F(TwoProtocols, AKeyReleasedByAClientOfTheOtherProtocolLeavesNothingToRelease) {
  const ClientId hamlib = connect(kRigctlPort);
  const ClientId other = connect(kTinyPort);
  EXPECT_EQ(ask(hamlib, "T 1\n"), "RPRT 0\n");
  EXPECT_EQ(ask(other, "unkey\n"), "ok\n");
  EXPECT_EQ(writes(), (Writes{"TX;", "RX;"}));
  EXPECT_EQ(ask(other, "key\n"), "ok\n");
  EXPECT_EQ(writes(), Writes{"TX;"});
  radio.disconnectClient(hamlib);
  radio.settle();
  EXPECT_EQ(writes(), Writes{}) << "the key that stands is the other client's";
  radio.disconnectClient(other);
  radio.settle();
  EXPECT_EQ(writes(), Writes{"RX;"});
}

TEST_F(TwoProtocols, EachPortKeepsItsOwnSixtyFourClients) {
  std::vector<ClientId> hamlib, other;
  for (int i = 0; i < 64; ++i) hamlib.push_back(radio.connectClient(kRigctlPort));
  radio.settle();
  radio.advanceClock(1s);
  for (int i = 0; i < 65; ++i) other.push_back(radio.connectClient(kTinyPort));
  radio.settle();
  // The 65th of the second port takes the place of that port's first, though the first port's
  // clients have been idle longer.
  for (int i = 0; i < 64; ++i) EXPECT_FALSE(radio.clientClosed(hamlib[i])) << i;
  EXPECT_TRUE(radio.clientClosed(other[0]));
  for (int i = 1; i < 65; ++i) EXPECT_FALSE(radio.clientClosed(other[i])) << i;
  EXPECT_EQ(ask(other[64], "freq?\n"), "freq 14195000\n");
  EXPECT_EQ(ask(hamlib[63], "f\n"), "14195000\n");
}

TEST_F(TwoProtocols, AClientOfAPortNoProtocolIsServedOnIsTurnedAway) {
  const ClientId stray = radio.connectClient(kUnservedPort);
  radio.clientSends(stray, "f\n");
  radio.settle();
  EXPECT_TRUE(radio.clientClosed(stray));
  EXPECT_EQ(answerOf(stray), "");
  EXPECT_EQ(ask(connect(kRigctlPort), "f\n"), "14195000\n");
}

}  // namespace
}  // namespace quorvan::testing
