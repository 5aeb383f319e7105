// The console drawing on a pseudo-terminal that stands in for the user's terminal (xterm with
// 256 colours): what reaches the terminal, redraws, the small-terminal notice, and the terminal
// given back afterwards.
#include "terminal/terminal_console.hpp"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <utility>

#include "linux/signals.hpp"
#include "support/pty_pair.hpp"
#include "terminal/terminal_rescue.hpp"
#include "terminal_model.hpp"

namespace quorvan {
namespace {

using testing_support::PtyPair;
using testing_support::TerminalModel;

class PlatformConsole : public testing::Test {
 protected:
  void SetUp() override {
    // The size has to be set before a console is made, as the console reads it when it starts.
    setSize(80, 25);
    terminal_ = std::fopen(pty_.slavePath().c_str(), "r+");
    ASSERT_NE(terminal_, nullptr);
    // Keeps the line settings from before any console, for comparison with those found afterwards.
    ASSERT_EQ(::tcgetattr(fileno(terminal_), &before_), 0);
  }
  void TearDown() override {
    // The console goes first: its destructor still writes to terminal_, which must be open then.
    console_.reset();
    if (terminal_ != nullptr) std::fclose(terminal_);
    std::setlocale(LC_ALL, "C");
  }

  void start(bool unicode, const char* type = "xterm-256color") {
    // curses takes its character encoding from the locale in force when it starts, so the locale
    // is set before the console is built.
    std::setlocale(LC_ALL, unicode ? "C.UTF-8" : "C");
    console_ = std::make_unique<TerminalConsole>(terminal_, terminal_, unicode, type);
    // Takes away the start-up output, so that a test's next sent() holds only what its own steps
    // caused.
    sent();
  }
  // Changes the size the kernel reports for the terminal. A running console keeps its old layout
  // until adoptNewSize() is called.
  void setSize(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(::ioctl(pty_.master(), TIOCSWINSZ, &size), 0);
  }
  // What the console sent to the terminal since the last call (also applied to the model).
  std::string sent() {
    // Tests call this even when they ignore the result: the model only knows the bytes passed to
    // it here, so cells are looked at after sent().
    const std::string bytes = pty_.drain(std::chrono::milliseconds(150));
    terminal.apply(bytes);
    return bytes;
  }

