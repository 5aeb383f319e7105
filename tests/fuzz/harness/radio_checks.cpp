// The promises about the radio link and the MainDisplay, checked cell by cell.
#include "harness/radio_checks.hpp"

#include <cstring>
#include <string>

#include "harness/fuzz_check.hpp"

namespace quorvan::fuzz {

namespace {

// Plain ASCII ranges, so the locale plays no part and a byte of 0x80 or more is never a letter.
bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr int kPanelBackground = 7;
constexpr int kTitleBarBackground = 1;
constexpr int kTitleBarRow = 12;

std::string where(int row, int col) {
  return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

}  // namespace

// The test of the last character has to come before the loop: with a ";" at the very end, each
// find below succeeds, so end is never npos and end + 1 cannot wrap round to 0.
void checkRadioWrite(std::string_view text) {
  check(!text.empty(), "every write to the radio holds at least one command",
        [&] { return std::string("an empty write"); });
  check(text.back() == ';', "every command sent to the radio ends in \";\"",
        [&] { return std::string(printable(text)); });
  // Walks the commands one by one. "FA;FB;" gives "FA" (0 to 2), then "FB" (3 to 5), and stops at
  // start 6, the size.
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(';', start);
    const std::string_view command = text.substr(start, end - start);
    // A bare ";" is what the memory-channel selection sends to end the selection.
    check(command.empty() || (command.size() >= 2 && isLetter(command[0]) && isLetter(command[1])),
          "every command sent to the radio starts with two letters",
          [&] { return std::string(printable(text)); });
    start = end + 1;
  }
}

// Eats the text from the front, so the order is part of the test: "MR0 05;FB;" is used up and
// accepted, while "FB;FA;" leaves "FA;" over and is refused. An empty text is refused too, since
// no part was taken.
bool isRowQuestion(std::string_view text) {
  const auto take = [&](std::string_view part) {
    if (!text.starts_with(part)) return false;
    text.remove_prefix(part.size());
    return true;
  };
  bool channel = false;
  if (text.size() >= 7 && text.starts_with("MR0 ") && isDigit(text[4]) && isDigit(text[5]) &&
      text[6] == ';') {
    channel = true;
    text.remove_prefix(7);
  }
  // "IF;" counts only as the whole rest after a channel read. On its own, or after an "FA;" or
  // "FB;", it makes the text something else.
  if (channel && text == "IF;") return true;
  const bool vfoA = take("FA;");
  const bool vfoB = take("FB;");
  return text.empty() && (channel || vfoA || vfoB);
}

// Compares background colours, not characters, for the border, so text written over it in the
// right colour passes. The first wrong cell aborts with its place and its row's text.
void checkMainDisplayFrame(const Screen& s) {
  const auto grey = [&](int row, int col) {
    check(s.at(row, col).bg == kPanelBackground,
          "the panel's grey border stands while the main loop waits for a key",
          [&] { return std::string(where(row, col) + ": " + s.rowText(row)); });
  };
  for (const int row : {1, 9, 11}) {
    for (int col = 1; col <= Screen::kCols; ++col) grey(row, col);
  }
  // The side columns only: the middle of row 10 is left out because the label there has its own
  // look. Row 9 is covered twice, which does no harm.
  for (int row = 2; row <= 10; ++row) {
    for (const int col : {1, 2, 3, 78, 79, 80}) grey(row, col);
  }
  for (int col = 1; col <= Screen::kCols; ++col) {
    check(s.at(kTitleBarRow, col).bg == kTitleBarBackground,
          "the title bar stands on row 12 while the main loop waits for a key",
          [&] { return std::string(where(kTitleBarRow, col) + ": " + s.rowText(kTitleBarRow)); });
  }
  check(s.rowText(kTitleBarRow, 28, 7) == "QUORVAN", "the title bar names the program",
        [&] { return std::string(s.rowText(kTitleBarRow)); });
}

// The rows are tested from the top and the last line takes row 13 at its full width. Rows 1, 9, 11
// and 12 and those from 14 down are thus closed to answers.
bool answersMayPaint(int row, int col) {
  if (row >= 2 && row <= 8) return col >= 4 && col <= 77;
  if (row == 10) return col >= 49 && col <= 56;
  return row == 13;
}

void checkOnlyPanelFieldsChanged(const Screen& before, const Screen& after) {
  // Runs at every present, so whole runs of cells are compared at once; the cells are plain
  // bytes.
  static_assert(sizeof(Cell) == 4);
  // Needs the cells of one row to lie side by side in memory. A difference in bytes is only a
  // hint: the cell by cell comparison below decides, so bytes that differ in cells that compare
  // equal break nothing.
  const auto sameRun = [&](int row, int first, int last) {
    return std::memcmp(&before.at(row, first), &after.at(row, first),
                       sizeof(Cell) * static_cast<std::size_t>(last - first + 1)) == 0;
  };
  for (int row = 1; row <= Screen::kRows; ++row) {
    int col = 1;
    while (col <= Screen::kCols) {
      if (answersMayPaint(row, col)) {
        ++col;
        continue;
      }
      // Grows the run up to the next cell that may be painted. Row 5 gives columns 1-3 and 78-80,
      // row 12 gives one run of 80, and row 13 gives none.
      int last = col;
      while (last < Screen::kCols && !answersMayPaint(row, last + 1)) ++last;
      if (!sameRun(row, col, last)) {
        for (int c = col; c <= last; ++c) {
          if (before.at(row, c) == after.at(row, c)) continue;
          broken("the radio's answers paint only the panel's fields",
                 where(row, c) + " changed; the row now reads: " + printable(after.rowText(row)));
        }
      }
      col = last + 1;
    }
  }
}

// Each report is optional and is checked only if it is there, so a state that has heard nothing
// from the radio passes.
void checkKeptReportsHoldTheRadiosValues(const RadioReports& reports) {
  if (const auto& status = reports.status) {
    const char function = codeOf(status->function);
    const char mode = codeOf(status->mode);
    // The function and mode are compared as the characters of their codes, not as numbers. Mode
    // '8' needs a test of its own because it lies inside the range '0' to '9'.
    const bool held = function >= '0' && function <= '2' && mode >= '0' && mode <= '9' &&
                      mode != '8' && status->channel >= 0 && status->channel <= 99 &&
                      status->toneNumber >= 0 && status->toneNumber <= 38 &&
                      status->offsetHz >= -9999 && status->offsetHz <= 9999;
    check(held, "a kept IF report holds only values the radio's layout has", [&] {
      return "function " + std::string(1, function) + ", mode " + std::string(1, mode) +
             ", channel " + std::to_string(status->channel) + ", tone " +
             std::to_string(status->toneNumber) + ", offset " + std::to_string(status->offsetHz);
    });
  }
  if (const auto& filters = reports.filters) {
    check(filters->if883 >= 0 && filters->if883 <= 999 && filters->if455 >= 0 &&
              filters->if455 <= 999,
          "kept filter codes are three digits each");
  }
  if (const auto& pitch = reports.pitch) {
    check(pitch->code >= 0 && pitch->code <= 99, "a kept pitch code is two digits");
  }
}

void checkKeptFrequenciesAreOnTheDial(const ProgramState& state) {
  constexpr long long kLowest = 30'000;
  constexpr long long kHighest = 30'000'000;
  const auto onDial = [](long long hz) { return hz >= kLowest && hz <= kHighest; };
  if (const auto& status = state.reception.reports.status) {
    // 0 Hz is accepted only together with the memory function; the same 0 Hz reported for a VFO
    // breaks the promise.
    const bool emptyChannel = status->hertz == 0 && status->function == RadioFunction::Memory;
    check(emptyChannel || onDial(status->hertz),
          "a kept IF report's frequency is on the radio's dial, or an empty channel's 0 Hz",
          [&] { return std::to_string(status->hertz); });
  }
  // What the frequency rows keep of the IF report and of the FA, FB and MR answers.
  for (const FrequencyRow& row : state.frequencyRows.rows) {
    // The rows are checked without asking what they show, so 0 Hz passes in each of them.
    check(row.hertz == 0 || onDial(row.hertz),
          "a frequency row keeps a frequency on the radio's dial, or 0 Hz",
          [&] { return std::to_string(row.hertz); });
  }
}

}  // namespace quorvan::fuzz
