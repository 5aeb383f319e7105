// The text of the byte trace: its header, and the lines of one record (the time, who the bytes
// went to or came from, which way, and the bytes shown as visibleBytes shows them). Pure: the
// trace file beside it writes what this makes. A user reads these lines in a bug report, and a
// test reads them back, so their form is fixed here and described in the header itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.hpp"

namespace quorvan {

// Which way a record's bytes went, as the mark its lines carry.
enum class TraceMark : char {
  Received = '<',  // came from the party to the program
  Sent = '>',      // went from the program to the party
  Note = '*',      // a note on the party (opened, closed, failed); the text is the program's
};

// A line shows at most this many bytes of a record (and a line feed that follows them). A line
// ends after each line feed, so that a client's requests stand one a line, and a record too
// long for one line is cut after its last ";" that fits, so that the radio's answers stay whole.
// A note stands on one line, however long.
inline constexpr std::size_t kTraceBytesPerLine = 64;
// The party's name is padded to this width, so that the marks stand in one column.
inline constexpr std::size_t kTracePartyWidth = 9;

// The comment lines at the top of every trace file ("#" lines).
std::string traceHeader(std::string_view version, const UtcDateTime& begun, std::size_t limitKib);

// The lines of one record, each ending in "\n": "TIME PARTY MARK BYTES", the time in whole
// milliseconds right-aligned in 9 columns, the party a name without blanks ("radio",
// "rigctl#2"), each followed by blanks and the bytes after one blank. None for a record
// without bytes.
std::vector<std::string> traceLines(std::chrono::milliseconds since, std::string_view party,
                                    TraceMark mark, std::string_view bytes);

}  // namespace quorvan
