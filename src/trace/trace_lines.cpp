#include "trace/trace_lines.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/visible_bytes.hpp"

namespace quorvan {

namespace {

// How many of the bytes the next line shows: up to and with the first line feed; else, when
// they do not all fit, up to the last ";" that fits (a radio's answers stay whole), or as many
// as fit. A line feed just past a full line still belongs to it. A note is never cut.
std::size_t lineLength(std::string_view bytes, TraceMark mark) {
  if (mark == TraceMark::Note) return bytes.size();  // the program's own words, on one line
  const std::string_view window = bytes.substr(0, kTraceBytesPerLine + 1);
  if (const std::size_t feed = window.find('\n'); feed != std::string_view::npos) return feed + 1;
  if (bytes.size() <= kTraceBytesPerLine) return bytes.size();
  const std::size_t end = window.substr(0, kTraceBytesPerLine).rfind(';');
  return end == std::string_view::npos ? kTraceBytesPerLine : end + 1;
}

}  // namespace

std::string traceHeader(std::string_view version, const UtcDateTime& begun, std::size_t limitKib) {
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d UTC", begun.year, begun.month,
                begun.day, begun.hour, begun.minute, begun.second);
  return "# QUORVAN " + std::string(version) + " byte trace, begun " + when +
         "\n"
         "# Each line: milliseconds since the start; who (radio, or rigctl#N or flrig#N for\n"
         "# client N of the rigctl or XML-RPC port); < came from them, > went to them, * a note;\n"
         "# the bytes: printable ASCII as it is, \\\\ a backslash, \\n \\r \\t, \\xNN any other "
         "byte.\n"
         "# At most " +
         std::to_string(limitKib) +
         " KiB: when full, the older half is dropped and the newest part kept.\n";
}

std::vector<std::string> traceLines(std::chrono::milliseconds since, std::string_view party,
                                    TraceMark mark, std::string_view bytes) {
  char head[32];
  std::snprintf(head, sizeof head, "%9lld ", static_cast<long long>(since.count()));
  std::string prefix = head + std::string(party);
  prefix.resize(std::max(prefix.size(), std::strlen(head) + kTracePartyWidth), ' ');
  prefix += ' ';
  prefix += static_cast<char>(mark);
  prefix += ' ';
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t length = lineLength(bytes, mark);
    lines.push_back(prefix + visibleBytes(bytes.substr(0, length)) + '\n');
    bytes.remove_prefix(length);
  }
  return lines;
}

}  // namespace quorvan
