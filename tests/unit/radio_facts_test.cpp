// The radio's own facts that the panel and the shared ports read alike: what its filters let
// through, what its meters' readings mean, its tones.
#include <gtest/gtest.h>

#include "protocol/radio_facts.hpp"

namespace quorvan {
namespace {

TEST(RadioFacts, ThePassbandIsTheNarrowerOfTheTwoFilters) {
  EXPECT_EQ(passbandOf("FL007009"), 500);
  EXPECT_EQ(passbandOf("FL002007"), 2700);  // the 8.83 MHz IF set to through
  EXPECT_EQ(passbandOf("FL002002"), 12000);
  EXPECT_EQ(passbandOf("FL010005"), 270);
  EXPECT_EQ(passbandOf("FL000000"), std::nullopt);
  EXPECT_EQ(passbandOf("FL00"), std::nullopt);
  EXPECT_EQ(passbandOf(""), std::nullopt);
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
