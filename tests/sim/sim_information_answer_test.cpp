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
                                           "FR2;MC 42;", "FR2;MC 10;TX;", "RD;RD;RT1;"};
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
  state.receiveFunction = Function::VfoB;
  state.transmitFunction = Function::VfoA;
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
