// Breaking a long text at spaces into lines that fit a width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/basic_text.hpp"

namespace quorvan {
namespace {

// Each row pairs a text and a width with the exact lines wrapWords must return, and one
// parameterised test compares the two.
struct WrapCase {
  const char* name;
  std::string text;
  std::size_t width;
  std::vector<std::string> lines;
};

class WordWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrap, BreaksAtSpacesWithinTheWidth) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrapWords(c.text, c.width), c.lines);
}

// The width is inclusive: "abc def" has 7 characters and stays whole at 7, while "abc defg" has 8
// and splits. At width 4, "xy" gets its own line because "ij xy" would take 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, WordWrap,
    ::testing::Values(
        WrapCase{
            "ShortTextStaysOnOneLine", "join the group dialout", 30, {"join the group dialout"}},
        WrapCase{"ExactWidthFits", "abc def", 7, {"abc def"}},
        WrapCase{"OneMoreGoesToTheNextLine", "abc defg", 7, {"abc", "defg"}},
        WrapCase{"ManyLines", "one two three four five", 9, {"one two", "three", "four five"}},
        WrapCase{"LongWordIsCutAtTheWidth", "abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
        WrapCase{"SpacesBetweenWordsCountOnce", "  a    b  ", 3, {"a b"}},
        WrapCase{"NothingGivesNoLines", "   ", 5, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvan
