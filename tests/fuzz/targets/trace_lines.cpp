// The byte trace's lines for a record of any bytes (the first byte of the input picks the mark
// and the time): whatever the bytes,
//   - every line is printable ASCII ending in one line feed, in the form its header describes,
//     and the test's own reader takes it back;
//   - the lines, read back, give the record's party, mark and time, and their bytes joined are
//     the record's bytes;
//   - a line shows at most 64 bytes and a line feed, ends after each line feed and, when a
//     record runs on, after its last ";" that fits; a note stays on one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "harness/fuzz_check.hpp"
#include "support/trace_reader.hpp"
#include "trace/trace_lines.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr TraceMark kMarks[] = {TraceMark::Received, TraceMark::Sent, TraceMark::Note};
  const TraceMark mark = kMarks[data[0] % 3];
  const long long ms = static_cast<long long>(data[0]) * 1000003;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string party = mark == TraceMark::Note ? "radio" : "rigctl#" + std::to_string(data[0]);

  std::string text;
  std::string joined;
  for (const std::string& line : traceLines(std::chrono::milliseconds(ms), party, mark, bytes)) {
    check(line.ends_with('\n') && line.find('\n') == line.size() - 1,
          "a line ends in its one line feed", [&] { return printable(line); });
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      check(line[i] >= 0x20 && line[i] < 0x7F, "a line is printable ASCII",
            [&] { return printable(line); });
    }
    const testing_support::TraceFile read = testing_support::parseTrace(line);
    check(read.malformed.empty() && read.lines.size() == 1, "the reader takes the line back",
          [&] { return printable(line); });
    const testing_support::TraceLine& back = read.lines.front();
    check(back.ms == ms && back.party == party && back.mark == static_cast<char>(mark),
          "a line gives the record's time, party and mark", [&] { return printable(line); });
    if (mark != TraceMark::Note) {
      const std::string_view shown = back.bytes;
      const std::size_t feed = shown.find('\n');
      check(shown.size() <= kTraceBytesPerLine ||
                (shown.size() == kTraceBytesPerLine + 1 && shown.back() == '\n'),
            "a line shows at most 64 bytes and a line feed", [&] { return printable(line); });
      check(feed == std::string_view::npos || feed + 1 == shown.size(),
            "a line ends after a line feed", [&] { return printable(line); });
      const std::string_view rest = bytes.substr(joined.size() + shown.size());
      if (!rest.empty() && feed == std::string_view::npos && shown.size() < kTraceBytesPerLine) {
        check(shown.ends_with(';') && rest.substr(0, kTraceBytesPerLine - shown.size()).find(';') ==
                                          std::string_view::npos,
              "a line cut short ends at the last ';' that fits", [&] { return printable(line); });
      }
    }
    joined += back.bytes;
    text += line;
  }
  check(joined == bytes, "the lines hold the record's bytes, in order",
        [&] { return printable(joined) + " for " + printable(bytes); });
  check(mark != TraceMark::Note || text.size() == 0 || text.find('\n') == text.size() - 1,
        "a note stays on one line", [&] { return printable(text); });
  return 0;
}
