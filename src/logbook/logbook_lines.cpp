// The text of the logbook file.
#include "logbook/logbook_lines.hpp"

#include <algorithm>
#include <array>
#include <cstring>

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

// The line ends of one piece, in order. The next CR and the next LF are each looked for with
// memchr and kept until the reading passes them, so that the piece is read about once for each
// whatever mix of line ends it holds.
class LineEnds {
 public:
  explicit LineEnds(std::string_view piece)
      : piece_(piece), carriageReturn_(find('\r', 0)), lineFeed_(find('\n', 0)) {}

  // Where the first CR or LF at or after `at` stands, or npos.
  std::size_t from(std::size_t at) {
    if (carriageReturn_ < at) carriageReturn_ = find('\r', at);
    if (lineFeed_ < at) lineFeed_ = find('\n', at);
    return std::min(carriageReturn_, lineFeed_);
  }

 private:
  std::size_t find(char c, std::size_t at) const {
    if (at >= piece_.size()) return std::string_view::npos;
    const void* found = std::memchr(piece_.data() + at, c, piece_.size() - at);
    return found == nullptr
               ? std::string_view::npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - piece_.data());
  }

  std::string_view piece_;
  std::size_t carriageReturn_;  // npos: none in the rest of the piece
  std::size_t lineFeed_;
};

bool holdsOnlyBlanks(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

// The line's fields, each where it lies.
LogbookLineView viewOf(int number, std::string_view line, bool cut) {
  LogbookLineView view;
  view.number = number;
  view.text = line;
  view.cut = cut;
  for (;;) {
    const auto comma = line.find(',');
    if (view.fields < kLogbookFields) {
      view.fieldTexts[view.fields] = withoutLeadingBlanks(line.substr(0, comma));
    }
    ++view.fields;
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return view;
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

void LogbookLineCutter::add(std::string_view piece, const Take& take) {
  LineEnds ends(piece);
  std::size_t at = 0;
  while (at < piece.size()) {
    if (afterCarriageReturn_ && piece[at] == '\n') ++at;  // CR LF is one end
    afterCarriageReturn_ = false;
    const std::size_t end = ends.from(at);
    if (end == std::string_view::npos) {
      keepStart(piece.substr(at));
      return;
    }
    afterCarriageReturn_ = piece[end] == '\r';
    endLine(piece.substr(at, end - at), take);
    at = end + 1;
  }
}

void LogbookLineCutter::finish(const Take& take) {
  if (!start_.empty()) endLine({}, take);
  afterCarriageReturn_ = false;
}

void LogbookLineCutter::keepStart(std::string_view text) {
  const std::size_t room = kLongestLogbookLine - start_.size();
  start_.append(text.substr(0, room));
  cut_ = cut_ || text.size() > room;
}

void LogbookLineCutter::endLine(std::string_view rest, const Take& take) {
  std::string_view line = rest;
  if (start_.empty()) {
    cut_ = line.size() > kLongestLogbookLine;
    line = line.substr(0, kLongestLogbookLine);
  } else {
    keepStart(rest);
    line = start_;
  }
  if (!holdsOnlyBlanks(line)) take(viewOf(number_, line, cut_));
  start_.clear();
  cut_ = false;
  ++number_;
}

void LogbookLineReader::add(std::string_view piece, const Take& take) {
  cutter_.add(piece, keeping(take));
}

void LogbookLineReader::finish(const Take& take) {
  cutter_.finish(keeping(take));
}

// The line's fields into line_, whose strings keep their memory from line to line.
LogbookLineCutter::Take LogbookLineReader::keeping(const Take& take) {
  return [this, &take](const LogbookLineView& view) {
    line_.number = view.number;
    line_.fields = view.fields;
    line_.cut = view.cut;
    for (std::size_t i = 0; i < kLogbookFields; ++i)
      line_.entry.*kLineFields[i] = view.fieldTexts[i];
    take(line_);
  };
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
  for (LogbookLine& line : readLogbookLines(text)) {
    if (entries.size() >= maxEntries) break;
    entries.push_back(std::move(line.entry));
  }
  return entries;
}

}  // namespace quorvan
