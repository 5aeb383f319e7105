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

bool holdsOnlyBlanks(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

LogbookLine readLine(int number, std::string_view line) {
  LogbookLine read;
  read.number = number;
  for (;;) {
    const auto comma = line.find(',');
    if (read.fields < kLogbookFields) {
      read.entry.*kLineFields[read.fields] = withoutLeadingBlanks(line.substr(0, comma));
    }
    ++read.fields;
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return read;
}

}  // namespace

std::string logbookLine(const LogEntry& entry) {
  std::string line;
  for (std::size_t i = 0; i < kLineFields.size(); ++i) {
    if (i > 0) line += ',';
    line += entry.*kLineFields[i];
  }
  return line + "\r\n";
}

std::vector<LogbookLine> readLogbookLines(std::string_view text) {
  std::vector<LogbookLine> lines;
  for (int number = 1; !text.empty(); ++number) {
    const auto end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    std::size_t taken = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && text.substr(end + 1, 1) == "\n") {
      ++taken;  // CR LF is one line end
    }
    text.remove_prefix(taken);
    if (!holdsOnlyBlanks(line)) lines.push_back(readLine(number, line));
  }
  return lines;
}

std::vector<LogEntry> readLogbookEntries(std::string_view text, std::size_t maxEntries) {
  std::vector<LogEntry> entries;
  for (LogbookLine& line : readLogbookLines(text)) {
    if (entries.size() >= maxEntries) break;
    entries.push_back(std::move(line.entry));
  }
  return entries;
}

}  // namespace quorvan
