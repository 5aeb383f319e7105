// How the program's DOS text colours (0 black .. 15 bright white, with a blink flag) become
// terminal colours and attributes, for terminals of 16 colours, of 8, or of none; and the
// numbering of the colour pairs a curses terminal needs. Pure: the console does the curses
// calls.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace quorvan {

enum class ColourDepth {
  Monochrome,  // no colours: reverse video for light backgrounds, bold for bright text
  Eight,       // bright foregrounds become bold, bright backgrounds their dark forms
  Sixteen,     // every foreground and background as it is
};

// The depth to use for a terminal with `colours` colours and `pairs` colour pairs.
ColourDepth colourDepthFor(bool hasColours, int colours, int pairs);

// The ANSI (curses) number of a DOS colour 0-15: DOS puts blue where ANSI puts red.
int ansiFromDos(int dosColour);

struct TerminalLook {
  int foreground = 7;  // curses colour numbers (unused when Monochrome)
  int background = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const TerminalLook&, const TerminalLook&) = default;
};

TerminalLook terminalLookFor(int dosForeground, int dosBackground, bool blink, ColourDepth depth);

// Hands out curses pair numbers (from 1) for foreground/background combinations as they are
// first used. capacity is the terminal's number of pairs, pair 0 being fixed. Once they are all
// used, a new combination gets the pair of an earlier one with the same background (right for
// blank cells), else pair 0.
class ColourPairs {
 public:
  explicit ColourPairs(int capacity) : capacity_(capacity) {}

  struct Pair {
    int number = 0;
    bool isNew = false;  // the caller must define it (init_pair)
  };
  Pair pairFor(int foreground, int background);

 private:
  int capacity_;
  std::map<std::pair<int, int>, int> numbers_;
};

}  // namespace quorvan
