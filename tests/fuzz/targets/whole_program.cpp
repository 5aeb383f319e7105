// The whole program from its port question on, driven by a script of keys, radio bytes (inside
// every dialogue and pause), failing files and port trouble. A memory file and a logbook are in
// the directory to begin with. Whatever the script does:
//   - nothing but the script's end comes out of the program, and it ends by itself only when
//     the user has pressed Q (in the main loop or on the port error screen), with status 0;
//   - every write to the radio is whole commands, each ended by ";", and comes from one of the
//     program's writers: the start batch, the main loop (its pending command and the poll
//     batch), the failure routing ("if;") or the memory-file loader (one memory write, "fr0;");
//   - whenever the main loop waits for a key, the MainDisplay's frame is on the screen: no way
//     back from a sub-screen leaves one standing.
#include <cstddef>
#include <cstdint>

#include "flow/program.hpp"
#include "harness/fuzz_check.hpp"
#include "harness/radio_checks.hpp"
#include "harness/sample_files.hpp"
#include "harness/scripted_platform.hpp"
#include "logbook/logbook_file.hpp"
#include "protocol/cat_commands.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ProgramScript script({data, size});
  ScriptedPlatform platform(script);
  platform.files().put(kSampleMemoryFileName, sampleMemoryFile());
  platform.files().put(std::string(kLogbookFileName), sampleLogbook());

  Screen shown;
  bool pollSent = false;
  platform.onWrite = [&](std::string_view text) {
    checkRadioWrite(text);
    pollSent = text.ends_with(cat::kPollBatch);
    const bool memoryWrite = text.starts_with("MW") && text.find(';') == text.size() - 1;
    check(text == cat::kStartBatch || pollSent || text == cat::kIfQuery || text == "fr0;" ||
              memoryWrite,
          "only the start-up, the main loop, the failure routing and the loader write to the radio",
          [&] { return printable(text); });
  };
  platform.onPresent = [&](const Screen& screen) { shown = screen; };
  // Right after the poll the main loop waits for its key, unless the port failed on the way
  // there and the port error screen (with the port closed) waits instead.
  platform.onKeyWait = [&] {
    if (pollSent && platform.portOpen()) checkMainDisplayFrame(shown);
    pollSent = false;
  };

  int status = -1;
  const bool ended = playUntilScriptEnds([&] { status = runProgram(platform); },
                                         "only the script's end comes out of the program");
  if (ended) {
    const KeyCode* last = platform.lastKeyTaken();
    check(last != nullptr && (last->text == "Q" || last->text == "q"),
          "the program ends by itself only when Q is pressed", [&] {
            return std::string(last == nullptr ? "no key at all"
                                               : "last key " + printable(last->text));
          });
    check(status == 0, "a quit ends with status 0",
          [&] { return std::string(std::to_string(status)); });
  }
  return 0;
}
