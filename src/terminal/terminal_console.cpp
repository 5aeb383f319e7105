// Curses calls of the console.
#include "terminal/terminal_console.hpp"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

#include "terminal/cp437.hpp"
#include "terminal/screen_text.hpp"
#include "terminal/terminal_rescue.hpp"
#include "terminal/terminal_type.hpp"

// xterm's metaSendsEscape (1036) and altSendsEscape (1039): saved (XTSAVE), set, and restored
// (XTRESTORE), so the user's own setting comes back whichever it was.
constexpr const char* kAskForEscapeAlt = "\x1b[?1036s\x1b[?1039s\x1b[?1036h\x1b[?1039h";
constexpr const char* kGiveBackAlt = "\x1b[?1036r\x1b[?1039r";

// term.h defines macros named after terminal capabilities; none of them is used below.
#undef lines
#undef columns

namespace quorvan {

namespace {

// The VT100 alternate-character-set code of a glyph, as terminfo's acsc lists them.
char vt100Code(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::HorizontalLine:
      return 'q';
    case LineGlyph::VerticalLine:
      return 'x';
    case LineGlyph::UpperLeftCorner:
      return 'l';
    case LineGlyph::UpperRightCorner:
      return 'k';
    case LineGlyph::LowerLeftCorner:
      return 'm';
    case LineGlyph::LowerRightCorner:
      return 'j';
    case LineGlyph::LeftTee:
      return 't';
    case LineGlyph::RightTee:
      return 'u';
    case LineGlyph::TopTee:
      return 'w';
    case LineGlyph::BottomTee:
      return 'v';
    case LineGlyph::Cross:
      return 'n';
    case LineGlyph::Bullet:
      return '~';
    case LineGlyph::Block:
      return '0';
    case LineGlyph::Shade:
      return 'a';
    case LineGlyph::RightArrow:
      return '+';
    case LineGlyph::LeftArrow:
      return ',';
    case LineGlyph::UpArrow:
      return '-';
    case LineGlyph::DownArrow:
      return '.';
    case LineGlyph::Diamond:
      return '`';
    case LineGlyph::Degree:
      return 'f';
    case LineGlyph::PlusMinus:
      return 'g';
    case LineGlyph::LessEqual:
      return 'y';
    case LineGlyph::GreaterEqual:
      return 'z';
    case LineGlyph::Pi:
      return '{';
    case LineGlyph::Sterling:
      return '}';
    case LineGlyph::None:
      break;
  }
  return 0;
}

// The curses character for a code-page-437 byte without Unicode: a line-drawing glyph where
// the terminal has it (alternateSet: the codes its acsc lists), else an ASCII stand-in.
chtype narrowCharacter(std::uint8_t ch, const std::string& alternateSet) {
  const LineGlyph glyph = narrowGlyphFromCp437(ch).glyph;
  // A glyph the terminal's alternate set lacks would come out as curses' own stand-in, which
  // for the arrows is misleading (a comma for the left arrow); use a plain character instead.
  const char code = vt100Code(glyph);
  if (code != 0 && alternateSet.find(code) != std::string::npos) {
    return NCURSES_ACS(code);
  }
  return static_cast<unsigned char>(asciiFromCp437(ch));
}

// A terminfo string capability, or nothing when the terminal lacks it.
std::string capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// The notice for a small terminal, as lines of at most `width` characters.
std::vector<std::string> tooSmallNotice(int cols, int rows, int width) {
  const std::string text = "QUORVAN needs a terminal of at least " + std::to_string(Screen::kCols) +
                           " columns and " + std::to_string(TerminalConsole::kFewestRows) +
                           " rows; this one has " + std::to_string(cols) + "x" +
                           std::to_string(rows) + ". Please enlarge it (Ctrl-C quits).";
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    std::string& line = lines.back();
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(word);
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace

TerminalConsole::TerminalConsole(std::FILE* input, std::FILE* output, bool unicode,
                                 const char* terminalType)
    : output_(output), unicode_(unicode) {
  const int outFd = fileno(output);
  termios original{};
  if (!isatty(outFd) || tcgetattr(outFd, &original) != 0) {
    throw std::runtime_error("QUORVAN must run in a terminal (its output is not one)");
  }
  if (const auto problem = terminalTypeProblem(terminalType, outFd)) {
    throw std::runtime_error(*problem);
  }
  curses_ = newterm(terminalType, output, input);
  if (curses_ == nullptr) {
    throw std::runtime_error("the terminal type is unknown to curses; check TERM");
  }
  active_ = true;
  raw();
  noecho();
  nonl();
  curs_set(0);
  leaveok(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  // Curses must not peek at the keyboard and put off drawing while keys are waiting: the
  // program may then wait for keys with the screen not yet drawn.
  typeahead(-1);

  if (has_colors()) {
    start_color();
    depth_ = colourDepthFor(true, COLORS, COLOR_PAIRS);
    pairs_ = ColourPairs(COLOR_PAIRS);
    makePairZeroTheTerminalsOwn();
  }
  // The codes of the alternate-character-set glyphs the terminal has (acsc pairs them).
  const std::string pairs = capability("acsc");
  for (std::size_t i = 0; i < pairs.size(); i += 2) alternateSet_ += pairs[i];
  metaKey_ = tigetflag(const_cast<char*>("km")) > 0;
  askForEscapeAlt();
  armTerminalRescue(outFd, original,
                    (metaKey_ ? std::string(kGiveBackAlt) : std::string()) + capability("sgr0") +
                        capability("cnorm") + capability("rmcup") + "\r\n");
}

void TerminalConsole::sendRaw(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), output_);
  std::fflush(output_);
}

void TerminalConsole::askForEscapeAlt() {
  if (metaKey_) sendRaw(kAskForEscapeAlt);
}

void TerminalConsole::giveBackAlt() {
  if (metaKey_) sendRaw(kGiveBackAlt);
}

TerminalConsole::~TerminalConsole() {
  restoreTerminal();
  delscreen(curses_);
}

void TerminalConsole::restoreTerminal() {
  if (!active_) return;
  active_ = false;
  attrset(A_NORMAL);
  clearLastRowInTheTerminalsColours();
  curs_set(1);
  refresh();
  endwin();
  giveBackAlt();
  disarmTerminalRescue();
}

// Curses goes back to colour pair 0 after every refresh. As grey on black, pair 0 costs a reset
// and then both colours again after each change; as the terminal's own colours it costs the
// reset alone. The picture stays the same: the window's background, which fills what nothing
// else paints (the margins of a larger terminal, the notice of a small one), is the grey on
// black that pair 0 was.
void TerminalConsole::makePairZeroTheTerminalsOwn() {
  if (use_default_colors() != OK) return;  // the terminal has no way back to its own colours
  greyOnBlack_ = colourPair(terminalLookFor(7, 0, false, depth_));
  bkgdset(' ' | COLOR_PAIR(*greyOnBlack_));
}

// Leaving curses mode, curses clears the terminal's last row in the terminal's own colours only
// while pair 0 is not those colours; without an alternate screen that row is where the shell
// goes on, so it is cleared here instead.
void TerminalConsole::clearLastRowInTheTerminalsColours() {
  if (!greyOnBlack_) return;
  bkgdset(' ');
  move(LINES - 1, 0);
  clrtoeol();
}

short TerminalConsole::colourPair(const TerminalLook& look) {
  const ColourPairs::Pair p = pairs_.pairFor(look.foreground, look.background);
  if (p.isNew) {
    init_pair(static_cast<short>(p.number), static_cast<short>(look.foreground),
              static_cast<short>(look.background));
  }
  return static_cast<short>(p.number);
}

bool TerminalConsole::fits() const {
  return LINES >= kFewestRows && COLS >= Screen::kCols;
}

int TerminalConsole::rowsShown() const {
  return std::min(LINES, Screen::kRows);
}

Screen TerminalConsole::pictureOf(const Screen& screen) const {
  if (rowsShown() < Screen::kRows && shortPicture_ != nullptr) return shortPicture_(screen);
  return screen;
}

void TerminalConsole::drawCell(int row, int col, const Cell& cell) {
  // Text in the colour of its background cannot be seen: draw a blank, which any pair with the
  // same background shows correctly.
  const std::uint8_t ch = cell.fg == cell.bg ? ' ' : cell.ch;
  const TerminalLook look = terminalLookFor(cell.fg, cell.bg, cell.blink, depth_);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.reverse) attributes |= A_REVERSE;
  if (look.blink) attributes |= A_BLINK;
  const short pair = depth_ == ColourDepth::Monochrome ? 0 : colourPair(look);

