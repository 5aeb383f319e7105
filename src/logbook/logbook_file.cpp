// The logbook file.
#include "logbook/logbook_file.hpp"

#include <algorithm>
#include <array>

#include "context/context.hpp"
#include "logbook/session_log.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kLogbookTitle = " LOGBOOK 200 Entries Max.";
constexpr std::string_view kEndOfLog = " END OF LOG ";
constexpr int kEndOfLogColumn = 69;
constexpr std::string_view kAlmostFull = "CAUTION ! LOGBOOK IS ALMOST FULL";
constexpr int kAlmostFullColumn = 30;

// The fields of an entry in the order of a line of the file.
constexpr std::array<std::string LogEntry::*, 7> kLineFields = {
    &LogEntry::callsign, &LogEntry::frequency, &LogEntry::mode,  &LogEntry::date,
    &LogEntry::time,     &LogEntry::report,    &LogEntry::notes,
};

bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Reads items from a logbook text.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  // Skips blanks and line ends up to the next item; true when none is left.
  bool atEnd() {
    skipInFront(true);
    return pos_ >= text_.size();
  }

  std::string next() {
    skipInFront(!afterComma_);
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
    std::string item(text_.substr(start, pos_ - start));
    afterComma_ = pos_ < text_.size() && text_[pos_] == ',';
    if (afterComma_) {
      ++pos_;
    } else {
      skipOneLineEnd();
    }
    return item;
  }

 private:
  void skipInFront(bool lineEndsToo) {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || (lineEndsToo && isLineEnd(text_[pos_])))) {
      ++pos_;
    }
  }
  void skipOneLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool afterComma_ = false;
};

// The slot after the last contact of the SessionTable.
int firstFreeSlot(const SessionTable& table) {
  int slot = 0;
  while (slot < kSessionSlots && !table.entries[static_cast<std::size_t>(slot)].callsign.empty()) {
    ++slot;
  }
  return slot;
}

// The lines of the contacts in the slots from `from` up to `end`.
std::string sessionText(const SessionTable& table, int from, int end) {
  std::string text;
  for (int slot = from; slot < end; ++slot) {
    text += logbookLine(table.entries[static_cast<std::size_t>(slot)]);
  }
  return text;
}

void runLogbookListing(Context& ctx, const std::vector<LogEntry>& table) {
  // The warning comes once, right after the entry that fills the logbook nearly up.
  runListing(ctx, kLogbookTitle, table, kEndOfLog, kEndOfLogColumn,
             [](Screen& s, const ListingState& listing) {
               if (listing.nextEntry == kAlmostFullEntries) {
                 s.writeAt(1, kAlmostFullColumn, 31, 0, kAlmostFull);
               }
             });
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

std::vector<LogEntry> readLogbookEntries(std::string_view text, std::size_t maxEntries) {
  std::vector<LogEntry> entries;
  ItemReader items(text);
  while (entries.size() < maxEntries && !items.atEnd()) {
    LogEntry& entry = entries.emplace_back();
    for (auto field : kLineFields) entry.*field = items.next();
  }
  return entries;
}

int contactsNotYetAppended(const SessionTable& table) {
  return std::max(0, firstFreeSlot(table) - table.appended);
}

void appendSessionToLogbook(Context& ctx) {
  ctx.state().routeErrorInForce = true;
  SessionTable& table = ctx.state().sessionTable;
  // The whole text first: one write either adds all of it or, failing, nothing.
  const int end = firstFreeSlot(table);
  const std::string text = sessionText(table, std::min(table.appended, end), end);
  auto file = ctx.platform().files().open(std::string(kLogbookFileName), FileAccess::Append);
  if (!text.empty()) file->write(text);
  file->close();
  table.appended = end;
}

void listLogbookFile(Context& ctx) {
  ctx.state().routeErrorInForce = true;
  auto file = ctx.platform().files().open(std::string(kLogbookFileName), FileAccess::Read);
  const std::vector<LogEntry> table = readLogbookEntries(file->readAll(), kLogbookSlots);
  runLogbookListing(ctx, table);
  file->close();
}

}  // namespace quorvan
