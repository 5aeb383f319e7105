#include "base/number_text.hpp"

#include <gtest/gtest.h>

namespace quorvan {
namespace {

struct Case {
  float value;
  const char* text;
};

class NumberTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(NumberTextTest, MatchesTheProgramsNumberForm) {
  EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextTest,
    ::testing::Values(
        // Frequencies in units of 10 Hz, as the display shows them.
        Case{1425000.0f, " 1425000"}, Case{350000.0f, " 350000"}, Case{50000.0f, " 50000"},
        Case{705000.0f, " 705000"}, Case{0.0f, " 0"},
        // Tone frequencies.
        Case{88.5f, " 88.5"}, Case{100.0f, " 100"}, Case{71.9f, " 71.9"}, Case{250.3f, " 250.3"},
        Case{67.0f, " 67"},
        // Typed frequencies times 100000, formed in single precision.
        Case{14.2f * 100000.0f, " 1420000"}, Case{7.05f * 100000.0f, " 705000"},
        Case{0.5f * 100000.0f, " 50000"}, Case{29.99999f * 100000.0f, " 2999999"},
        Case{0.05f * 100000.0f, " 5000"}, Case{144.0f * 100000.0f, " 1.44E+07"},
        // Fractions, exponent form and signs.
        Case{0.5f, " .5"}, Case{0.25f, " .25"}, Case{123456.7f, " 123456.7"},
        Case{9999999.0f, " 9999999"}, Case{10000000.0f, " 1E+07"}, Case{14400000.0f, " 1.44E+07"},
        Case{-30000.0f, "-30000"}, Case{-0.5f, "-.5"}, Case{1.0f, " 1"}, Case{38.0f, " 38"}));

}  // namespace
}  // namespace quorvan
