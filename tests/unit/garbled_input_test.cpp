// Whatever the line delivers, the program keeps running: random answers with known heads and
// random bytes are processed without a crash, and a proper answer afterwards is shown.
#include <gtest/gtest.h>

#include <random>

#include "support/program_fixture.hpp"

namespace quorvan::testing {
namespace {

std::string randomAnswer(std::mt19937& rng) {
  static const char* const kHeads[] = {"IF", "FL", "SM", "PT", "SL", "SH", "RM",
                                       "MR", "MX", "LK", "FS", "ID", "?",  ""};
  static const std::string kAlphabet = "0123456789 *+-;?ABCDEFIXYZ\x10\x7f\xff";
  std::string text = kHeads[rng() % std::size(kHeads)];
  const std::size_t length = rng() % 60;
  for (std::size_t i = 0; i < length; ++i) text += kAlphabet[rng() % kAlphabet.size()];
  return text + ";";
}

TEST_F(ProgramTest, RandomAnswersNeverStopTheProgram) {
  startOnCom1();
  std::mt19937 rng(20261222);
  for (int round = 0; round < 300; ++round) {
    std::string burst;
    for (int i = 0; i < 5; ++i) burst += randomAnswer(rng);
    send(burst);
    ASSERT_FALSE(radio.ended()) << "after " << burst;
    // Only the answer a key asks for, or "if;", is ever written to the radio.
    for (const std::string& w : writes()) {
      ASSERT_TRUE(w == "if;" || w == "FL;PT;FS;IF;") << w;
    }
  }
  radioReports({.hz = 7050000});
  EXPECT_EQ(row(4, 48, 10), "  7.050.00");
}

}  // namespace
}  // namespace quorvan::testing
