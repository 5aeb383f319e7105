// The text of the logbook file "logbook.lgb": one contact to a line, its seven fields (Callsign,
// Frequency, Mode, Date, Time, Report, Notes) joined by "," and the line ended by CR LF. Pure
// text work: the file itself is opened by its readers and writers. The text may come in pieces
// of any size, so that a logbook of any length is read in the memory of one line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "context/session_table.hpp"

namespace quorvan {

inline constexpr std::size_t kLogbookFields = 7;

// Alt-A writes at most 356 bytes to a line (a callsign of 255, the other fields at their
// longest and six commas), and in UTF-8, as the export reads it, at most three times as many; a
// line is read as far as this, and the rest of it is dropped.
inline constexpr std::size_t kLongestLogbookLine = 2048;

// The line of one contact, with its CR LF.
std::string logbookLine(const LogEntry& entry);

// One line of a logbook text that holds something.
struct LogbookLine {
  int number = 0;  // counting from 1, as an editor counts lines
  LogEntry entry;  // the fields as far as the line holds them, each without its leading blanks
  std::size_t fields = 0;  // how many the line holds: seven when Alt-A wrote it
  bool cut = false;        // longer than kLongestLogbookLine: read only that far
};

// Cuts a logbook text into its lines as it arrives, piece by piece. A line ends at CR LF, LF or
// a CR on its own (so no field ever holds a line end); a line is one contact, so a damaged line
// spoils only itself: missing fields are empty, and text after a seventh field belongs to none.
// Lines that hold only blanks are passed over.
class LogbookLineReader {
 public:
  using Take = std::function<void(const LogbookLine&)>;

  // The next piece of the text; each line it completes goes to `take`, in file order.
  void add(std::string_view piece, const Take& take);
  // The end of the text: a last line without a line end goes to `take`.
  void finish(const Take& take);

 private:
  void endLine(const Take& take);

  std::string line_;  // the line so far, at most kLongestLogbookLine bytes
  bool cut_ = false;
  bool afterCarriageReturn_ = false;  // a LF right after it ends no second line
  int number_ = 1;
};

// Every line of a whole text that holds more than blanks, in file order.
std::vector<LogbookLine> readLogbookLines(std::string_view text);

// The contacts of a logbook text, one per line that holds something, at most maxEntries.
std::vector<LogEntry> readLogbookEntries(std::string_view text, std::size_t maxEntries);

}  // namespace quorvan
