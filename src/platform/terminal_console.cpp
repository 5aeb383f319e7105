// Curses calls of the console.
#include "platform/terminal_console.hpp"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cwchar>
#include <stdexcept>
#include <string>

// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

#include "platform/cp437.hpp"
#include "platform/terminal_rescue.hpp"

// term.h defines macros named after terminal capabilities; none of them is used below.
#undef lines
#undef columns

namespace quorvan {

namespace {

// The ACS_ names are looked up in a table that curses fills while setting up the terminal, so this
// works only after newterm(). None gives '?'.
chtype alternateCharacter(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::HorizontalLine:
      return ACS_HLINE;
    case LineGlyph::VerticalLine:
      return ACS_VLINE;
    case LineGlyph::UpperLeftCorner:
      return ACS_ULCORNER;
    case LineGlyph::UpperRightCorner:
      return ACS_URCORNER;
    case LineGlyph::LowerLeftCorner:
      return ACS_LLCORNER;
    case LineGlyph::LowerRightCorner:
      return ACS_LRCORNER;
    case LineGlyph::LeftTee:
      return ACS_LTEE;
    case LineGlyph::RightTee:
      return ACS_RTEE;
    case LineGlyph::TopTee:
      return ACS_TTEE;
    case LineGlyph::BottomTee:
      return ACS_BTEE;
    case LineGlyph::Cross:
      return ACS_PLUS;
    case LineGlyph::Bullet:
      return ACS_BULLET;
    case LineGlyph::Block:
      return ACS_BLOCK;
    case LineGlyph::Shade:
      return ACS_CKBOARD;
    case LineGlyph::RightArrow:
      return ACS_RARROW;
    case LineGlyph::LeftArrow:
      return ACS_LARROW;
    case LineGlyph::UpArrow:
      return ACS_UARROW;
    case LineGlyph::DownArrow:
      return ACS_DARROW;
    case LineGlyph::Diamond:
      return ACS_DIAMOND;
    case LineGlyph::Degree:
      return ACS_DEGREE;
    case LineGlyph::PlusMinus:
      return ACS_PLMINUS;
    case LineGlyph::LessEqual:
      return ACS_LEQUAL;
    case LineGlyph::GreaterEqual:
      return ACS_GEQUAL;
    case LineGlyph::Pi:
      return ACS_PI;
    case LineGlyph::Sterling:
      return ACS_STERLING;
    case LineGlyph::None:
      break;
  }
  return '?';
}

// A terminfo string capability, or nothing when the terminal lacks it.
std::string capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  // tigetstr() answers null for a capability the terminal lacks and -1 for a name that is no
  // string capability; both become empty text, so results can be joined unchecked.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// The notice for a small terminal, broken into lines of at most `width` characters.
std::string tooSmallNotice(int cols, int rows, int width) {
  const std::string text = "QUORVAN needs a terminal of at least " + std::to_string(Screen::kCols) +
                           " columns and " + std::to_string(Screen::kRows) +
                           " rows; this one has " + std::to_string(cols) + "x" +
                           std::to_string(rows) + ". Please enlarge it (Ctrl-C quits).";
  if (width < 1) return text;
  std::string wrapped, line, word;
  // Moves the finished word to the line, starting a new line when it would not fit. At width 10,
  // "QUORVAN" and "needs" make 7 + 1 + 5 = 13, so "needs" begins the next line. A word wider than
  // the terminal is not split.
  auto addWord = [&] {
    if (word.empty()) return;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      wrapped += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      addWord();
    } else {
      word += c;
    }
  }
  // No space follows the last word, so the loop leaves it pending.
  addWord();
  return wrapped + line;
}

}  // namespace

TerminalConsole::TerminalConsole(std::FILE* input, std::FILE* output, bool unicode,
                                 const char* terminalType)
    : output_(output), unicode_(unicode) {
  const int outFd = fileno(output);
  termios original{};
  // The modes are read before newterm() changes them, since the rescue armed below needs them as
  // they were.
  if (!isatty(outFd) || tcgetattr(outFd, &original) != 0) {
    throw std::runtime_error("QUORVAN must run in a terminal (its output is not one)");
  }
  curses_ = newterm(terminalType, output, input);
  if (curses_ == nullptr) {
    throw std::runtime_error("the terminal type is unknown to curses; check TERM");
  }
  active_ = true;
  // In raw mode Ctrl-C arrives as a key instead of raising a signal.
  raw();
  noecho();
  nonl();
  curs_set(0);
  leaveok(stdscr, TRUE);
  intrflush(stdscr, FALSE);

  // COLORS and COLOR_PAIRS hold their values only once start_color() has run, so depth and pairs
  // are worked out after it.
  if (has_colors()) {
    start_color();
    depth_ = colourDepthFor(true, COLORS, COLOR_PAIRS);
    pairs_ = ColourPairs(COLOR_PAIRS);
  }
  // Armed last, because the capabilities can be looked up only once newterm() has loaded the
  // terminal's description. The text ends attributes, shows the cursor and leaves the alternate
  // screen.
  armTerminalRescue(outFd, original,
                    capability("sgr0") + capability("cnorm") + capability("rmcup") + "\r\n");
}

