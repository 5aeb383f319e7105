// How fast the program turns the radio's characters into a repainted display, against what the
// serial link can deliver (4800 baud with 8N2: about 436 characters a second), and how much
// memory the run's state takes.
#include <benchmark/benchmark.h>

#include <string>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "idle_platform.hpp"
#include "link/process_answer.hpp"
#include "protocol/answer_store.hpp"

namespace {

using namespace quorvan;
using quorvan::bench::IdlePlatform;

constexpr double kLinkCharactersPerSecond = 4800.0 / 11.0;

// A poll's worth of answers: filters, pitch, fine step and the IF status.
const std::string kPollAnswers = "FL007009;PT06;FS0;IF00014195000     +000000000020000080;";

void BM_PollAnswersToDisplay(benchmark::State& state) {
  IdlePlatform platform;
  Context ctx(platform);
  drawMainDisplay(ctx.screen(), "10   HZ");
  ctx.state().reception.answers.slot(AnswerHead::IF) = "IF00014195000*****+000000000020000080";
  for (auto _ : state) {
    for (char c : kPollAnswers) {
      if (takeCharacter(ctx.state().reception, c)) processAnswer(ctx);
    }
    benchmark::DoNotOptimize(ctx.screen().at(4, 48));
  }
  const double chars = static_cast<double>(state.iterations()) * kPollAnswers.size();
  state.counters["chars_per_s"] = benchmark::Counter(chars, benchmark::Counter::kIsRate);
  state.counters["link_chars_per_s"] = kLinkCharactersPerSecond;
}
BENCHMARK(BM_PollAnswersToDisplay);

// How much of the panel one answer repaints, against how much of it the answer changes: every
// completed answer repaints every radio field. Steady: the radio's state does not change
// between polls; tuning: each IF answer reports the next 10 Hz.
void BM_CellsPerAnswer(benchmark::State& state) {
  const bool tuning = state.range(0) != 0;
  IdlePlatform platform;
  Context ctx(platform);
  drawMainDisplay(ctx.screen(), "10   HZ");
  ctx.state().reception.answers.slot(AnswerHead::IF) = "IF00014195000*****+000000000020000080";
  double written = 0;
  double changed = 0;
  double answers = 0;
  long hz = 14195000;
  for (auto _ : state) {
    std::string text = kPollAnswers;
    if (tuning) {
      hz += 10;
      text.replace(text.find("IF") + 2, 11, std::to_string(100000000000L + hz).substr(1));
    }
    for (char c : text) {
      if (!takeCharacter(ctx.state().reception, c)) continue;
      const Screen before = ctx.screen();
      const std::uint64_t revision = ctx.screen().revision();
      processAnswer(ctx);
      written += static_cast<double>(ctx.screen().revision() - revision);
      for (int row = 1; row <= Screen::kRows; ++row) {
        for (int col = 1; col <= Screen::kCols; ++col) {
          changed += before.at(row, col) == ctx.screen().at(row, col) ? 0 : 1;
        }
      }
      ++answers;
    }
  }
  state.counters["cells_written_per_answer"] = written / answers;
  state.counters["cells_changed_per_answer"] = changed / answers;
}
BENCHMARK(BM_CellsPerAnswer)->ArgName("tuning")->Arg(0)->Arg(1);

void BM_RedrawMainDisplay(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    redrawMainDisplay(screen, "10   HZ");
    benchmark::DoNotOptimize(screen.at(12, 28));
  }
}
BENCHMARK(BM_RedrawMainDisplay);

void BM_StateSizes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sizeof(ProgramState));
  state.counters["program_state_bytes"] = sizeof(ProgramState);
  state.counters["screen_bytes"] = sizeof(Screen);
  state.counters["rx_buffer_limit"] = static_cast<double>(kRxBufferLimit);
}
BENCHMARK(BM_StateSizes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
