// src/terminal, the terminal of the Linux platform:
//   terminal_console  the console (this file), with colour_map (DOS colours as the terminal's),
//                     cp437 and screen_text (the screen's characters as terminal text) and
//                     terminal_rescue (the terminal given back when the program dies)
//   terminal_type     whether the terminal's type can show the panel
//   keyboard          the keys typed, read raw and decoded by key_decoder
//   shell_runner      the user's shell, run on the terminal
//
// The console: the program's 25x80 screen drawn on a colour text terminal through ncursesw.
// Output only: curses never reads the keyboard here. Draws only the cells that changed since the
// last screen shown, maps DOS colours and code-page-437 characters to what the terminal has,
// shows rows 1-24 of the program's short picture on a terminal of 24 rows, a notice instead
// while the terminal is smaller than 80x24, and gives the terminal back in its original state
// when it goes (or, through the terminal rescue, when the program dies).
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "screen/screen.hpp"
#include "terminal/colour_map.hpp"

struct screen;  // ncurses' SCREEN

namespace quorvan {

class TerminalConsole {
 public:
  // Takes over the terminal: curses mode, raw input without echo, no newline translation, the
  // cursor hidden. unicode: the locale's character set is UTF-8. terminalType: a terminfo name,
  // or null for $TERM. Throws std::runtime_error when the output is not a usable terminal.
  TerminalConsole(std::FILE* input, std::FILE* output, bool unicode,
                  const char* terminalType = nullptr);
  ~TerminalConsole();
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // The fewest rows the screen is shown on: all but its bottom row, which the program's short
  // picture moves up.
  static constexpr int kFewestRows = Screen::kRows - 1;
  using ShortPicture = Screen (*)(const Screen& screen);

  // Whether the terminal is large enough for the screen (80x24 or more).
  bool fits() const;
  // How the screen is shown while the terminal has 24 rows; without it, row 25 is simply not
  // shown. Takes effect at the next drawing.
  void setShortPicture(ShortPicture picture) { shortPicture_ = picture; }
  ColourDepth colourDepth() const { return depth_; }
  // The terminal has a meta key (terminfo's km): it may send Alt with a letter as the letter
  // with its eighth bit set.
  bool hasMetaKey() const { return metaKey_; }

  // Shows the screen (its short picture on 24 rows): the changed cells, or everything after a
  // resize or a shell. On a terminal too small for it, the notice stands instead, and the
  // screen is kept for when the terminal grows.
  void draw(const Screen& screen);
  // Replaces the picture with a notice asking for a larger terminal.
  void showTooSmall();
  // Takes the terminal's new size and paints everything again (the notice if still too small).
  void adoptNewSize();

  void beep();

  // Leaves curses mode for a shell, which runs on the alternate screen the picture was on, and
  // comes back; after resume everything is painted again.
  void suspend();
  void resume();
  // Leaves curses mode as suspend() does and leaves the picture on the terminal for whoever
  // takes it over: the terminal cleared in the picture's current colours, its text in its own
  // colours, and the cursor and colours where the picture's output position and colours stand.
  // No line end is added.
  void handOver(const Screen& picture);

  // The screen shown last, if any (as the program drew it, whatever the terminal's size).
  const std::optional<Screen>& lastScreen() const { return shown_; }

 private:
  void makePairZeroTheTerminalsOwn();
  void clearLastRowInTheTerminalsColours();
  // The curses pair for a look's colours, defined on first use.
  short colourPair(const TerminalLook& look);
  void drawCell(int row, int col, const Cell& cell);
  // The terminal's sequences that select the look of a cell in these DOS colours.
  std::string lookSequence(int fg, int bg, bool blink) const;
  std::string handOverText(const Screen& picture) const;
  // The rows of the screen the terminal shows, and what they show of the screen.
  int rowsShown() const;
  Screen pictureOf(const Screen& screen) const;
  void repaint();
  void restoreTerminal();
  // Asks an xterm for Alt as ESC and the letter (modes 1036 and 1039, saved first), and gives
  // the saved setting back. Other terminals ignore both.
  void askForEscapeAlt();
  void giveBackAlt();
  void sendRaw(const std::string& bytes);

  ::screen* curses_ = nullptr;
  std::FILE* output_;
  bool unicode_;
  bool active_ = false;
  bool wholeScreenNeeded_ = true;
  bool tooSmallShown_ = false;  // the notice stands on the terminal, not the picture
  bool metaKey_ = false;
  ColourDepth depth_ = ColourDepth::Monochrome;
  ColourPairs pairs_{0};
  std::optional<short> greyOnBlack_;  // the blank cells' pair, while pair 0 is the terminal's own
  std::string alternateSet_;          // the line-drawing glyphs the terminal has (VT100 codes)
  std::optional<Screen> shown_;
  std::optional<Screen> drawn_;  // the picture of shown_ that the terminal has
  ShortPicture shortPicture_ = nullptr;
};

}  // namespace quorvan