TerminalConsole::~TerminalConsole() {
  // Must come before delscreen(), which frees the screen that endwin() still works on.
  restoreTerminal();
  delscreen(curses_);
}

void TerminalConsole::restoreTerminal() {
  // A second call does nothing, so the destructor may follow an earlier restore. The rescue stays
  // armed until endwin() is done.
  if (!active_) return;
  active_ = false;
  attrset(A_NORMAL);
  curs_set(1);
  refresh();
  endwin();
  disarmTerminalRescue();
}

bool TerminalConsole::fits() const {
  return LINES >= Screen::kRows && COLS >= Screen::kCols;
}

// Takes curses positions, counted from 0. The cell goes out as a wide character where possible,
// otherwise as a line-drawing or ASCII one.
void TerminalConsole::drawCell(int row, int col, const Cell& cell) {
  // Text in the colour of its background cannot be seen: draw a blank, which any pair with the
  // same background shows correctly.
  const std::uint8_t ch = cell.fg == cell.bg ? ' ' : cell.ch;
  const TerminalLook look = terminalLookFor(cell.fg, cell.bg, cell.blink, depth_);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.reverse) attributes |= A_REVERSE;
  if (look.blink) attributes |= A_BLINK;
  short pair = 0;
  if (depth_ != ColourDepth::Monochrome) {
    const ColourPairs::Pair p = pairs_.pairFor(look.foreground, look.background);
    // A pair number handed out for the first time means nothing to curses until init_pair() gives
    // it its colours.
    if (p.isNew) {
      init_pair(static_cast<short>(p.number), static_cast<short>(look.foreground),
                static_cast<short>(look.background));
    }
    pair = static_cast<short>(p.number);
  }

  if (unicode_) {
    const wchar_t wide[2] = {static_cast<wchar_t>(unicodeFromCp437(ch)), L'\0'};
    // A character that the locale cannot print, or that takes other than one column, would upset
    // the grid; it falls through to the narrow form.
    if (wcwidth(wide[0]) == 1) {
      cchar_t shown;
      setcchar(&shown, wide, attributes, pair, nullptr);
      mvadd_wch(row, col, &shown);
      return;
    }
  }
  const NarrowGlyph narrow = narrowGlyphFromCp437(ch);
  const chtype glyph = narrow.glyph != LineGlyph::None
                           ? alternateCharacter(narrow.glyph)
                           : static_cast<chtype>(static_cast<unsigned char>(narrow.ascii));
  mvaddch(row, col, glyph | attributes | COLOR_PAIR(pair));
}

// Sends only the cells that differ from the last picture, unless there is none or the terminal's
// contents no longer match it.
void TerminalConsole::draw(const Screen& screen) {
  const bool whole = wholeScreenNeeded_ || !shown_;
  if (whole) {
    attrset(A_NORMAL);
    erase();
    // Makes the next refresh() clear the terminal and repaint it, instead of relying on what
    // curses believes is there.
    clearok(curscr, TRUE);
  }
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& cell = screen.at(row, col);
      // Screen counts from 1 and curses from 0: cell (1, 1) is drawn at (0, 0).
      if (whole || !(shown_->at(row, col) == cell)) drawCell(row - 1, col - 1, cell);
    }
  }
  refresh();
  shown_ = screen;
  wholeScreenNeeded_ = false;
}

void TerminalConsole::showTooSmall() {
  attrset(A_NORMAL);
  erase();
  mvaddstr(0, 0, tooSmallNotice(COLS, LINES, COLS).c_str());
  refresh();
  // The notice has replaced the picture, but shown_ still holds it, so comparing cells would leave
  // parts of the notice standing.
  wholeScreenNeeded_ = true;
}

void TerminalConsole::repaint() {
  // Needed before draw(*shown_): the picture would be compared with itself and no cell would be
  // drawn.
  wholeScreenNeeded_ = true;
  if (!fits()) {
    showTooSmall();
  } else if (shown_) {
    draw(*shown_);
  }
}

void TerminalConsole::adoptNewSize() {
  winsize size{};
  // A terminal that reports zero rows or columns does not know its size; curses then keeps the one
  // it has.
  if (ioctl(fileno(output_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  repaint();
}

void TerminalConsole::beep() {
  ::beep();
}

void TerminalConsole::suspend() {
  // Saves the program's terminal modes for resume(), so it must run before endwin() puts back the
  // shell's.
  def_prog_mode();
  attrset(A_NORMAL);
  curs_set(1);
  endwin();
}

void TerminalConsole::resume() {
  reset_prog_mode();
  curs_set(0);
  // The window may have changed size meanwhile, and its contents are no longer the program's; this
  // handles both, as it always asks for a whole redraw.
  adoptNewSize();
}

}  // namespace quorvan