  PtyPair pty_;
  SignalEvents signals_;  // as in the program: curses leaves the signals alone
  std::FILE* terminal_ = nullptr;
  termios before_{};
  std::unique_ptr<TerminalConsole> console_;
  // Larger than the console's 80 by 25 screen and not resized by setSize(), so output outside the
  // screen can be seen as well.
  TerminalModel terminal{100, 30};  // what the user's terminal shows
};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(PlatformConsole, DrawsGlyphsAsUnicodeInDosColours) {
  start(true);
  EXPECT_EQ(console_->colourDepth(), ColourDepth::Sixteen);
  Screen screen;
  // Screen counts rows and columns from 1 and holds code page 437 bytes, while the model counts
  // from 0 and holds Unicode. \xc4 becomes U+2500 and \x10 becomes U+25BA.
  screen.writeAt(1, 1, 1, 15, "\xc4\xc2\xbf\xf9\x10");  // blue on bright white
  screen.writeAt(2, 1, 4, 0, "RED");
  screen.writeAt(2, 79, 14, 6, "\xfe\x1a");  // yellow on brown, up to the last column
  // Writing the last cell can make a terminal wrap and scroll, which would shift all the rows
  // checked below.
  screen.writeAt(25, 80, 0, 7, "\x19");      // the last cell of the screen
  console_->draw(screen);
  sent();
  EXPECT_EQ(terminal.text(0, 0, 5), U"\u2500\u252c\u2510\u2219\u25ba");
  // DOS and ANSI swap the bits for red and blue; green and brightness stay. Blue 1 becomes 4, red
  // 4 becomes 1, brown 6 becomes 3, and yellow 14 (8 + 6) becomes 11 (8 + 3).
  EXPECT_EQ(terminal.cell(0, 0).fg, 4) << "DOS blue is ANSI 4";
  EXPECT_EQ(terminal.cell(0, 4).bg, 15) << "bright white background";
  EXPECT_EQ(terminal.text(1, 0, 3), U"RED");
  EXPECT_EQ(terminal.cell(1, 0).fg, 1) << "DOS red is ANSI 1";
  EXPECT_EQ(terminal.text(1, 78, 2), U"\u25a0\u2192");
  EXPECT_EQ(terminal.cell(1, 79).fg, 11) << "DOS yellow is ANSI 11";
  EXPECT_EQ(terminal.cell(1, 79).bg, 3) << "DOS brown is ANSI 3";
  EXPECT_EQ(terminal.cell(24, 79).ch, U'\u2193');
  EXPECT_EQ(terminal.cell(24, 79).bg, 7);
  // This cell was never written to, so it shows the colours of an empty screen.
  EXPECT_EQ(terminal.cell(3, 3).ch, U' ');
  EXPECT_EQ(terminal.cell(3, 3).fg, 7) << "blank cells in grey on black";
  EXPECT_EQ(terminal.cell(3, 3).bg, 0);
}

TEST_F(PlatformConsole, SendsOnlyWhatChanged) {
  start(true);
  Screen screen;
  screen.writeAt(3, 1, 7, 0, "FREQUENCY 14.250.00");
  screen.writeAt(10, 1, 7, 0, "MEMORY 01");
  console_->draw(screen);
  sent();
  // Column 9 is the last digit of "MEMORY 01", so a single cell changes, in both character and
  // colour.
  screen.writeAt(10, 9, 12, 0, "2");
  console_->draw(screen);
  const std::string out = sent();
  EXPECT_FALSE(contains(out, "FREQUENCY"));
  EXPECT_FALSE(contains(out, "MEMORY"));
  // Leaves room for a cursor movement, the colour codes and one character, but not for an
  // 80-column row.
  EXPECT_LT(out.size(), 60u);
  EXPECT_EQ(terminal.text(9, 0, 9), U"MEMORY 02");
  EXPECT_EQ(terminal.cell(9, 8).fg, 9) << "DOS light red is ANSI 9";
  EXPECT_EQ(terminal.text(2, 0, 19), U"FREQUENCY 14.250.00");
  console_->draw(screen);
  EXPECT_EQ(sent(), "") << "an unchanged screen sends nothing";
}

TEST_F(PlatformConsole, AfterEachChangeTheTerminalIsLeftInItsOwnColours) {
  start(true);
  Screen screen;
  screen.writeAt(4, 48, 15, 0, " 14.195.00");
  console_->draw(screen);
  sent();
  // The text covers columns 48 to 57, so this replaces its last digit only.
  screen.writeAt(4, 57, 15, 0, "1");
  console_->draw(screen);
  sent();
  EXPECT_EQ(terminal.text(3, 47, 10), U" 14.195.01");
  EXPECT_EQ(terminal.cell(3, 56).fg, 15);
  EXPECT_EQ(terminal.cell(3, 56).bg, 0);
  // The pen is what the next character would be written with, and -1 stands for the terminal's own
  // colour. Text from elsewhere would otherwise take on the colours of the last cell drawn.
  EXPECT_EQ(terminal.pen().fg, -1) << "no colours set again after the change";
  EXPECT_EQ(terminal.pen().bg, -1);
}

TEST_F(PlatformConsole, BlankCellsAndTheMarginsOfALargerTerminalAreGreyOnBlack) {
  setSize(100, 30);
  start(true);
  Screen screen;
  screen.writeAt(1, 1, 1, 7, std::string(80, ' '));  // a blue-on-grey row, edge to edge
  screen.writeAt(2, 1, 14, 1, "STATUS");
  console_->draw(screen);
  sent();
  // The cells are just right of the full row, in the right margin, behind "STATUS", below the
  // screen and in the last corner. The grey and blue backgrounds used above must not spread into
  // them.
  for (const auto& [row, col] : {std::pair{0, 80}, std::pair{0, 99}, std::pair{1, 90},
                                 std::pair{1, 10}, std::pair{27, 10}, std::pair{29, 99}}) {
    EXPECT_EQ(terminal.cell(row, col).fg, 7) << "row " << row << " column " << col;
    EXPECT_EQ(terminal.cell(row, col).bg, 0) << "row " << row << " column " << col;
  }
  // The last column of the screen keeps its own grey background, so the margin begins exactly at
  // column 80 of the model.
  EXPECT_EQ(terminal.cell(0, 79).bg, 7);
}

TEST_F(PlatformConsole, BlinkingCellsBlink) {
  start(true);
  Screen screen;
  // Adding 16 to a text colour makes it blink. The colour below that is unchanged: 30 is 16 + 14,
  // and yellow 14 arrives as ANSI 11.
  screen.writeAt(1, 1, 16 + 14, 0, "TX");  // yellow, blinking
  screen.writeAt(1, 3, 14, 0, "RX");
  console_->draw(screen);
  sent();
  EXPECT_TRUE(terminal.cell(0, 0).blink);
  EXPECT_EQ(terminal.cell(0, 0).fg, 11);
  EXPECT_FALSE(terminal.cell(0, 2).blink);
}

TEST_F(PlatformConsole, TextInItsBackgroundColourIsNotShown) {
  start(true);
  Screen screen;
  screen.writeAt(1, 1, 2, 2, "X");
  console_->draw(screen);
  sent();
  // A space is sent in place of the X, so hiding the text does not depend on how the terminal
  // shows two equal colours.
  EXPECT_EQ(terminal.cell(0, 0).ch, U' ');
  EXPECT_EQ(terminal.cell(0, 0).bg, 2);
}

TEST_F(PlatformConsole, WithoutUnicodeLinesUseTheTerminalsGraphics) {
  start(false);
  Screen screen;
  // In code page 437 \x82 is an accented letter. It exists neither in ASCII nor in the
  // line-drawing set, so a question mark takes its place.
  screen.writeAt(1, 1, 7, 0, "A\xc4\x82");  // A, a horizontal line, e acute
  console_->draw(screen);
  sent();
  EXPECT_EQ(terminal.cell(0, 0).ch, U'A');
  EXPECT_FALSE(terminal.cell(0, 0).lineDrawing);
  // In the line-drawing character set the letter q is shown as a horizontal line; the model keeps
  // the letter and notes the set beside it.
  EXPECT_EQ(terminal.cell(0, 1).ch, U'q') << "the line-drawing set's horizontal line";
  EXPECT_TRUE(terminal.cell(0, 1).lineDrawing);
  EXPECT_EQ(terminal.cell(0, 2).ch, U'?') << "no stand-in for e acute";
  EXPECT_FALSE(terminal.cell(0, 2).lineDrawing);
}

TEST_F(PlatformConsole, PlainTerminalGetsStandInsAndReverseVideo) {
  start(false, "vt100");  // no colours; line drawing, but no arrows or blocks
  EXPECT_EQ(console_->colourDepth(), ColourDepth::Monochrome);
  Screen screen;
  // The line still has a line-drawing form here, while the two arrows and the block fall back to
  // the ASCII characters >, < and #.
  screen.writeAt(1, 1, 7, 0, "\xc4\x10\x11\xfe");
  screen.writeAt(2, 1, 0, 7, "MENU");
  console_->draw(screen);
  sent();
  EXPECT_TRUE(terminal.cell(0, 0).lineDrawing);
  EXPECT_EQ(terminal.cell(0, 0).ch, U'q');
  EXPECT_EQ(terminal.text(0, 1, 3), U"><#");
  EXPECT_FALSE(terminal.cell(0, 1).lineDrawing);
  EXPECT_EQ(terminal.text(1, 0, 4), U"MENU");
  // Without colours, black on grey can only be told from grey on black by reversing it; the
  // ordinary row above has to stay unreversed.
  EXPECT_TRUE(terminal.cell(1, 0).reverse) << "dark on light as reverse video";
  EXPECT_FALSE(terminal.cell(0, 1).reverse);
}

TEST_F(PlatformConsole, SmallTerminalShowsANoticeUntilEnlarged) {
  setSize(70, 20);
  start(true);
  EXPECT_FALSE(console_->fits());
  console_->showTooSmall();
  sent();
  // The first part of the notice is exactly 70 characters with its final space, so the terminal's
  // width breaks it here and the next row begins with "has".
  EXPECT_EQ(terminal.text(0, 0, 70),
            U"QUORVAN needs a terminal of at least 80 columns and 24 rows; this one ");
  EXPECT_EQ(terminal.text(1, 0, 50), U"has 70x20. Please enlarge it (Ctrl-C quits).      ");

  Screen screen;
  screen.writeAt(5, 1, 7, 0, "PANEL");
  setSize(100, 30);
  // Setting the size alone changes nothing in the console. This call reads it, and fits() then
  // answers for the new size.
  console_->adoptNewSize();
  EXPECT_TRUE(console_->fits());
  console_->draw(screen);
  sent();
  EXPECT_EQ(terminal.text(4, 0, 5), U"PANEL");
  EXPECT_EQ(terminal.text(0, 0, 7), U"       ") << "the notice is gone";
}

TEST_F(PlatformConsole, AScreenDrawnWhileTheTerminalIsTooSmallIsShownWhenItGrows) {
  start(true);
  Screen before;
  before.writeAt(5, 1, 7, 0, "BEFORE");
  console_->draw(before);
  sent();
  setSize(80, 20);
  console_->adoptNewSize();
  sent();
  // The panel goes on changing under the notice.
  Screen later;
  later.writeAt(5, 1, 7, 0, "LATER ");
  later.writeAt(25, 1, 15, 4, "BOTTOM");
  // While the terminal is too small, draw() keeps the screen without showing it, and the notice
  // stays.
  console_->draw(later);
  const std::string hidden = sent();
  EXPECT_EQ(hidden.find("LATER"), std::string::npos) << "nothing of it shows";
  EXPECT_EQ(terminal.text(0, 0, 7), U"QUORVAN");
  setSize(80, 25);
  // No draw() follows, so the screen shown now must be the one kept while the notice was up.
  console_->adoptNewSize();
  sent();
  EXPECT_EQ(terminal.text(4, 0, 6), U"LATER ") << "the screen of now, not the one hidden";
  EXPECT_EQ(terminal.text(24, 0, 6), U"BOTTOM");
  EXPECT_EQ(console_->lastScreen(), later);
}

TEST_F(PlatformConsole, EightyByTwentyFourIsTheSmallestTerminalThatShowsTheScreen) {
  struct Size {
    int cols;
    int rows;
    bool fits;
  };
  // 80x24 fits although a Screen has 25 rows. One row or one column less does not, and extra width
  // cannot make up for a missing row.
  for (const Size size : {Size{80, 25, true}, Size{80, 24, true}, Size{120, 24, true},
                          Size{80, 23, false}, Size{79, 24, false}}) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    setSize(size.cols, size.rows);
    start(true);
    EXPECT_EQ(console_->fits(), size.fits);
    // start() builds a new console before the pointer lets go of the old one. Resetting first
    // keeps two consoles from holding the same terminal at once.
    console_.reset();
    sent();
  }
}

// A picture for 24 rows that says where it came from: row 25's first five cells on row 14.
Screen bottomOnRowFourteen(const Screen& screen) {
  Screen picture = screen;
  // Only five cells are copied, so "NOTICE" on row 25 appears as "NOTIC" on row 14, which cannot
  // be mistaken for the original text.
  picture.writeAt(14, 1, 15, 4, screen.rowText(25, 1, 5));
  // The cursor and colours are taken from the original again after the write, so that the picture
  // differs from it in row 14 only.
  picture.moveTo(screen.cursor());
  picture.setColours(screen.colours());
  return picture;
}

TEST_F(PlatformConsole, OnTwentyFourRowsTheShortPictureIsDrawnForTheSizeOfTheMoment) {
  setSize(80, 24);
  start(true);
  // The console calls this function to make the picture for a 24-row terminal; on 25 rows the
  // screen is drawn as it is.
  console_->setShortPicture(bottomOnRowFourteen);
  Screen screen;
  screen.writeAt(1, 1, 7, 0, "TOP");
  screen.writeAt(24, 1, 7, 0, "ROW 24");
  screen.writeAt(25, 1, 15, 4, "NOTICE");
  console_->draw(screen);
  sent();
  EXPECT_EQ(terminal.text(0, 0, 3), U"TOP");
  EXPECT_EQ(terminal.text(23, 0, 6), U"ROW 24");
  EXPECT_EQ(terminal.text(13, 0, 5), U"NOTIC");
  EXPECT_EQ(terminal.cell(13, 0).bg, 1) << "DOS red is ANSI 1";
  EXPECT_EQ(terminal.text(24, 0, 6), U"      ") << "nothing below the terminal's last row";

  // Enlarged to 25 rows, the screen itself is drawn again: row 25 in its place, row 14 free.
  setSize(80, 25);
  // There is no draw() here: the console has to keep the full screen and not just the picture made
  // from it, or row 25 would be lost.
  console_->adoptNewSize();
  sent();
  EXPECT_EQ(terminal.text(24, 0, 6), U"NOTICE");
  // Row 14 was empty in the screen itself, so the text that the short picture put there has to be
  // erased.
  EXPECT_EQ(terminal.text(13, 0, 5), U"     ");
  // And back: the short picture again, made from the last screen.
  setSize(80, 24);
  console_->adoptNewSize();
  sent();
  EXPECT_EQ(terminal.text(13, 0, 5), U"NOTIC");
  EXPECT_EQ(terminal.text(23, 0, 6), U"ROW 24");
}

TEST_F(PlatformConsole, OnTwentyFourRowsTheShellGetsTheShortPicture) {
  setSize(80, 24);
  start(true);
  console_->setShortPicture(bottomOnRowFourteen);
  Screen screen;
  screen.setColours(15, 0);
  screen.clear();
  screen.writeAt(25, 1, 15, 4, "NOTICE");
  // Row 25 does not exist on this terminal, so the cursor has to end on its last row in the same
  // column.
  screen.moveTo(25, 10);
  console_->draw(screen);
  sent();
  // Clears the model only, without the console knowing, so whatever is found below was written by
  // handOver() and is not left over from draw().
  terminal.apply("\x1b[2J");
  console_->handOver(screen);
  sent();
  EXPECT_EQ(terminal.text(13, 0, 5), U"NOTIC");
  EXPECT_EQ(terminal.text(24, 0, 6), U"      ") << "nothing written below the last row";
  terminal.apply("$");  // the shell goes on where the cursor was left: on the last row
  // Column 10 is index 9, and row 24, the terminal's last, is index 23.
  EXPECT_EQ(terminal.text(23, 9, 1), U"$");
}

TEST_F(PlatformConsole, TheSmallTerminalNoticeIsGreyOnBlack) {
  setSize(70, 20);
  start(true);
  console_->showTooSmall();
  sent();
  // One cell under the text, one behind its second line and the last corner, so the whole terminal
  // is coloured and not just the notice.
  for (const auto& [row, col] : {std::pair{0, 0}, std::pair{1, 60}, std::pair{19, 69}}) {
    EXPECT_EQ(terminal.cell(row, col).fg, 7) << "row " << row << " column " << col;
    EXPECT_EQ(terminal.cell(row, col).bg, 0) << "row " << row << " column " << col;
  }
}

TEST_F(PlatformConsole, TheTerminalsLastRowIsLeftClearInItsOwnColoursForTheShellAndAtTheEnd) {
  setSize(100, 30);
  start(true);
  Screen screen;
  screen.writeAt(25, 1, 0, 7, "PgDn next page");
  console_->draw(screen);
  sent();
  console_->suspend();
  sent();
  // The left edge, the middle and the right edge of row 30. A background of -1 means that the cell
  // was cleared in the terminal's own colours, not in black.
  for (int col : {0, 50, 99}) {
    EXPECT_EQ(terminal.cell(29, col).ch, U' ') << "column " << col;
    EXPECT_EQ(terminal.cell(29, col).bg, -1) << "column " << col;
  }
  // resume() draws the kept screen again by itself, margins included, so no draw() is needed after
  // a shell.
  console_->resume();
  sent();
  EXPECT_EQ(terminal.text(24, 0, 14), U"PgDn next page");
  EXPECT_EQ(terminal.cell(29, 50).bg, 0) << "the margin grey on black again";
  // Ending the program has to clear the last row in the same way as suspending does.
  console_.reset();
  sent();
  EXPECT_EQ(terminal.cell(29, 0).ch, U' ');
  EXPECT_EQ(terminal.cell(29, 0).bg, -1);
}

TEST_F(PlatformConsole, ResizeDrawsTheLastScreenAgain) {
  start(true);
  Screen screen;
  screen.writeAt(5, 1, 7, 0, "PANEL");
  console_->draw(screen);
  sent();
  setSize(90, 30);
  // The content has not changed, so sending only differences would leave out "PANEL"; a new size
  // needs a full redraw.
  console_->adoptNewSize();
  const std::string out = sent();
  EXPECT_TRUE(contains(out, "\x1b[2J")) << "the terminal is cleared first";
  EXPECT_TRUE(contains(out, "PANEL"));
}

TEST_F(PlatformConsole, GivesTheTerminalBack) {
  start(true);
  termios during{};
  ::tcgetattr(fileno(terminal_), &during);
  // Without ICANON keys arrive one by one instead of by line, and without ECHO the terminal does
  // not print them itself.
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u) << "raw and silent while it runs";
  Screen screen;
  console_->draw(screen);
  sent();
  // The destructor gives the terminal back. terminal_ stays open, so its settings can still be
  // read afterwards.
  console_.reset();
  const std::string out = sent();
  EXPECT_TRUE(contains(out, "\x1b[?25h")) << "cursor shown";
  // Mode 1049 is the alternate screen; leaving it brings back what the user had on the terminal
  // before.
  EXPECT_TRUE(contains(out, "\x1b[?1049l")) << "alternate screen left";
  termios after{};
  ::tcgetattr(fileno(terminal_), &after);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
}

