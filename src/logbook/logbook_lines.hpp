// The text of the logbook file "logbook.lgb": one contact to a line, its seven fields (Callsign,
// Frequency, Mode, Date, Time, Report, Notes) joined by "," and the line ended by CR LF. Pure
// text work: the file itself is opened by its readers and writers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "context/session_table.hpp"

namespace quorvan {

inline constexpr std::size_t kLogbookFields = 7;

// The line of one contact, with its CR LF.
std::string logbookLine(const LogEntry& entry);

// One line of a logbook text that holds something.
struct LogbookLine {
  int number = 0;  // counting from 1, as an editor counts lines
  LogEntry entry;  // the fields as far as the line holds them, each without its leading blanks
  std::size_t fields = 0;  // how many the line holds: seven when Alt-A wrote it
};

// Every line that holds more than blanks, in file order. A line ends at CR LF, LF or a CR on its
// own (so no field ever holds a line end); a line is one contact, so a damaged line spoils only
// itself: missing fields are empty, and text after a seventh field belongs to none.
std::vector<LogbookLine> readLogbookLines(std::string_view text);

// The contacts of a logbook text, one per line that holds something, at most maxEntries.
std::vector<LogEntry> readLogbookEntries(std::string_view text, std::size_t maxEntries);

}  // namespace quorvan
