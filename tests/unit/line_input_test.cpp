// The line input: keys in, the line and its echo out. The platform here holds nothing but
// typed keys and a port with radio data waiting (the fakes of tests/support); it refuses to wait
// once the keys run out, so a line that does not end shows as a failure rather than a hang.
#include "context/line_input.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "link/receive_handler.hpp"
#include "support/case_names.hpp"
#include "support/fake_clocks.hpp"
#include "support/fake_console.hpp"
#include "support/fake_keys.hpp"
#include "support/fake_machine.hpp"
#include "support/fake_serial_port.hpp"
#include "support/fake_shell.hpp"
#include "support/screen_checks.hpp"

namespace quorvan::testing {
namespace {

// Typed keys, a port with the radio's IF report waiting, and a wait that hands over the keys
// typed later one at a time and refuses to wait once they run out.
class KeysOnlyPlatform : public Platform, private Waiter {
 public:
  // The IF report is queued before any test reads a line, so each line is typed with radio data
  // already waiting in the port. The last test relies on this to show that the data stays there.
  KeysOnlyPlatform() {
    port_.open(1);
    port_.radioSends("IF00007050000     +000000000010000080;");
  }
  FakeConsole& console() override { return console_; }
  FakeKeys& keys() override { return keys_; }
  FakeSerialPort& serial() override { return port_; }
  Waiter& waiter() override { return *this; }
  FakeClocks& clocks() override { return clocks_; }
  FakeShell& shell() override { return shell_; }

  std::deque<KeyCode> later;  // typed one at a time, one for each wait
  // One entry for each wait, in order, added before the wait can throw, so a refused wait is
  // recorded too.
  std::vector<WaitFor> waitedFor;

 private:
  // Stands in for blocking: each call moves at most one key from later into the keyboard and
  // returns at once, whatever time limit it was given. Throwing when no key is waiting turns a
  // line that never ends into a failed test.
  void wait(WaitFor what, std::optional<std::chrono::milliseconds>) override {
    waitedFor.push_back(what);
    if (!later.empty()) {
      keys_.press(later.front());
      later.pop_front();
    }
    if (!keys_.waiting()) throw std::runtime_error("the line input waited with no key left");
  }

  // Members are constructed in the order they are declared: machine_ has to come before the fakes
  // built on it, and clocks_ before port_, which takes both.
  FakeMachine machine_;
  FakeClocks clocks_{machine_};
  FakeConsole console_{machine_};
  FakeKeys keys_{machine_};
  FakeSerialPort port_{machine_, clocks_};
  FakeShell shell_{machine_};
};

// Control characters go in as plain keys as well, so "\r" in a test's text is Enter, "\b"
// Backspace and "\x1b" Esc.
std::vector<KeyCode> typed(std::string_view text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(KeyCode::plain(c));
  return keys;
}
// Takes its left side by value and appends to that copy, so plain and extended keys can be chained
// in one expression in the case tables.
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<KeyCode> extended(std::uint8_t scanCode) {
  return {KeyCode::extended(scanCode)};
}

class LineInput : public ::testing::Test {
 protected:
  // The handler is installed although no test wants the report read: without it, an empty status
  // in the last test would prove nothing. Clearing in 0 on 0 before the display is drawn gives row
  // 14 the background 0 that the scrolling test looks for, while untouched cells of row 13 show 0
  // on 3.
  LineInput() : ctx(platform) {
    ctx.installRadioDataHandler(onRadioData);
    Screen& s = ctx.screen();
    s.setColours(0, 0);
    s.clear();
    drawMainDisplay(s, "10   HZ");
  }
  // Reads a line typed at (13, col) in 15 on 3, as the dialogues on the PromptLine do.
  std::string readAt(int col, const std::vector<KeyCode>& keys,
                     std::size_t maxLength = kLongestLine) {
    typeAhead(keys);
    // The line starts at the cursor and is echoed in the current colours, so both have to be set
    // before readLine is called.
    ctx.screen().moveTo(kPromptRow, col);
    ctx.screen().setColours(15, 3);
    return readLine(ctx, maxLength);
  }

