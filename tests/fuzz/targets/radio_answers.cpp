// The radio's answers into the running program: any bytes, arriving in pieces of any size, some
// inside the program's pauses, with a memory file loaded (notes on many channels, a few lines
// edited by hand). No key is pressed: the program sits in its main loop, and whatever the radio
// sends, it
//   - never ends and never lets anything but a routed failure out of a step,
//   - never shows the port error screen (nothing went wrong with the port),
//   - sends only whole commands, each ended by ";": the poll batch, and "if;" while no IF answer
//     has come,
//   - paints only the panel's fields: nothing outside the panel window, the model name and the
//     PromptLine changes, and the frame stands whenever the main loop waits,
//   - keeps only answers in the radio's own layout: a malformed one leaves the last good one,
//   - keeps no frequency off the radio's dial (above 30 MHz, below 30 kHz, 0 Hz but an empty
//     memory channel's).
#include <cstddef>
#include <cstdint>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "flow/main_loop.hpp"
#include "harness/fuzz_check.hpp"
#include "harness/radio_checks.hpp"
#include "harness/sample_files.hpp"
#include "harness/scripted_platform.hpp"
#include "link/receive_handler.hpp"
#include "protocol/cat_commands.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RadioScript script({data, size});
  ScriptedPlatform platform(script);
  Context ctx(platform);

  // The program as start-up leaves it on COM1, once a memory file has been loaded.
  ctx.state().portChoice = '1';
  ctx.state().memoryTable = sampleMemoryTable();
  drawMainDisplay(ctx.screen(), ctx.state().stepLabel);
  showHelpPage1(ctx.screen());
  platform.serial().open(1);
  ctx.installRadioDataHandler(onRadioData);

  Screen shown = ctx.screen();
  bool pollSent = false;
  int rowQuestions = 0;
  platform.serial().onWrite = [&](std::string_view text) {
    checkRadioWrite(text);
    const bool rowQuestion = isRowQuestion(text);
    check(text == cat::kPollBatch || text == cat::kIfQuery || rowQuestion,
          "with no key pressed the program sends only the poll batch, \"if;\" and its question "
          "for the rows not in use",
          [&] { return printable(text); });
    if (rowQuestion) {
      ++rowQuestions;
      check(rowQuestions == 1 && ctx.state().reception.reports.status.has_value(),
            "the rows not in use are asked for once, after an IF answer",
            [&] { return printable(text); });
    }
    check(text != cat::kIfQuery || !ctx.state().reception.reports.status.has_value(),
          "\"if;\" is sent only while no IF answer has come");
    pollSent = text == cat::kPollBatch;
  };
  platform.console().onPresent = [&](const Screen& screen) {
    checkOnlyPanelFieldsChanged(shown, screen);
    checkKeptReportsHoldTheRadiosValues(ctx.state().reception.reports);
    checkKeptFrequenciesAreOnTheDial(ctx.state());
    shown = screen;
  };
  // Every wait for a key, also one the radio's answer time ends.
  platform.onWait = [&](WaitFor what) {
    if (!waitsFor(what, WaitFor::Keys)) return;
    if (pollSent) checkMainDisplayFrame(shown);
    pollSent = false;
  };

  playUntilScriptEnds([&] { mainLoop(ctx); },
                      "the radio's answers never end the main loop or escape it");
  check(platform.portCloses() == 0 && platform.portOpen(),
        "the radio's answers never close the port (no port error screen)");
  return 0;
}
