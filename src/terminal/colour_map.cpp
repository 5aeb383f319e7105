// DOS colours to terminal colours, and the pair numbering.
#include "terminal/colour_map.hpp"

namespace quorvan {

// Works in three steps: the terminal's reported abilities give a depth, the depth decides how a
// DOS foreground and background become curses colours and attributes, and each resulting
// combination gets a pair number. Only the pair numbering keeps state: numbers_ remembers every
// combination given its own number, so asking again returns the same one.
ColourDepth colourDepthFor(bool hasColours, int colours, int pairs) {
  // Pairs are handed out as combinations are used; 256 covers any screen of 16 x 16 colours.
  if (hasColours && colours >= 16 && pairs >= 256) return ColourDepth::Sixteen;
  if (hasColours && colours >= 8 && pairs >= 16) return ColourDepth::Eight;
  return ColourDepth::Monochrome;
}

int ansiFromDos(int dosColour) {
  // Swaps bits 0 and 2 and keeps the rest: 1 becomes 4, 6 becomes 3, 9 becomes 12.
  static constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return kAnsi[dosColour & 15];
}

TerminalLook terminalLookFor(int dosForeground, int dosBackground, bool blink, ColourDepth depth) {
  const int fg = dosForeground & 15;
  const int bg = dosBackground & 15;
  TerminalLook look;
  look.blink = blink;
  switch (depth) {
    case ColourDepth::Sixteen:
      look.foreground = ansiFromDos(fg);
      look.background = ansiFromDos(bg);
      break;
    case ColourDepth::Eight:
      look.foreground = ansiFromDos(fg & 7);
      look.background = ansiFromDos(bg & 7);
      look.bold = fg >= 8;
      break;
    case ColourDepth::Monochrome:
      look.foreground = 7;
      look.background = 0;
      look.bold = fg >= 8;
      // Background 8 counts as dark like 0, so neither reverses.
      look.reverse = bg != 0 && bg != 8;
      break;
  }
  return look;
}

ColourPairs::Pair ColourPairs::pairFor(int foreground, int background) {
  const auto key = std::make_pair(foreground, background);
  if (const auto found = numbers_.find(key); found != numbers_.end()) return {found->second, false};
  const int next = static_cast<int>(numbers_.size()) + 1;
  // Pair 0 is reserved, so a capacity of 64 gives out 1 to 63.
  if (next < capacity_) {
    numbers_.emplace(key, next);
    return {next, true};
  }
  // The borrowed pair is not recorded and isNew stays false, so the caller leaves its definition,
  // and the cells already drawn with it, alone.
  for (const auto& [combination, number] : numbers_) {
    if (combination.second == background) return {number, false};
  }
  return {0, false};
}

}  // namespace quorvan