  // The same by the rules, with a prompt written before the line from column 1.
  std::optional<std::string> readAfterPrompt(const std::string& prompt,
                                             const std::vector<KeyCode>& keys,
                                             const LineRules& rules) {
    typeAhead(keys);
    // The prompt also places the line: " ENTER CALLSIGN : " is 18 characters from column 1, so the
    // typing starts in column 19.
    ctx.screen().writeAt(kPromptRow, 1, 15, 3, prompt);
    return readLine(ctx, rules);
  }

  // The keys typed ahead, in place of any left from before.
  void typeAhead(const std::vector<KeyCode>& keys) {
    platform.keys().clear();
    platform.keys().press(keys);
  }

  // Has to stay above ctx, which is constructed from it.
  KeysOnlyPlatform platform;
  Context ctx;
};

struct LineCase {
  const char* name;
  int col;
  std::size_t maxLength;
  std::vector<KeyCode> keys;
  std::string line;
  // Given without the blanks that follow it. It must fit between col and column 80, or the padding
  // worked out in the test would wrap round to a huge count.
  std::string echo;  // row 13 from col to column 80
};

// gtest finds this through the type's namespace and prints the case by name instead of dumping its
// bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class TypedLines : public LineInput, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TypedLines, GiveTheLineAndItsEchoOnTheRow) {
  const LineCase& c = GetParam();
  // A copy, not a reference: the comparisons below need the cells as they stood before the typing.
  const Screen before = ctx.screen();
  EXPECT_EQ(readAt(c.col, c.keys, c.maxLength), c.line);
  const Screen& s = ctx.screen();
  // Pads to column 80: "W1AW" from column 19 gets 81 - 19 - 4 = 58 blanks, for columns 23 to 80.
  const std::string echo = c.echo + std::string(81 - c.col - c.echo.size(), ' ');
  // Colours are checked under the echo only; beyond it the row has to be blank, in whatever
  // colours.
  EXPECT_EQ(textAndColours(s, 13, c.col, echo.substr(0, c.echo.size()), 15, 3), "ok");
  EXPECT_EQ(s.rowText(13, c.col), echo);
  for (int col = 1; col < c.col; ++col) {
    EXPECT_TRUE(s.at(13, col) == before.at(13, col)) << "left of the line, column " << col;
  }
  for (int col = 1; col <= 80; ++col) {
    EXPECT_TRUE(s.at(14, col) == before.at(14, col)) << "the next row, column " << col;
  }
  EXPECT_EQ(s.colours(), (Colours{15, 3}));
  // The cursor rests after the last character shown, column 23 for "W1AW" from 19. A row filled to
  // its end would give 81, so it is held at 80.
  EXPECT_EQ(s.cursor(), (Position{13, std::min(80, c.col + static_cast<int>(c.echo.size()))}));
}

const std::string k75 =
    "QTH Springfield, antenna dipole at 10 m, rig running 100 W, wx cloudy 12 C.";

INSTANTIATE_TEST_SUITE_P(
    Keys, TypedLines,
    ::testing::Values(
        LineCase{"Plain", 19, kLongestLine, typed("W1AW\r"), "W1AW", "W1AW"},
        LineCase{"Empty", 19, kLongestLine, typed("\r"), "", ""},
        LineCase{"BackspaceTakesTheLastBack", 19, kLongestLine, typed("W1AX\bW\r"), "W1AW", "W1AW"},
        LineCase{"BackspaceLeavesABlank", 19, kLongestLine, typed("599X\b\r"), "599", "599"},
        LineCase{"BackspaceOnNothing", 19, kLongestLine, typed("\b\bK\r"), "K", "K"},
        LineCase{"ControlAndExtendedKeysAreIgnored", 19, kLongestLine,
                 typed("K\x1b\t\n\x7f") + extended(scan::kF1) + extended(scan::kLeft) +
                     extended(scan::kDelete) + typed("1\r"),
                 "K1", "K1"},
        LineCase{"PcCharacters", 19, kLongestLine, typed("caf\x82 \x9c\r"), "caf\x82 \x9c",
                 "caf\x82 \x9c"},
        LineCase{"EchoStopsAtTheRowsEnd", 24, kLongestLine, typed(k75 + "\r"), k75,
                 k75.substr(0, 57)},
        LineCase{"TakingBackBeyondTheRowsEnd", 24, kLongestLine,
                 typed(k75.substr(0, 60) + "\b\b\b\b\b\r"), k75.substr(0, 55), k75.substr(0, 55)},
        LineCase{"LongestLine", 19, kLongestLine, typed(std::string(300, 'x') + "\r"),
                 std::string(255, 'x'), std::string(62, 'x')},
        LineCase{"ShorterLimit", 19, 8, typed("ABCDEFGHIJ\bK\r"), "ABCDEFGK", "ABCDEFGK"}),
    testing_support::CaseNameFromPrint());

TEST_F(LineInput, ACharacterOutsideTheCodePageIsRefusedWithABeep) {
  const KeyCode outside = KeyCode::characterOutsideCodePage();
  EXPECT_EQ(readAt(19, typed("K") + std::vector<KeyCode>{outside, outside} + typed("1\r")), "K1");
  EXPECT_EQ(platform.console().beeps(), 2);
  EXPECT_EQ(textAndColours(ctx.screen(), 13, 19, "K1", 15, 3), "ok");
  // A refused key must not even write a blank: the two cells after "K1" keep the row's own
  // colours, not 15 on 3.
  EXPECT_EQ(textAndColours(ctx.screen(), 13, 21, "  ", 0, 3), "ok") << "as the row stood";
}

struct EscapeCase {
  const char* name;
  bool escapeLeaves;
  std::vector<KeyCode> keys;
  // Empty when Esc left the line, which differs from "", the answer of Enter on an empty line.
  std::optional<std::string> line;
  std::string echo;  // from column 19
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
  *out << c.name;
}

class EscapeRule : public LineInput, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeRule, LeavesTheLineOnlyWhereTheDialogueOffersIt) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(readAfterPrompt(" ENTER CALLSIGN : ", c.keys, {.escapeLeaves = c.escapeLeaves}),
            c.line);
  EXPECT_EQ(textAndColours(ctx.screen(), 13, 19, c.echo, 15, 3), "ok");
  EXPECT_EQ(ctx.screen().colours(), (Colours{15, 3}));
}

