// The IF answer: exactly 37 characters before ';' in every receive function, spaces at 14-18,
// and every field in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio_talk.hpp"
#include "sim/cat_answers.hpp"

namespace quorvan::sim {
namespace {

using testing::talk;

TEST(SimInformationAnswer, SameLayoutInEveryFunction) {
  const std::vector<std::string> setups = {"FR0;",       "FR1;",          "FR2;MC 05;",
                                           "FR2;MC 42;", "FR2;MC 10;TX;", "RD;RD;RT1;",
                                           "FT1;TX;",    "FR2;FT0;TX;"};
  for (const std::string& setup : setups) {
    SCOPED_TRACE(setup);
    SimulatedRadio radio;
    talk(radio, setup);
    const std::string answer = talk(radio, "IF;");
    ASSERT_EQ(answer.size(), kInformationLength + 1);
    EXPECT_EQ(answer.substr(0, 2), "IF");
    EXPECT_EQ(answer.substr(13, 5), "     ");
    EXPECT_EQ(answer.back(), ';');
    EXPECT_TRUE(answer[18] == '+' || answer[18] == '-');
    for (std::size_t i = 2; i < kInformationLength; ++i) {
      if (i >= 13 && i <= 18) continue;
      EXPECT_TRUE(answer[i] >= '0' && answer[i] <= '9') << "position " << i + 1;
    }
    EXPECT_EQ(answer[36], '0');
  }
}

TEST(SimInformationAnswer, OffsetIsSignedFourDigits) {
  struct Case {
    int offsetHz;
    const char* field;
  };
  for (const Case& c : std::vector<Case>{{0, "+0000"},
                                         {120, "+0120"},
                                         {-1500, "-1500"},
                                         {9999, "+9999"},
                                         {-9999, "-9999"},
                                         {-10, "-0010"}}) {
    RadioState state = startState();
    state.offsetHz = c.offsetHz;
    EXPECT_EQ(informationAnswer(state).substr(18, 5), c.field);
  }
}

TEST(SimInformationAnswer, EveryFieldInItsPlace) {
  RadioState state = startState();
  state.vfoBFrequency = 28'123'450;
  state.vfoBMode = Mode::CwReverse;
  // Transmitting in split, the answer describes the transmit VFO, B here.
  state.receiveFunction = Function::VfoA;
  state.transmitFunction = Function::VfoB;
  state.offsetHz = -320;
  state.ritOn = true;
  state.channel = 42;
  state.transmitting = true;
  state.scanning = true;
  state.toneOn = true;
  state.toneNumber = 17;
  //                                     1         2         3
  //                            1234567890123456789012345678901234567
  EXPECT_EQ(informationAnswer(state), "IF00028123450     -032010042171111170;");
}

// While transmitting in split the radio's display shows the transmit VFO or channel, and the IF
// answer describes it: frequency, mode, function and tone. Receiving, it describes the receive
// function; split off, transmitting changes nothing but the transmit flag.
TEST(SimInformationAnswer, SplitTransmitDescribesTheTransmitFunction) {
  struct Case {
    const char* setup;
    const char* shown;  // positions 3-13 (frequency), then 29-31 (transmitting, mode, function)
  };
  //                       VFO A 14.195 MHz USB, VFO B 7.050 MHz LSB, channel 10 29.620 MHz FM
  for (const Case& c : std::vector<Case>{{"FT1;", "00014195000 020"},
                                         {"FT1;TX;", "00007050000 111"},
                                         {"FT1;TX;RX;", "00014195000 020"},
                                         {"FR1;FT0;TX;", "00014195000 120"},
                                         {"MC 10;FR2;FT0;TX;", "00014195000 120"},
                                         {"MC 10;FT2;TX;", "00029620000 142"},
                                         {"TX;", "00014195000 120"}}) {
    SCOPED_TRACE(c.setup);
    SimulatedRadio radio;
    talk(radio, c.setup);
    const std::string answer = talk(radio, "IF;");
    EXPECT_EQ(answer.substr(2, 11) + " " + answer.substr(28, 3), c.shown);
  }
  // The channel's tone goes with the channel: on while transmitting on channel 10 only.
  SimulatedRadio radio;
  EXPECT_EQ(talk(radio, "MC 10;FT2;IF;").substr(33, 3), "008");
  EXPECT_EQ(talk(radio, "TX;IF;").substr(33, 3), "108");
}

TEST(SimInformationAnswer, MemoryShowsTheChannelsToneAndVfoTheRadios) {
  RadioState state = startState();
  state.toneNumber = 20;
  state.channel = 10;
  EXPECT_EQ(informationAnswer(state).substr(33, 3), "020");
  state.receiveFunction = Function::Memory;
  state.transmitFunction = Function::Memory;
  state.memoryMode = Mode::Fm;
  EXPECT_EQ(informationAnswer(state).substr(33, 3), "108");
}

}  // namespace
}  // namespace quorvan::sim