  if (unicode_) {
    const wchar_t wide[2] = {static_cast<wchar_t>(unicodeFromCp437(ch)), L'\0'};
    if (wcwidth(wide[0]) == 1) {
      cchar_t shown;
      setcchar(&shown, wide, attributes, pair, nullptr);
      mvadd_wch(row, col, &shown);
      return;
    }
  }
  mvaddch(row, col, narrowCharacter(ch, alternateSet_) | attributes | COLOR_PAIR(pair));
}

void TerminalConsole::draw(const Screen& screen) {
  if (!fits()) {
    shown_ = screen;
    if (!tooSmallShown_) showTooSmall();
    return;
  }
  tooSmallShown_ = false;
  const Screen picture = pictureOf(screen);
  const bool whole = wholeScreenNeeded_ || !drawn_;
  if (whole) {
    attrset(A_NORMAL);
    erase();
    clearok(curscr, TRUE);
  }
  const int rows = rowsShown();
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const Cell& cell = picture.at(row, col);
      if (whole || !(drawn_->at(row, col) == cell)) drawCell(row - 1, col - 1, cell);
    }
  }
  refresh();
  shown_ = screen;
  drawn_ = picture;
  wholeScreenNeeded_ = false;
}

void TerminalConsole::showTooSmall() {
  attrset(A_NORMAL);
  erase();
  const std::vector<std::string> lines = tooSmallNotice(COLS, LINES, COLS);
  for (std::size_t row = 0; row < lines.size() && static_cast<int>(row) < LINES; ++row) {
    mvaddnstr(static_cast<int>(row), 0, lines[row].c_str(), COLS);
  }
  refresh();
  wholeScreenNeeded_ = true;
  tooSmallShown_ = true;
}