// Esc leaves the echo on the row, and clearing it is up to the caller. "W1 " ends in the blank
// that Backspace wrote in the line's colours. The last literal is split after \x1b because the A
// would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Keys, EscapeRule,
                         ::testing::Values(EscapeCase{"LeavesAtOnce", true, typed("\x1b"),
                                                      std::nullopt, ""},
                                           EscapeCase{"LeavesWithTheEchoStanding", true,
                                                      typed("W1A\x1b"), std::nullopt, "W1A"},
                                           EscapeCase{"LeavesAfterTakingBack", true,
                                                      typed("W1A\b\x1b"), std::nullopt, "W1 "},
                                           EscapeCase{"IgnoredWithoutTheRule", false,
                                                      typed("W1\x1b"
                                                            "A\r"),
                                                      "W1A", "W1A"}),
                         testing_support::CaseNameFromPrint());

// The notes' question: 23 characters of prompt leave 57 columns, and the line holds 60.
const std::string kNotesPrompt = " NOTES (60 chars max): ";
const LineRules kScrolling{.maxLength = 60, .escapeLeaves = true, .scrollsRow = true};

struct ScrollCase {
  const char* name;
  std::vector<KeyCode> keys;
  std::string line;
  std::string row;  // row 13 as shown: the prompt's cells, then the line's
  // Counted from the prompt's end, since scrolling pushes its beginning off the row: 20 cells
  // means its first 3 characters are gone.
  int promptCells;  // how many cells of the row show the prompt
  int cursorCol;
  int writtenTo = 80;  // the last column written in the line's colours; the rest is as it stood
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
  *out << c.name;
}

