// The link probe against a radio that sends anything: the input is what comes back on the line,
// delivered a few bytes at a read (the first byte says how many) while the probe listens, on a
// clock that moves 100 ms at each of the probe's waits. Whatever comes back:
//   - the radio receives ID; and IF; and nothing else: the probe never changes the radio;
//   - every byte that came back stands in the report, in order: the quoted bytes of the
//     "received" lines, read back, are the bytes delivered;
//   - the report is plain printable lines, and ends with a verdict and its cause;
//   - the verdict is the radio answered exactly when an IF answer with the radio's layout came
//     back and none of our own commands did, and never when no IF answer came back whose
//     frequency is on the radio's dial (30 kHz to 30 MHz, or an empty memory channel's 0 Hz).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.hpp"
#include "harness/fuzz_check.hpp"
#include "link/link_probe.hpp"
#include "protocol/answer_layouts.hpp"
#include "support/trace_reader.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

using Clock = std::chrono::steady_clock;

class LineOfTheInput : public SerialPort {
 public:
  LineOfTheInput(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
  void open(int) override { open_ = true; }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  void write(std::string_view text) override { written += text; }
  std::size_t waiting() override { return written.empty() ? 0 : std::min(chunk_, bytes_.size()); }
  std::string read(std::size_t n) override {
    std::string text(bytes_.substr(0, std::min(n, bytes_.size())));
    bytes_.remove_prefix(text.size());
    delivered += text;
    return text;
  }

  std::string written;
  std::string delivered;

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  bool open_ = false;
};

// The bytes of the quoted part of a "received" line ("received \"...\" after"), read back.
std::string quotedBytes(const std::string& line) {
  const std::size_t open = line.find("received \"");
  const std::size_t close = line.rfind("\" after ");
  check(open != std::string::npos && close != std::string::npos && close >= open + 10,
        "a received line quotes its bytes", [&] { return printable(line); });
  std::string bytes;
  check(testing_support::unescapeTraceBytes(line.substr(open + 10, close - open - 10), bytes),
        "the quoted bytes are shown as the trace shows them", [&] { return printable(line); });
  return bytes;
}

// An IF answer (with its ";") whose 11 frequency digits give a frequency on the radio's dial,
// 30 kHz to 30 MHz, or 0 Hz on a memory channel (its 31st character "2"): stated with its own
// numbers, not the program's rules.
bool frequencyOnTheDial(const std::string& piece) {
  if (piece.size() != 38) return false;
  long long hz = 0;
  for (std::size_t i = 2; i < 13; ++i) {
    if (piece[i] < '0' || piece[i] > '9') return false;
    hz = hz * 10 + (piece[i] - '0');
  }
  return (hz >= 30'000 && hz <= 30'000'000) || (hz == 0 && piece[30] == '2');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = data[0] % 8 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  LineOfTheInput port(bytes, chunk);
  Clock::time_point now{};
  const ProbeLink link{port,
                       [&now](std::chrono::milliseconds) { now += std::chrono::milliseconds(100); },
                       [&now] { return now; }};
  std::ostringstream out;
  const ProbeVerdict verdict =
      runLinkProbe(link, ProbeTarget{"/dev/fuzz", "the fuzzer's line"}, out);

  check(port.written == "ID;IF;", "the radio receives ID; and IF; alone",
        [&] { return printable(port.written); });
  std::istringstream lines(out.str());
  std::vector<std::string> report;
  for (std::string line; std::getline(lines, line);) report.push_back(line);
  std::string shown;
  bool echo = false;
  bool believedIf = false;
  bool onTheDial = false;
  for (const std::string& line : report) {
    for (const char c : line) {
      check(c >= 0x20 && c < 0x7F, "the report is printable lines",
            [&] { return printable(line); });
    }
    if (line.find("  received \"") == std::string::npos) continue;
    const std::string piece = quotedBytes(line);
    shown += piece;
    echo = echo || piece == "ID;" || piece == "IF;";
    std::string stored = piece;
    for (char& c : stored) c = c == ' ' ? '*' : c;
    if (piece.starts_with("IF") && piece.ends_with(';')) {
      stored.pop_back();
      believedIf = believedIf || hasRadioLayout(stored);
      onTheDial = onTheDial || frequencyOnTheDial(piece);
    }
  }
  check(shown == port.delivered, "every byte that came back stands in the report, in order",
        [&] { return printable(shown) + " shown of " + printable(port.delivered); });
  check(report.size() >= 2 && report[report.size() - 2].starts_with("Verdict: ") &&
            (report.back().starts_with("Likely cause: ") || report.back().starts_with("Next: ")),
        "the report ends with the verdict and its cause", [&] { return printable(out.str()); });
  check((verdict == ProbeVerdict::Answered) == (believedIf && !echo),
        "the radio answered exactly when a believable IF answer and no echo came back",
        [&] { return printable(out.str()); });
  check(verdict != ProbeVerdict::Answered || onTheDial,
        "the radio answered only with an IF answer whose frequency is on its dial",
        [&] { return printable(out.str()); });
  return 0;
}
