// A memory file of any content, loaded by the program (file name, confirmation, the load, the
// closing key), then written back as the editor writes it and loaded again. Whatever the file
// holds:
//   - the load sends one memory-write command for each line read (at most the 100 channels of
//     a file) that
//     makes a well-formed one, in file order, then "fr0;": each command starts "MW", has one
//     ";", at its end, and is at most 24 characters, the fixed length of a full record's
//     command; the load screen says how many records were skipped;
//   - a line as the program writes it becomes exactly the command the memory-write layout gives;
//   - the load replaces the whole table: entries the file does not reach are empty;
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
#include "protocol/memory_write_command.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

constexpr std::size_t kCommandLength = 24;  // "MW0 050001419500020001 ;"
constexpr std::size_t kMostRecords = kChannelsPerFile;

struct Load {
  std::vector<std::string> commands;
  MemoryTable table{};
  Screen atClose;  // the load screen when it waits for the closing key
};

// The lines a reader finds: every line feed ends one, and text after the last is one more.
std::size_t linesIn(std::string_view text) {
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// The lines as the file reader gives them: a CR is part of a line end only before its LF.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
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
  const auto oneOf = [](std::string_view field, std::string_view digits) {
    return field.size() == 1 && digits.find(field[0]) != digits.npos;
  };
  const bool toneInTable = allDigits(fields[7], 2) && fields[7] >= "01" && fields[7] <= "38";
  const bool written = oneOf(fields[0], "01") && fields[1] == " " && allDigits(fields[2], 2) &&
                       allDigits(fields[3], 11) && oneOf(fields[4], "123456") &&
                       oneOf(fields[5], "01") && oneOf(fields[6], "01") && toneInTable &&
                       fields[8] == " " && notes.find(',') == notes.npos && !notes.starts_with(' ');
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
  platform.serial().onWrite = [&](std::string_view command) {
    load.commands.emplace_back(command);
  };
  // The screen as shown when each key was asked for: the records come between the confirmation
  // (the second key) and the closing key.
  Screen shown;
  std::vector<Screen> atKeys;
  platform.console().onPresent = [&](const Screen& screen) { shown = screen; };
  platform.onStep = [&](const Step&) { atKeys.push_back(shown); };
  const bool done = playUntilScriptEnds([&] { loadMemoryFile(ctx); },
                                        "a memory file of any content loads without a failure");
  check(done && atKeys.size() == 3,
        "the load asks for the name, the confirmation and one closing key only");
  checkChannelMap(atKeys[1], atKeys[2]);
  load.atClose = atKeys[2];
  load.table = ctx.state().memoryTable;
  return load;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Load first = loadThroughProgram(text);

  // What each record read must give: its command, or nothing when it makes no well-formed one.
  const std::size_t records = std::min(linesIn(text), kMostRecords);
  const std::vector<std::string_view> lines = linesOf(text);
  std::vector<std::string> sent;
  std::size_t skipped = 0;
  for (std::size_t k = 0; k < records; ++k) {
    const MemoryChannelRecord record = readRecordLine(lines[k]);
    const std::string expected = commandOfWrittenLine(lines[k]);
    if (!makesWellFormedMemoryWrite(record)) {
      check(expected.empty(), "a line as the program writes it is sent",
            [&] { return std::string(printable(lines[k])); });
      ++skipped;
      continue;
    }
    const std::size_t at = sent.size();
    sent.push_back(memoryWriteCommand(record));
    if (at >= first.commands.size()) continue;
    check(expected.empty() || first.commands[at] == expected,
          "a line as the program writes it gives the memory-write layout's command", [&] {
            return std::string(printable(lines[k]) + " gave " + printable(first.commands[at]) +
                               ", not " + printable(expected));
          });
  }
  check(first.commands.size() == sent.size() + 1,
        "one memory-write command per well-formed record read, then one more write", [&] {
          return std::string(std::to_string(first.commands.size()) + " writes for " +
                             std::to_string(sent.size()) + " well-formed records");
        });
  check(first.commands.back() == "fr0;", "the load ends with \"fr0;\"",
        [&] { return std::string(first.commands.back()); });
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const std::string& command = first.commands[i];
    checkRadioWrite(command);
    check(command == sent[i], "the well-formed records go out in file order",
          [&] { return std::string(printable(command) + " instead of " + printable(sent[i])); });
    check(command.starts_with("MW") && command.find(';') == command.size() - 1,
          "each record becomes one memory-write command",
          [&] { return std::string(printable(command)); });
    check(command.size() <= kCommandLength,
          "a memory-write command is at most its fixed length of 24 characters",
          [&] { return std::string(printable(command)); });
  }
  if (skipped > 0) {
    const std::string told =
        " " + std::to_string(skipped) + (skipped == 1 ? " RECORD SKIPPED " : " RECORDS SKIPPED ");
    check(first.atClose.rowText(2, 31, static_cast<int>(told.size())) == told,
          "the load screen says how many records were skipped",
          [&] { return std::string(printable(first.atClose.rowText(2))); });
  }
  for (std::size_t k = records; k < first.table.size(); ++k) {
    check(first.table[k] == MemoryChannelRecord{},
          "a load replaces the whole table: what the file does not reach is empty",
          [&] { return std::string("entry " + std::to_string(k)); });
  }

  const Load second = loadThroughProgram(memoryFileText(first.table));
  std::vector<std::string> resent;
  for (std::size_t k = 0; k < kChannelsPerFile; ++k) {
    check(second.table[k] == first.table[k],
          "a table written as a file reads back as the same table", [&] {
            return std::string("entry " + std::to_string(k) + ": " +
                               printable(recordLine(first.table[k])) + " came back as " +
                               printable(recordLine(second.table[k])));
          });
    if (makesWellFormedMemoryWrite(first.table[k])) {
      resent.push_back(memoryWriteCommand(first.table[k]));
    }
  }
  resent.push_back("fr0;");
  check(second.commands == resent, "a table written as a file loads with the same commands");
  return 0;
}
