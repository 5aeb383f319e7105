/*
 * Checks the text form of single-precision numbers by running numberText over a table and
 * comparing each result exactly, leading blank included. The rows fix the rules between them: a
 * blank or a minus sign in front, no zero before the point, no trailing zeros, and exponent form
 * at ten million and above. Each row carries its own name, so a failure can be traced to its
 * value.
 */
#include "base/number_text.hpp"

#include <gtest/gtest.h>

#include "support/case_names.hpp"

namespace quorvan {
namespace {

struct Case {
  const char* name;
  // Held as a float because the digits depend on single precision: 14.2f times 100000.0f is
  // rounded to a float before it is turned into text, and must still read 1420000.
  float value;
  const char* text;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class NumberTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(NumberTextTest, MatchesTheProgramsNumberForm) {
  EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

// Seven digits are the limit of the plain form: 9999999 is written whole, while 10000000 has eight
// and becomes 1E+07. A fraction counts towards the same seven, as in 123456.7.
INSTANTIATE_TEST_SUITE_P(Values, NumberTextTest,
                         ::testing::Values(
                             // Frequencies in units of 10 Hz, as the display shows them.
                             Case{"Units1425000", 1425000.0f, " 1425000"},
                             Case{"Units350000", 350000.0f, " 350000"},
                             Case{"Units50000", 50000.0f, " 50000"},
                             Case{"Units705000", 705000.0f, " 705000"}, Case{"Zero", 0.0f, " 0"},
                             // Tone frequencies.
                             Case{"Tone88_5", 88.5f, " 88.5"}, Case{"Tone100", 100.0f, " 100"},
                             Case{"Tone71_9", 71.9f, " 71.9"}, Case{"Tone250_3", 250.3f, " 250.3"},
                             Case{"Tone67", 67.0f, " 67"},
                             // Typed frequencies times 100000, formed in single precision.
                             Case{"Typed14_2", 14.2f * 100000.0f, " 1420000"},
                             Case{"Typed7_05", 7.05f * 100000.0f, " 705000"},
                             Case{"Typed0_5", 0.5f * 100000.0f, " 50000"},
                             Case{"Typed29_99999", 29.99999f * 100000.0f, " 2999999"},
                             Case{"Typed0_05", 0.05f * 100000.0f, " 5000"},
                             Case{"Typed144", 144.0f * 100000.0f, " 1.44E+07"},
                             // Fractions, exponent form and signs.
                             Case{"Half", 0.5f, " .5"}, Case{"Quarter", 0.25f, " .25"},
                             Case{"SevenDigitsWithAFraction", 123456.7f, " 123456.7"},
                             Case{"SevenNines", 9999999.0f, " 9999999"},
                             Case{"TenMillionInExponentForm", 10000000.0f, " 1E+07"},
                             Case{"FourteenMillionInExponentForm", 14400000.0f, " 1.44E+07"},
                             Case{"Negative", -30000.0f, "-30000"},
                             Case{"NegativeHalf", -0.5f, "-.5"}, Case{"One", 1.0f, " 1"},
                             Case{"ThirtyEight", 38.0f, " 38"}),
                         testing_support::CaseNameFromPrint());

}  // namespace
}  // namespace quorvan
