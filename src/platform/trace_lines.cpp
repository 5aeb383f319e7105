/*
 * Formats the text of a byte trace: a header explaining the notation, then lines that each carry
 * time, party, mark and bytes made visible. Both functions only build strings; storing them and
 * keeping to the size limit is left to the caller.
 */
#include "platform/trace_lines.hpp"

#include <algorithm>
#include <cstdio>

#include "base/visible_bytes.hpp"

namespace quorvan {

std::string traceHeader(std::string_view version, const UtcDateTime& begun, std::size_t limitKib) {
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d UTC", begun.year, begun.month,
                begun.day, begun.hour, begun.minute, begun.second);
  return "# QUORVAN " + std::string(version) + " byte trace, begun " + when +
         "\n"
         "# Each line: milliseconds since the start; who (radio, or rigctl#N for client N of\n"
         "# the shared radio port); < came from them, > went to them, * a note; the bytes:\n"
         "# printable ASCII as it is, \\\\ a backslash, \\n \\r \\t, \\xNN any other byte.\n"
         "# At most " +
         std::to_string(limitKib) +
         " KiB: when full, the older half is dropped and the newest part kept.\n";
}

std::vector<std::string> traceLines(std::chrono::milliseconds since, std::string_view party,
                                    TraceMark mark, std::string_view bytes) {
  char head[32];
  std::snprintf(head, sizeof head, "%9lld ", static_cast<long long>(since.count()));
  // The mark's enum value is itself the character printed.
  const std::string prefix = head + std::string(party) + ' ' + static_cast<char>(mark) + ' ';
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    // Cuts after a line feed or at kTraceBytesPerLine, whichever comes first: "ab\ncd" gives
    // "ab\n" and "cd" when the limit allows. The limit counts bytes before escaping, so printed
    // lines can be longer. Empty input gives no lines.
    std::size_t take = std::min(bytes.size(), kTraceBytesPerLine);
    if (const std::size_t feed = bytes.substr(0, take).find('\n'); feed != std::string_view::npos) {
      take = feed + 1;
    }
    lines.push_back(prefix + visibleBytes(bytes.substr(0, take)) + '\n');
    bytes.remove_prefix(take);
  }
  return lines;
}

}  // namespace quorvan
