// The promises about the radio link and the MainDisplay, checked cell by cell.
#include "harness/radio_checks.hpp"

#include <cstring>
#include <string>

#include "harness/fuzz_check.hpp"
#include "protocol/answer_layouts.hpp"

namespace quorvan::fuzz {

namespace {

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

void checkRadioWrite(std::string_view text) {
  check(!text.empty(), "every write to the radio holds at least one command",
        [&] { return std::string("an empty write"); });
  check(text.back() == ';', "every command sent to the radio ends in \";\"",
        [&] { return std::string(printable(text)); });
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
  if (channel && text == "IF;") return true;
  const bool vfoA = take("FA;");
  const bool vfoB = take("FB;");
  return text.empty() && (channel || vfoA || vfoB);
}

void checkMainDisplayFrame(const Screen& s) {
  const auto grey = [&](int row, int col) {
    check(s.at(row, col).bg == kPanelBackground,
          "the panel's grey border stands while the main loop waits for a key",
          [&] { return std::string(where(row, col) + ": " + s.rowText(row)); });
  };
  for (const int row : {1, 9, 11}) {
    for (int col = 1; col <= Screen::kCols; ++col) grey(row, col);
  }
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

bool answersMayPaint(int row, int col) {
  if (row >= 2 && row <= 8) return col >= 4 && col <= 77;
  if (row == 10) return col >= 49 && col <= 56;
  return row == 13;
}

void checkOnlyPanelFieldsChanged(const Screen& before, const Screen& after) {
  // Runs at every present, so whole runs of cells are compared at once; the cells are plain
  // bytes.
  static_assert(sizeof(Cell) == 4);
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

void checkKeptAnswersHaveTheRadiosLayout(const AnswerStore& answers) {
  for (const std::string_view head : AnswerStore::kHeads) {
    std::string kept = answers.slot(*AnswerStore::headOf(head));
    if (kept.empty()) continue;
    for (char& c : kept) {
      if (c == '*') c = ' ';  // kept with "*" for each blank
    }
    check(hasRadioLayout(kept), "only answers in the radio's own layout are kept",
          [&] { return printable(kept); });
  }
}

void checkKeptFrequenciesAreOnTheDial(const AnswerStore& answers) {
  constexpr long long kLowest = 30'000;
  constexpr long long kHighest = 30'000'000;
  const auto hertzAt = [](const std::string& kept, std::size_t from) {
    long long hz = 0;
    for (std::size_t i = from; i < from + 11 && i < kept.size(); ++i) {
      if (kept[i] < '0' || kept[i] > '9') return -1LL;
      hz = hz * 10 + (kept[i] - '0');
    }
    return hz;
  };
  // IF: the frequency from its 3rd character, the function in its 31st ("2": memory).
  const std::string& status = answers.slot(AnswerHead::IF);
  if (!status.empty()) {
    const long long hz = hertzAt(status, 2);
    const bool emptyChannel = hz == 0 && status.size() > 30 && status[30] == '2';
    check(emptyChannel || (hz >= kLowest && hz <= kHighest),
          "a kept IF report's frequency is on the radio's dial, or an empty channel's 0 Hz",
          [&] { return printable(status); });
  }
  // MR: the channel's frequency from its 7th character; 0 Hz for a channel that holds nothing.
  const std::string& memory = answers.slot(AnswerHead::MR);
  if (!memory.empty()) {
    const long long hz = hertzAt(memory, 6);
    check(hz == 0 || (hz >= kLowest && hz <= kHighest),
          "a kept MR answer's frequency is on the radio's dial, or 0 Hz",
          [&] { return printable(memory); });
  }
}

}  // namespace quorvan::fuzz
