// DOS colours on terminals of 16, 8 and no colours, and the numbering of colour pairs.
#include "terminal/colour_map.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quorvan {
namespace {

TEST(PlatformColours, DosColoursBecomeAnsiColours) {
  // The two numberings have red and blue the other way round, so bits 0 and 2 change places while
  // bit 1 and the bright bit stay. DOS 14 is binary 1110 and becomes 1011, ANSI 11.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(ansiFromDos(dos), expected[dos]) << dos;
}

TEST(PlatformColours, DepthFollowsColoursAndPairs) {
  struct Case {
    bool hasColours;
    int colours, pairs;
    ColourDepth depth;
  };
  // A full depth needs a pair for each foreground on each background: 16 times 16 is 256, 8 times
  // 8 is 64. So 16 colours with only 64 pairs count as Eight.
  const std::vector<Case> cases = {
      {true, 256, 65536, ColourDepth::Sixteen}, {true, 16, 256, ColourDepth::Sixteen},
      {true, 16, 64, ColourDepth::Eight},       {true, 8, 64, ColourDepth::Eight},
      {false, 0, 0, ColourDepth::Monochrome},   {true, 2, 2, ColourDepth::Monochrome},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colourDepthFor(c.hasColours, c.colours, c.pairs), c.depth)
        << c.colours << " colours, " << c.pairs << " pairs";
  }
}

TEST(PlatformColours, TerminalLookForEachDepth) {
  struct Case {
    int fg, bg;
    bool blink;
    ColourDepth depth;
    TerminalLook look;
  };
  // The flags of a look stand in the order bold, reverse, blink. DOS 14 on 1 is ANSI 11 on 4; at
  // Eight the 11 loses its 8 and becomes 3 with bold set.
  const std::vector<Case> cases = {
      // Sixteen colours: both as they are, bright backgrounds included.
      {0, 15, false, ColourDepth::Sixteen, {0, 15, false, false, false}},
      {14, 1, false, ColourDepth::Sixteen, {11, 4, false, false, false}},
      {12, 9, true, ColourDepth::Sixteen, {9, 12, false, false, true}},
      // Eight: bright foregrounds bold, bright backgrounds dark.
      {14, 1, false, ColourDepth::Eight, {3, 4, true, false, false}},
      {0, 15, false, ColourDepth::Eight, {0, 7, false, false, false}},
      {8, 0, false, ColourDepth::Eight, {0, 0, true, false, false}},
      {4, 3, true, ColourDepth::Eight, {1, 6, false, false, true}},
      // None: light backgrounds in reverse, bright text bold.
      {0, 7, false, ColourDepth::Monochrome, {7, 0, false, true, false}},
      {15, 0, false, ColourDepth::Monochrome, {7, 0, true, false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminalLookFor(c.fg, c.bg, c.blink, c.depth), c.look)
        << "DOS " << c.fg << " on " << c.bg << " at depth " << static_cast<int>(c.depth);
  }
}

TEST(PlatformColours, PairsAreNumberedAsFirstUsed) {
  ColourPairs pairs(256);
  EXPECT_EQ(pairs.pairFor(7, 0).number, 1);
  EXPECT_TRUE(pairs.pairFor(0, 15).isNew);
  // A repeated combination keeps its number and takes no further place in the table.
  const auto again = pairs.pairFor(7, 0);
  EXPECT_EQ(again.number, 1);
  EXPECT_FALSE(again.isNew);
}

TEST(PlatformColours, AllSixteenBySixteenFitIn256Pairs) {
  ColourPairs pairs(256);
  std::set<int> numbers;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      if (fg != bg) numbers.insert(pairs.pairFor(fg, bg).number);
    }
  }
  // Leaving out equal colours makes 240 combinations. A table of 256 keeps 0 back, so 255 numbers
  // are free and none has to be shared.
  EXPECT_EQ(numbers.size(), 16u * 15u);
  EXPECT_EQ(numbers.count(0), 0u);
}

TEST(PlatformColours, FullTableFallsBackToTheSameBackground) {
  ColourPairs pairs(3);  // pairs 1 and 2 can be defined
  EXPECT_EQ(pairs.pairFor(7, 1).number, 1);
  EXPECT_EQ(pairs.pairFor(7, 2).number, 2);
  // Both usable numbers are taken, so 4 on 2 borrows pair 2, which has the wanted background but
  // foreground 7.
  const auto sameBackground = pairs.pairFor(4, 2);
  EXPECT_EQ(sameBackground.number, 2);
  EXPECT_FALSE(sameBackground.isNew);
  // No pair has background 5, so there is nothing to borrow and the answer is 0.
  EXPECT_EQ(pairs.pairFor(4, 5).number, 0);
}

}  // namespace
}  // namespace quorvan