TEST_F(PlatformConsole, ShellBreakLeavesAndReturnsToTheScreen) {
  start(true);
  Screen screen;
  screen.writeAt(1, 1, 7, 0, "Enter 'exit' to return to QUORVAN");
  console_->draw(screen);
  sent();
  console_->suspend();
  termios shellMode{};
  ::tcgetattr(fileno(terminal_), &shellMode);
  // Only the line-mode bit is compared here; the settings as a whole are compared after the
  // console has ended.
  EXPECT_EQ(shellMode.c_lflag & ICANON, before_.c_lflag & ICANON) << "line mode for the shell";
  // Removes the output of suspend(), so the text found below can only come from resume().
  sent();
  console_->resume();
  EXPECT_TRUE(contains(sent(), "Enter 'exit'")) << "everything drawn again";
}

// Leaving curses mode leaves the alternate screen; the shell is taken back to it, so that the
// terminal's own screen is not written on until the program ends and gives it back.
TEST_F(PlatformConsole, TheShellRunsOnTheAlternateScreen) {
  start(true);
  Screen screen;
  console_->draw(screen);
  sent();
  console_->suspend();
  const std::string out = sent();
  const auto left = out.find("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  // The search begins where the alternate screen was left, so it proves the order: curses leaves
  // it first, and the shell is then taken back to it.
  EXPECT_NE(out.find("\x1b[?1049h", left), std::string::npos) << out;
  console_->resume();
  sent();
  console_.reset();
  const std::string end = sent();
  EXPECT_TRUE(contains(end, "\x1b[?1049l")) << "given back at the end";
  // Entering it again belongs to suspend() only; at the end it would leave the user on the wrong
  // screen.
  EXPECT_FALSE(contains(end, "\x1b[?1049h"));
}

// xterm is asked for Alt as ESC and the letter, with its own setting saved first and given back
// when the program ends or hands the terminal to a shell; the fatal-signal rescue gives it back
// too.
TEST_F(PlatformConsole, AsksXtermForEscapeAltAndGivesTheSettingBackAtEveryExit) {
  // start() is not used, as it would take away the start-up output that is checked here.
  std::setlocale(LC_ALL, "C.UTF-8");
  console_ = std::make_unique<TerminalConsole>(terminal_, terminal_, true, "xterm-256color");
  EXPECT_TRUE(console_->hasMetaKey());
  const std::string atStart = sent();
  // In these sequences the final s saves the current setting, h switches it on and r restores the
  // saved one. Switching on before saving would save the program's own setting as the user's.
  const auto saved = atStart.find("\x1b[?1036s\x1b[?1039s");
  ASSERT_NE(saved, std::string::npos);
  EXPECT_GT(atStart.find("\x1b[?1036h\x1b[?1039h"), saved) << "set after it was saved";

  console_->suspend();
  EXPECT_TRUE(contains(sent(), "\x1b[?1036r\x1b[?1039r")) << "the shell gets the user's Alt";
  console_->resume();
  // The restore above undid the request, so it has to be sent again for Alt to work after the
  // shell.
  EXPECT_TRUE(contains(sent(), "\x1b[?1036h")) << "asked again on return";

  // Takes no argument, so it works from what the console has left for it. The console itself still
  // exists and is not told.
  rescueTerminal();  // as a fatal signal would
  EXPECT_TRUE(contains(sent(), "\x1b[?1036r\x1b[?1039r"));
  // Puts the terminal back in use after the rescue, so that the restore found at the end is a new
  // one sent by the destructor.
  console_->resume();
  sent();
  console_.reset();
  EXPECT_TRUE(contains(sent(), "\x1b[?1036r\x1b[?1039r")) << "given back at the end";
}

TEST_F(PlatformConsole, ATerminalWithoutAMetaKeyIsNotAsked) {
  start(false, "vt100");
  // Nothing is asked of such a terminal, so nothing has to be given back when it ends.
  EXPECT_FALSE(console_->hasMetaKey());
  console_.reset();
  EXPECT_FALSE(contains(sent(), "1036"));
}

// The picture the shell starts under: the banner in bright white on black on a terminal cleared
// in those colours, the cursor right after it, no line end, and the colours left in force.
TEST_F(PlatformConsole, HandOverLeavesThePictureInItsColoursWithTheCursorAfterIt) {
  start(true);
  Screen screen;
  // Set before clear(), so that the empty cells become bright white on black as well and not just
  // the banner.
  screen.setColours(15, 0);
  screen.clear();
  screen.writeAt(2, 1, 15, 0, "Enter 'exit' to return to QUORVAN");
  console_->draw(screen);
  sent();
  // Turns the whole model blue (44 is a blue background) and leaves blue as its pen, so any cell
  // or colour that handOver() does not set itself shows up below.
  terminal.apply("\x1b[44m\x1b[2J");  // whatever the terminal showed before
  console_->handOver(screen);
  const std::string out = sent();
  // The banner has 33 characters at indexes 0 to 32. The 34th cell is blank, and the cursor waits
  // there at index 33.
  EXPECT_EQ(terminal.text(1, 0, 34), U"Enter 'exit' to return to QUORVAN ");
  EXPECT_EQ(terminal.cell(1, 0).fg, 15) << "bright white";
  EXPECT_EQ(terminal.cell(1, 0).bg, 0);
  EXPECT_EQ(terminal.cell(0, 0).bg, 0) << "cleared in black";
  EXPECT_EQ(terminal.cell(24, 79).bg, 0);
  // A line end would move the shell's prompt away from the banner, and on the last row it would
  // scroll the picture.
  EXPECT_FALSE(contains(out, "\n")) << "no line end";
  terminal.apply("$ ");  // what the shell writes next
  EXPECT_EQ(terminal.text(1, 33, 2), U"$ ");
  EXPECT_EQ(terminal.cell(1, 33).fg, 15) << "in the colours left in force";
}

}  // namespace
}  // namespace quorvan
