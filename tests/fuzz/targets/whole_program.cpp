// The whole program from its port question on, driven by a script of keys, radio bytes (inside
// every dialogue and pause), failing files and port trouble. A memory file and a logbook are in
// the directory to begin with. Whatever the script does:
//   - nothing but the script's end comes out of the program, and it ends by itself only when
//     the user has pressed Q (in the main loop, on the port error screen or at the port
//     question), Esc or Ctrl-C at the port question, or answered A or N to the question Q asks
//     while contacts wait to be appended, with status 0;
//   - every write to the radio is whole commands, each ended by ";", and comes from one of the
//     program's writers: the start batch, the main loop (each key's command and the poll
//     batch), the failure routing ("if;"), the memory-file loader (one memory write, "fr0;") or
//     the transmit time limit ("RX;", only once a keying has lasted the limit);
//   - whenever the main loop waits for a key, the MainDisplay's frame is on the screen: no way
//     back from a sub-screen leaves one standing;
//   - row 25 shows something only on the MainDisplay (the link notices), and a terminal of 24
//     rows shows all of it on the spare row 14, which is free there;
//   - the files left behind are whole: every memory file the program wrote has its 100 lines of
//     ten fields ended by CR LF (a failed write leaves the file before it, and no temporary
//     file), and the logbook only grows, by whole lines of seven fields.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "context/transmit_guard.hpp"
#include "display/main_display.hpp"
#include "flow/program.hpp"
#include "harness/fuzz_check.hpp"
#include "harness/radio_checks.hpp"
#include "harness/sample_files.hpp"
#include "harness/scripted_platform.hpp"
#include "link/notice_placement.hpp"
#include "logbook/logbook_file.hpp"
#include "protocol/cat_commands.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

// The lines of a text that ends in CR LF, without their line ends; none when it does not.
std::optional<std::vector<std::string_view>> crLfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

bool hasCommas(std::string_view line, std::size_t commas) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) == commas;
}

void checkFiles(const testing::FakeTextFiles& files) {
  const std::string sampleMemory = sampleMemoryFile();
  const std::string startLogbook = sampleLogbook();
  for (const std::string& name : files.names()) {
    const std::string text = *files.text(name);
    const auto lines = crLfLines(text);
    if (name == kLogbookFileName) {
      check(text.starts_with(startLogbook), "the logbook only grows");
      const auto added = crLfLines(std::string_view(text).substr(startLogbook.size()));
      check(added && std::all_of(added->begin(), added->end(),
                                 [](std::string_view line) { return hasCommas(line, 6); }),
            "the logbook grows by whole lines of seven fields", [&] { return printable(text); });
      continue;
    }
    check(name.ends_with(".str"), "the program leaves no file but memory files and the logbook",
          [&] { return printable(name); });
    if (name == kSampleMemoryFileName && text == sampleMemory) continue;
    check(lines && lines->size() == 100 &&
              std::all_of(lines->begin(), lines->end(),
                          [](std::string_view line) { return hasCommas(line, 9); }),
          "a memory file the program wrote has 100 lines of ten fields ended by CR LF",
          [&] { return printable(name) + ": " + printable(text.substr(0, 300)); });
  }
}

// A cell that shows something: a background, or a character in a colour of its own.
bool showsSomething(const Cell& cell) {
  return cell.bg != 0 || (cell.ch != ' ' && cell.fg != cell.bg);
}

void checkBottomRow(const Screen& screen) {
  const Screen picture = shortConsolePicture(screen);
  for (int col = 1; col <= Screen::kCols; ++col) {
    const Cell& bottom = screen.at(Screen::kRows, col);
    if (!showsSomething(bottom)) continue;
    check(mainDisplayIsShown(screen), "row 25 shows something only on the MainDisplay",
          [&] { return printable(screen.rowText(Screen::kRows)); });
    check(picture.at(kSpareRow, col) == bottom,
          "on 24 rows, what row 25 shows stands on the spare row, which is free for it", [&] {
            return printable(screen.rowText(Screen::kRows)) + " over " +
                   printable(screen.rowText(kSpareRow));
          });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ProgramScript script({data, size});
  ScriptedPlatform platform(script);
  platform.files().put(kSampleMemoryFileName, sampleMemoryFile());
  platform.files().put(std::string(kLogbookFileName), sampleLogbook());

  Screen shown;
  bool pollSent = false;
  // When the panel keyed the transmitter, while no release has been written since.
  std::optional<std::chrono::steady_clock::time_point> keyedAt;
  int rowQuestionsThisRun = 0;
  platform.serial().onWrite = [&](std::string_view text) {
    checkRadioWrite(text);
    if (text == "RX;") {
      check(keyedAt && platform.clocks().now() - *keyedAt >= kDefaultTransmitLimit,
            "the transmit limit releases only a keying that has lasted it");
      keyedAt.reset();
      return;
    }
    pollSent = text.ends_with(cat::kPollBatch);
    if (text.starts_with("rx;")) keyedAt.reset();
    if (text.starts_with("tx;") && !keyedAt) keyedAt = platform.clocks().now();
    const bool memoryWrite = text.starts_with("MW") && text.find(';') == text.size() - 1;
    const bool rowQuestion = isRowQuestion(text);
    check(text == cat::kStartBatch || pollSent || text == cat::kIfQuery || text == "fr0;" ||
              memoryWrite || rowQuestion,
          "only the start-up, the main loop, the failure routing, the loader, the transmit limit "
          "and the question for the rows not in use write to the radio",
          [&] { return printable(text); });
    // Every run begins with the start batch.
    if (text == cat::kStartBatch) rowQuestionsThisRun = 0;
    if (rowQuestion) {
      check(++rowQuestionsThisRun == 1, "the rows not in use are asked for once a run",
            [&] { return printable(text); });
    }
  };
  platform.console().onPresent = [&](const Screen& screen) {
    shown = screen;
    checkBottomRow(screen);
  };
  // Right after the poll the main loop waits for its key, unless the port failed on the way
  // there and the port error screen (with the port closed) waits instead. That wait has a
  // time-out while the radio has been asked and not answered, so every wait for a key counts.
  // Whether the last wait for a key was the question about contacts not yet appended.
  bool contactsAsked = false;
  // Whether the last wait for a key was the port question's.
  bool portAsked = false;
  platform.onWait = [&](WaitFor what) {
    if (!waitsFor(what, WaitFor::Keys)) return;
    if (pollSent && platform.portOpen()) checkMainDisplayFrame(shown);
    pollSent = false;
    contactsAsked = shown.rowText(kPromptRow).find(" NOT YET IN LOGBOOK ") != std::string::npos;
    portAsked = shown.rowText(22, 3, 22) == " Which Comport is your";
  };

  int status = -1;
  const bool ended = playUntilScriptEnds([&] { status = runProgram(platform); },
                                         "only the script's end comes out of the program");
  checkFiles(platform.files());
  if (ended) {
    const std::optional<KeyCode> last = platform.lastKeyTaken();
    const auto is = [&](std::string_view upper, std::string_view lower) {
      return last && (last->text == upper || last->text == lower);
    };
    check(
        is("Q", "q") || (portAsked && (is("\x1b", "\x03"))) ||
            (contactsAsked && (is("A", "a") || is("N", "n"))),
        "the program ends by itself only when Q is pressed (and its question answered), or "
        "Esc or Ctrl-C at the port question",
        [&] { return std::string(!last ? "no key at all" : "last key " + printable(last->text)); });
    check(status == 0, "a quit ends with status 0",
          [&] { return std::string(std::to_string(status)); });
  }
  return 0;
}
