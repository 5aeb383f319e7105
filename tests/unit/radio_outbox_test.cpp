// The outbox between the program's writes and the radio's port: what waits while the radio holds
// clear-to-send off, the order the letters go and are told in, what a failure takes with it, and
// the letters an outcome posts.
#include "context/radio_outbox.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvan::testing {
namespace {

// A port whose clear-to-send and line the test holds: it records what was put to it.
class HeldLinePort : public SerialPort {
 public:
  bool clearToSend = true;
  bool lineBusy = false;               // what was put has not left yet
  std::optional<FailureCode> failPut;  // the next put throws this
  std::vector<std::string> device;     // every text put, in order

  void open(int) override {}
  void close() override {}
  bool isOpen() const override { return true; }
  void write(std::string_view text) override { device.emplace_back(text); }
  bool put(std::string_view text) override {
    if (failPut) throw Failure(*std::exchange(failPut, std::nullopt), "held");
    if (!clearToSend) return false;
    device.emplace_back(text);
    return true;
  }
  bool sent() override { return !lineBusy; }
  std::size_t waiting() override { return 0; }
  std::string read(std::size_t) override { return {}; }
};

// What the outbox told, in order: "+TEXT" delivered, "!TEXT" failed.
class Outcomes {
 public:
  RadioOutbox::Outcome hearing() {
    return [this](const Letter& letter, const Failure* failure) {
      told.push_back((failure == nullptr ? "+" : "!") + letter.text);
    };
  }
  std::vector<std::string> told;
};

using Texts = std::vector<std::string>;

TEST(RadioOutbox, LettersWaitWhileClearToSendIsOffAndThenGoInTheOrderWritten) {
  HeldLinePort port;
  RadioOutbox outbox;
  Outcomes outcomes;
  port.clearToSend = false;
  outbox.post({"FA00007050000;", 0});
  outbox.post({"IF;", 7});
  outbox.send(port, outcomes.hearing());
  outbox.post({"RX;", 0});
  outbox.send(port, outcomes.hearing());
  EXPECT_EQ(port.device, Texts{});
  EXPECT_EQ(outcomes.told, Texts{});
  EXPECT_FALSE(outbox.empty());
  port.clearToSend = true;
  outbox.send(port, outcomes.hearing());
  EXPECT_EQ(port.device, (Texts{"FA00007050000;", "IF;", "RX;"}));
  EXPECT_EQ(outcomes.told, (Texts{"+FA00007050000;", "+IF;", "+RX;"}));
  EXPECT_TRUE(outbox.empty());
}

TEST(RadioOutbox, ALetterIsDeliveredOnlyOnceItHasLeftOnTheLine) {
  HeldLinePort port;
  RadioOutbox outbox;
  Outcomes outcomes;
  port.lineBusy = true;
  outbox.post({"FL;IF;", 0});
  outbox.send(port, outcomes.hearing());
  outbox.post({"FB;", 3});
  outbox.send(port, outcomes.hearing());
  EXPECT_EQ(port.device, (Texts{"FL;IF;", "FB;"})) << "put behind the one on its way";
  EXPECT_EQ(outcomes.told, Texts{});
  port.lineBusy = false;
  outbox.send(port, outcomes.hearing());
  EXPECT_EQ(outcomes.told, (Texts{"+FL;IF;", "+FB;"}));
  outbox.send(port, outcomes.hearing());
  EXPECT_EQ(outcomes.told.size(), 2U) << "each told once";
}

TEST(RadioOutbox, AFailureFailsTheLettersOnTheirWayAndBehindAndTheNextIsTriedAfresh) {
  HeldLinePort port;
  RadioOutbox outbox;
  Outcomes outcomes;
  port.lineBusy = true;
  outbox.post({"FA00007050000;", 0});
  outbox.send(port, outcomes.hearing());
  port.clearToSend = false;
  outbox.post({"IF;", 4});
  outbox.send(port, outcomes.hearing());
  port.failPut = FailureCode::DeviceTimeout;
  outbox.post({"RX;", 0});
  outbox.send(port, outcomes.hearing());
  EXPECT_EQ(outcomes.told, (Texts{"!FA00007050000;", "!IF;", "!RX;"}));
  EXPECT_TRUE(outbox.empty());
  port.clearToSend = true;
  port.lineBusy = false;
  outbox.post({"FB;", 0});
  outbox.send(port, outcomes.hearing());
  EXPECT_EQ(outcomes.told.back(), "+FB;");
  EXPECT_EQ(port.device, (Texts{"FA00007050000;", "FB;"}));
}

TEST(RadioOutbox, ALetterAnOutcomePostsGoesBehindTheOthersAndAtTheNextSend) {
  HeldLinePort port;
  RadioOutbox outbox;
  std::vector<std::string> told;
  outbox.post({"FA00007050000;", 1});
  outbox.post({"FB;", 2});
  const RadioOutbox::Outcome outcome = [&](const Letter& letter, const Failure*) {
    told.push_back(letter.text);
    // A set answered, then its follow-up asked: the outbox is in order while it is told.
    if (letter.ticket == 1) outbox.post({"IF;", 3});
  };
  outbox.send(port, outcome);
  EXPECT_EQ(told, (Texts{"FA00007050000;", "FB;"}));
  EXPECT_EQ(port.device, (Texts{"FA00007050000;", "FB;"})) << "not sent from inside the outcome";
  outbox.send(port, outcome);
  EXPECT_EQ(port.device, (Texts{"FA00007050000;", "FB;", "IF;"}));
  EXPECT_EQ(told.back(), "IF;");
  EXPECT_TRUE(outbox.empty());
}

}  // namespace
}  // namespace quorvan::testing
