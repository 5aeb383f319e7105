// The logbook file.
#include "logbook/logbook_file.hpp"

#include <algorithm>

#include "context/context.hpp"
#include "logbook/session_log.hpp"

namespace quorvan {

namespace {

constexpr std::string_view kLogbookTitle = " LOGBOOK 200 Entries Max.";
constexpr std::string_view kEndOfLog = " END OF LOG ";
constexpr int kEndOfLogColumn = 69;
constexpr std::string_view kAlmostFull = "CAUTION ! LOGBOOK IS ALMOST FULL";
constexpr int kAlmostFullColumn = 30;
constexpr std::size_t kReadPieceBytes = 16 * 1024;

// The lines of the contacts in the slots from `from` up to `end`.
std::string sessionText(const SessionTable& table, int from, int end) {
  std::string text;
  for (int slot = from; slot < end; ++slot) {
    text += logbookLine(table.entries[static_cast<std::size_t>(slot)]);
  }
  return text;
}

// The LogbookTable: the file's first entries, as many as it has slots. Only so much of the file
// is read, so that a logbook of any size lists in the same memory and time.
std::vector<LogEntry> readLogbookTable(TextFile& file) {
  std::vector<LogEntry> table;
  LogbookLineReader reader;
  const auto take = [&table](const LogbookLine& line) {
    if (table.size() < static_cast<std::size_t>(kLogbookSlots)) table.push_back(line.entry);
  };
  while (table.size() < static_cast<std::size_t>(kLogbookSlots)) {
    const std::string piece = file.readPiece(kReadPieceBytes);
    if (piece.empty()) {
      reader.finish(take);
      break;
    }
    reader.add(piece, take);
  }
  return table;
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

int contactsNotYetAppended(const SessionTable& table) {
  return std::max(0, firstFreeSlot(table) - table.appended);
}

void appendSessionToLogbook(Context& ctx) {
  ctx.state().routeErrorInForce = true;
  SessionTable& table = ctx.state().sessionTable;
  // The whole text first: one write either adds all of it or, failing, nothing.
  const int end = firstFreeSlot(table);
  const std::string text = sessionText(table, std::min(table.appended, end), end);
  auto file = ctx.files().open(std::string(kLogbookFileName), FileAccess::Append);
  if (!text.empty()) file->write(text);
  file->close();
  table.appended = end;
}

void listLogbookFile(Context& ctx) {
  ctx.state().routeErrorInForce = true;
  auto file = ctx.files().open(std::string(kLogbookFileName), FileAccess::Read);
  const std::vector<LogEntry> table = readLogbookTable(*file);
  runLogbookListing(ctx, table);
  file->close();
}

}  // namespace quorvan