void TerminalConsole::repaint() {
  wholeScreenNeeded_ = true;
  if (!fits()) {
    showTooSmall();
  } else if (shown_) {
    draw(*shown_);
  }
}

void TerminalConsole::adoptNewSize() {
  winsize size{};
  if (ioctl(fileno(output_), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  repaint();
}

void TerminalConsole::beep() {
  ::beep();
}

void TerminalConsole::suspend() {
  def_prog_mode();
  attrset(A_NORMAL);
  clearLastRowInTheTerminalsColours();
  refresh();
  curs_set(1);
  endwin();
  // Leaving curses mode left the alternate screen too; the shell goes back to it, so that the
  // terminal's own screen keeps what it showed before the program started until the program
  // ends, and the shell's lines go with the program's screen.
  sendRaw(capability("smcup"));
  giveBackAlt();  // the shell gets the user's own Alt key
}

std::string TerminalConsole::lookSequence(int fg, int bg, bool blink) const {
  const TerminalLook look = terminalLookFor(fg, bg, blink, depth_);
  std::string text = capability("sgr0");
  if (look.bold) text += capability("bold");
  if (look.blink) text += capability("blink");
  if (look.reverse) text += capability("rev");
  if (depth_ != ColourDepth::Monochrome) {
    const std::string setaf = capability("setaf");
    const std::string setab = capability("setab");
    if (!setaf.empty()) text += tiparm(setaf.c_str(), look.foreground);
    if (!setab.empty()) text += tiparm(setab.c_str(), look.background);
  }
  return text;
}

std::string TerminalConsole::handOverText(const Screen& picture) const {
  const Colours current = picture.colours();
  const bool currentBlink = current.fg >= 16;
  const TerminalLook clearLook = terminalLookFor(current.fg, current.bg, currentBlink, depth_);
  const std::string cup = capability("cup");
  const auto moveTo = [&](int row, int col) {
    return cup.empty() ? std::string() : std::string(tiparm(cup.c_str(), row - 1, col - 1));
  };
  // A blank that looks like the cleared terminal need not be written.
  const auto looksCleared = [&](const Cell& cell) {
    const TerminalLook look = terminalLookFor(cell.fg, cell.bg, cell.blink, depth_);
    return (cell.ch == ' ' || cell.fg == cell.bg) && look.background == clearLook.background &&
           look.reverse == clearLook.reverse;
  };

  std::string text = lookSequence(current.fg, current.bg, currentBlink) + capability("clear");
  const int rows = rowsShown();
  for (int row = 1; row <= rows; ++row) {
    int last = Screen::kCols;
    while (last > 0 && looksCleared(picture.at(row, last))) --last;
    if (last == 0) continue;
    text += moveTo(row, 1);
    std::optional<Cell> look;
    for (int col = 1; col <= last; ++col) {
      Cell cell = picture.at(row, col);
      if (cell.fg == cell.bg) cell.ch = ' ';
      if (!look || look->fg != cell.fg || look->bg != cell.bg || look->blink != cell.blink) {
        text += lookSequence(cell.fg, cell.bg, cell.blink);
        look = cell;
      }
      text += unicode_ ? utf8FromCp437(cell.ch) : std::string(1, asciiFromCp437(cell.ch));
    }
  }
  text += moveTo(std::min(picture.cursor().row, rows), picture.cursor().col);
  text += lookSequence(current.fg, current.bg, currentBlink);
  return text;
}

void TerminalConsole::handOver(const Screen& picture) {
  suspend();
  const std::string text = handOverText(pictureOf(picture));
  std::fwrite(text.data(), 1, text.size(), output_);
  std::fflush(output_);
}

void TerminalConsole::resume() {
  askForEscapeAlt();
  reset_prog_mode();
  curs_set(0);
  if (greyOnBlack_) bkgdset(' ' | COLOR_PAIR(*greyOnBlack_));
  adoptNewSize();
}

}  // namespace quorvan