class ScrollingRow : public LineInput, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollingRow, KeepsTheWholeLineInView) {
  const ScrollCase& c = GetParam();
  EXPECT_EQ(readAfterPrompt(kNotesPrompt, c.keys, kScrolling), c.line);
  const Screen& s = ctx.screen();
  EXPECT_EQ(s.rowText(13), c.row);
  EXPECT_EQ(coloursOfRun(s, 13, 1, c.writtenTo, 15, 3), "ok");
  // With writtenTo at 80 this run has no cells and has to pass as "ok".
  EXPECT_EQ(coloursOfRun(s, 13, c.writtenTo + 1, 80 - c.writtenTo, 0, 3), "ok");
  EXPECT_EQ(s.rowText(13, 1, c.promptCells),
            kNotesPrompt.substr(kNotesPrompt.size() - c.promptCells));
  EXPECT_EQ(s.cursor(), (Position{13, c.cursorCol}));
  EXPECT_EQ(s.colours(), (Colours{15, 3}));
  // A line running past column 80 would bring its background 3 into this row.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(s.at(14, col).bg, 0) << "the next row, " << col;
}

// Has to stay below k75: both are built at start-up, in the order they stand in the file.
const std::string k60 = k75.substr(0, 60);

// The row scrolls by as much as prompt and line exceed 80 columns. With 60 characters that is 23 +
// 60 - 80 = 3; after two are taken back it is 1, so 22 prompt cells show. At 55 the whole prompt
// is back, the line ends in column 78 and the cursor stands in 79.
INSTANTIATE_TEST_SUITE_P(
    Notes, ScrollingRow,
    ::testing::Values(ScrollCase{"ShortLineAsBefore", typed("QTH home\r"), "QTH home",
                                 kNotesPrompt + "QTH home" + std::string(49, ' '), 23, 32, 31},
                      ScrollCase{"FillsTheRowExactly", typed(k60.substr(0, 57) + "\r"),
                                 k60.substr(0, 57), kNotesPrompt + k60.substr(0, 57), 23, 80},
                      ScrollCase{"SixtyScrollThePromptByThree", typed(k60 + "\r"), k60,
                                 kNotesPrompt.substr(3) + k60, 20, 80},
                      ScrollCase{"NoMoreThanSixtyAreTaken", typed(k75 + "\r"), k60,
                                 kNotesPrompt.substr(3) + k60, 20, 80},
                      ScrollCase{"TakingBackScrollsTheRowBack", typed(k60 + "\b\b\r"),
                                 k60.substr(0, 58), kNotesPrompt.substr(1) + k60.substr(0, 58), 22,
                                 80},
                      ScrollCase{"TakenBackBelowTheRowsEnd", typed(k60 + "\b\b\b\b\b\r"),
                                 k60.substr(0, 55), kNotesPrompt + k60.substr(0, 55) + "  ", 23,
                                 79}),
    testing_support::CaseNameFromPrint());

TEST_F(LineInput, WaitsForKeysOnlyAndLeavesRadioDataInThePort) {
  // The keys come one for each wait instead of being typed ahead, so the line input has to wait
  // three times, and each wait must ask for keys alone.
  platform.later = {KeyCode::plain('K'), KeyCode::plain('1'), KeyCode::plain('\r')};
  EXPECT_EQ(readAt(19, {}), "K1");
  EXPECT_EQ(platform.waitedFor,
            (std::vector<WaitFor>{WaitFor::Keys, WaitFor::Keys, WaitFor::Keys}));
  // Neither the port was looked at nor the report taken in, though it was waiting all along.
  EXPECT_EQ(platform.serial().looks(), 0);
  EXPECT_EQ(ctx.state().reception.reports.status, std::nullopt);
}

}  // namespace
}  // namespace quorvan::testing
