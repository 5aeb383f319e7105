// The radio's own facts that the panel and the shared ports read alike: what its filters let
// through, what its meters' readings mean, its tones.
#include <gtest/gtest.h>

#include <variant>

#include "protocol/radio_facts.hpp"
#include "support/radio_texts.hpp"

namespace quorvan {
namespace {

TEST(RadioFacts, ThePassbandIsTheNarrowerOfTheTwoFilters) {
  EXPECT_EQ(passbandOf({7, 9}), 500);
  EXPECT_EQ(passbandOf({2, 7}), 2700);  // the 8.83 MHz IF set to through
  EXPECT_EQ(passbandOf({2, 2}), 12000);
  EXPECT_EQ(passbandOf({10, 5}), 270);
  EXPECT_EQ(passbandOf({0, 0}), std::nullopt);
  // A report cut short is no report: there is nothing to take a passband from.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(testing::readSent("FL00")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(testing::readSent("")));
}

TEST(RadioFacts, TheSMeterIsCalibratedFromS0ToS9Plus60) {
  EXPECT_EQ(strengthOf(0), -54);
  EXPECT_EQ(strengthOf(5), -36);
  EXPECT_EQ(strengthOf(15), 0);
  EXPECT_EQ(strengthOf(20), 20);
  EXPECT_EQ(strengthOf(30), 60);
  EXPECT_EQ(strengthOf(99), 60);
}

TEST(RadioFacts, TheTonesRunFrom67HzAtOneTo250Point3HzAt38) {
  EXPECT_EQ(toneFrequency(0), 0.0f);
  EXPECT_EQ(toneFrequency(1), 67.0f);
  EXPECT_EQ(toneFrequency(8), 88.5f);
  EXPECT_EQ(toneFrequency(38), 250.3f);
  EXPECT_EQ(toneFrequency(39), 0.0f);
  EXPECT_EQ(toneFrequency(-1), 0.0f);
}

}  // namespace
}  // namespace quorvan
