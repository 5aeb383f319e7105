// A memory file of any content, loaded by the program (file name, confirmation, the load, the
// closing key), then written back as the editor writes it and loaded again. Whatever the file
// holds:
//   - the load sends one memory-write command per line read (at most the table's 101), then
//     "fr0;": each command starts "MW", has one ";", at its end, and is at most 24 characters,
//     the fixed length of a well-formed record's command;
//   - a line as the program writes it becomes exactly the command the memory-write layout gives;
//   - the channel map stays in rows 2-23 and never covers a channel number;
//   - the table the load leaves, written and loaded again, is the same table and gives the same
//     commands: a file the program writes reads back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "context/context.hpp"
#include "harness/fuzz_check.hpp"
#include "harness/radio_checks.hpp"
#include "harness/scripted_platform.hpp"
#include "memdb/memory_file.hpp"
#include "memdb/memory_loader.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

constexpr std::size_t kCommandLength = 24;  // "MW0 050001419500020001 ;"
constexpr std::size_t kMostRecords = kMemoryTableEntries;

struct Load {
  std::vector<std::string> commands;
  MemoryTable table{};
};

// The lines a reader finds: every line feed ends one, and text after the last is one more.
std::size_t linesIn(std::string_view text) {
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return lines;
}

bool allDigits(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// For a line laid out as the program writes it, the command it must give; empty otherwise.
std::string commandOfWrittenLine(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t comma; fields.size() < 9 && (comma = line.find(',', start)) != line.npos;
       start = comma + 1) {
    fields.push_back(line.substr(start, comma - start));
  }
  if (fields.size() != 9) return {};
  const std::string_view notes = line.substr(start);
  const bool written = (fields[0] == "0" || fields[0] == "1") && fields[1] == " " &&
                       allDigits(fields[2], 2) && allDigits(fields[3], 11) &&
                       allDigits(fields[4], 1) && allDigits(fields[5], 1) &&
                       allDigits(fields[6], 1) && allDigits(fields[7], 2) && fields[8] == " " &&
                       notes.find(',') == notes.npos && !notes.starts_with(' ');
  if (!written) return {};
  std::string command = "MW";
  command += fields[0];
  command += ' ';
  for (std::size_t i = 2; i <= 7; ++i) command += fields[i];
  return command + " ;";
}

void checkChannelMap(const Screen& before, const Screen& after) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      if (row >= 2 && row <= 23) continue;
      check(before.at(row, col) == after.at(row, col),
            "the load writes only on the prompt bar and the channel map (rows 2-23)", [&] {
              return std::string("row " + std::to_string(row) + " reads " +
                                 printable(after.rowText(row)));
            });
    }
  }
  for (int i = 0; i < 20; ++i) {
    const int row = 4 + i;
    const std::string expected = (i < 10 ? "0" : "") + std::to_string(i);
    check(after.rowText(row, 1, 2) == expected, "no channel entry covers a channel number",
          [&] { return std::string(printable(after.rowText(row))); });
    for (const auto& [col, group] : {std::pair{17, 1}, {33, 2}, {48, 3}, {63, 4}}) {
      check(after.rowText(row, col, 2) == std::to_string(group * 20 + i),
            "no channel entry covers a channel number",
            [&] { return std::string(printable(after.rowText(row))); });
    }
  }
}

// Loads the text as the file "f.str" through the program's dialogue and loader.
Load loadThroughProgram(const std::string& text) {
  StepList keys({Step::typed("f\r"), Step::typed("y"), Step::typed(" ")});
  ScriptedPlatform platform(keys);
  platform.files().put("f.str", text);
  Context ctx(platform);
  platform.serial().open(1);

  Load load;
  platform.onWrite = [&](std::string_view command) { load.commands.emplace_back(command); };
  // The screen as shown when each key was asked for: the records come between the confirmation
  // (the second key) and the closing key.
  Screen shown;
  std::vector<Screen> atKeys;
  platform.onPresent = [&](const Screen& screen) { shown = screen; };
  platform.onStep = [&](const Step&) { atKeys.push_back(shown); };
  const bool done = playUntilScriptEnds([&] { loadMemoryFile(ctx); },
                                        "a memory file of any content loads without a failure");
  check(done && atKeys.size() == 3,
        "the load asks for the name, the confirmation and one closing key only");
  checkChannelMap(atKeys[1], atKeys[2]);
  load.table = ctx.state().memoryTable;
  return load;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Load first = loadThroughProgram(text);

  const std::size_t records = std::min(linesIn(text), kMostRecords);
  check(first.commands.size() == records + 1,
        "one memory-write command per line read, then one more write", [&] {
          return std::string(std::to_string(first.commands.size()) + " writes for " +
                             std::to_string(records) + " records");
        });
  check(first.commands.back() == "fr0;", "the load ends with \"fr0;\"",
        [&] { return std::string(first.commands.back()); });
  const std::vector<std::string_view> lines = linesOf(text);
  for (std::size_t k = 0; k < records; ++k) {
    const std::string& command = first.commands[k];
    checkRadioWrite(command);
    check(command.starts_with("MW") && command.find(';') == command.size() - 1,
          "each record becomes one memory-write command",
          [&] { return std::string(printable(command)); });
    check(command.size() <= kCommandLength,
          "a memory-write command is at most its fixed length of 24 characters",
          [&] { return std::string(printable(command)); });
    const std::string expected = commandOfWrittenLine(lines[k]);
    check(expected.empty() || command == expected,
          "a line as the program writes it gives the memory-write layout's command", [&] {
            return std::string(printable(lines[k]) + " gave " + printable(command) + ", not " +
                               printable(expected));
          });
  }

  const Load second = loadThroughProgram(memoryFileText(first.table));
  check(second.commands.size() == kChannelsPerFile + 1,
        "a file the program writes loads as 100 records");
  for (std::size_t k = 0; k < kChannelsPerFile; ++k) {
    check(second.table[k] == first.table[k],
          "a table written as a file reads back as the same table", [&] {
            return std::string("entry " + std::to_string(k) + ": " +
                               printable(recordLine(first.table[k])) + " came back as " +
                               printable(recordLine(second.table[k])));
          });
    const std::string expected = k < records ? first.commands[k] : "MW  ;";
    check(
        second.commands[k] == expected, "a table written as a file loads with the same commands",
        [&] {
          return std::string(printable(second.commands[k]) + " instead of " + printable(expected));
        });
  }
  return 0;
}
