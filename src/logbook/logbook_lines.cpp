// The text of the logbook file.
#include "logbook/logbook_lines.hpp"

#include <array>

namespace quorvan {

namespace {

// The fields of an entry in the order of a line of the file.
constexpr std::array<std::string LogEntry::*, kLogbookFields> kLineFields = {
    &LogEntry::callsign, &LogEntry::frequency, &LogEntry::mode,  &LogEntry::date,
    &LogEntry::time,     &LogEntry::report,    &LogEntry::notes,
};

std::string_view withoutLeadingBlanks(std::string_view item) {
  while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
  return item;
}

// Where the first CR or LF of the text stands, or npos. (find_first_of would look the text up
// in the set character by character.)
std::size_t lineEndIn(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') return i;
  }
  return std::string_view::npos;
}

bool holdsOnlyBlanks(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

// Splits at each comma, copying the fields into the entry, so nothing in the result points into
// the reader's buffer. A line without a comma still counts as one field.
LogbookLine readLine(int number, std::string_view line, bool cut) {
  LogbookLine read;
  read.number = number;
  read.cut = cut;
  for (;;) {
    const auto comma = line.find(',');
    if (read.fields < kLogbookFields) {
      read.entry.*kLineFields[read.fields] = withoutLeadingBlanks(line.substr(0, comma));
    }
    // Counts on past the seventh field without storing the text: "a,b,c,d,e,f,g,h" gives 8 and h
    // is dropped, so a caller can tell a line with too many fields from a whole one.
    ++read.fields;
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return read;
}

}  // namespace

// Fields go in unescaped, so a comma inside one would shift every later field when the line is
// read back.
std::string logbookLine(const LogEntry& entry) {
  std::string line;
  for (std::size_t i = 0; i < kLineFields.size(); ++i) {
    if (i > 0) line += ',';
    line += entry.*kLineFields[i];
  }
  return line + "\r\n";
}

void LogbookLineReader::add(std::string_view piece, const Take& take) {
  while (!piece.empty()) {
    // The flag outlives the call, so a CR LF split between two pieces still ends one line.
    if (afterCarriageReturn_ && piece.front() == '\n') piece.remove_prefix(1);  // CR LF is one end
    afterCarriageReturn_ = false;
    const auto end = lineEndIn(piece);
    const std::string_view text = piece.substr(0, end);
    // Cannot wrap below zero, as line_ never outgrows the limit. With 2000 bytes held and 100
    // arriving, 48 are kept and cut_ is set.
    const std::size_t room = kLongestLogbookLine - line_.size();
    line_.append(text.substr(0, room));
    cut_ = cut_ || text.size() > room;
    if (end == std::string_view::npos) return;
    afterCarriageReturn_ = piece[end] == '\r';
    piece.remove_prefix(end + 1);
    endLine(take);
  }
}

void LogbookLineReader::finish(const Take& take) {
  if (!line_.empty()) endLine(take);
  afterCarriageReturn_ = false;
}

void LogbookLineReader::endLine(const Take& take) {
  if (!holdsOnlyBlanks(line_)) take(readLine(number_, line_, cut_));
  line_.clear();
  cut_ = false;
  ++number_;
}

std::vector<LogbookLine> readLogbookLines(std::string_view text) {
  std::vector<LogbookLine> lines;
  LogbookLineReader reader;
  const auto take = [&lines](const LogbookLine& line) { lines.push_back(line); };
  reader.add(text, take);
  reader.finish(take);
  return lines;
}

std::vector<LogEntry> readLogbookEntries(std::string_view text, std::size_t maxEntries) {
  std::vector<LogEntry> entries;
  // The whole text is split before maxEntries applies, so the limit bounds the result and not the
  // work.
  for (LogbookLine& line : readLogbookLines(text)) {
    if (entries.size() >= maxEntries) break;
    entries.push_back(std::move(line.entry));
  }
  return entries;
}

}  // namespace quorvan
