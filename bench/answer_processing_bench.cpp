// How fast the program turns the radio's characters into a repainted display, against what the
// serial link can deliver (4800 baud with 8N2: about 436 characters a second), with and without
// the byte trace, and how much memory the run's state takes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "idle_platform.hpp"
#include "link/process_answer.hpp"
#include "link/receive_handler.hpp"
#include "protocol/answer_assembly.hpp"
#include "serial/traced_serial_port.hpp"
#include "trace/byte_trace.hpp"

namespace {

using namespace quorvan;
using quorvan::bench::IdlePlatform;

constexpr double kLinkCharactersPerSecond = 4800.0 / 11.0;

// A poll's worth of answers: filters, pitch, fine step and the IF status.
const std::string kPollAnswers = "FL007009;PT06;FS0;IF00014195000     +000000000020000080;";

// The radio's IF report as the latest one known, as a run has it after its first answers.
void knowStatus(Context& ctx) {
  for (char c : std::string_view("IF00014195000     +000000000020000080;")) {
    takeCharacter(ctx.state().reception, c);
  }
}

void BM_PollAnswersToDisplay(benchmark::State& state) {
  IdlePlatform platform;
  Context ctx(platform);
  drawMainDisplay(ctx.screen(), "10   HZ");
  knowStatus(ctx);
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

// A port that holds the poll's answers each time the benchmark puts them there, and nothing
// else: the receive handler reads them as it reads a real port.
class AnswersPort : public PollableSerialPort {
 public:
  void hold(std::string_view text) { waiting_ = text; }
  void open(int) override {}
  void close() override {}
  bool isOpen() const override { return true; }
  void write(std::string_view) override {}
  std::size_t waiting() override { return waiting_.size(); }
  std::string read(std::size_t n) override {
    std::string text(waiting_.substr(0, n));
    waiting_.remove_prefix(text.size());
    return text;
  }
  int fd() const override { return -1; }

 private:
  std::string_view waiting_;
};

class PortPlatform : public IdlePlatform {
 public:
  explicit PortPlatform(SerialPort& port) : port_(port) {}
  SerialPort& serial() override { return port_; }

 private:
  SerialPort& port_;
};

// The same poll's answers read from the port by the receive handler, each read written to the
// byte trace (a file of the default bound in the temporary folder, so that its rewrites when
// full count too) or not.
void BM_PortAnswersToDisplay(benchmark::State& state) {
  const bool traced = state.range(0) != 0;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("quorvan-bench-trace-" + std::to_string(::getpid())))
                               .string();
  std::unique_ptr<ByteTrace> trace;
  if (traced) trace = std::make_unique<ByteTrace>(path, ByteTrace::kDefaultLimitKib, "bench");
  AnswersPort answers;
  TracedSerialPort port(answers, TraceTap(trace.get(), "radio"), SerialSettings{});
  PortPlatform platform(port);
  Context ctx(platform);
  drawMainDisplay(ctx.screen(), "10   HZ");
  knowStatus(ctx);
  for (auto _ : state) {
    answers.hold(kPollAnswers);
    onRadioData(ctx);
    benchmark::DoNotOptimize(ctx.screen().at(4, 48));
  }
  const double chars = static_cast<double>(state.iterations()) * kPollAnswers.size();
  state.counters["chars_per_s"] = benchmark::Counter(chars, benchmark::Counter::kIsRate);
  state.counters["link_chars_per_s"] = kLinkCharactersPerSecond;
  trace.reset();
  std::filesystem::remove(path);
}
BENCHMARK(BM_PortAnswersToDisplay)->ArgName("trace")->Arg(0)->Arg(1);

// How much of the panel one answer repaints, against how much of it the answer changes: every
// completed answer repaints every radio field. Steady: the radio's state does not change
// between polls; tuning: each IF answer reports the next 10 Hz.
void BM_CellsPerAnswer(benchmark::State& state) {
  const bool tuning = state.range(0) != 0;
  IdlePlatform platform;
  Context ctx(platform);
  drawMainDisplay(ctx.screen(), "10   HZ");
  knowStatus(ctx);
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
