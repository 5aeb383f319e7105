// The session log and the listing layout. Each entry takes two rows from row 4: the data row
// (number, date, time, frequency, mode, report, callsign) and the notes row below it.
#include "logbook/session_log.hpp"

#include <array>
#include <string>

#include "base/number_text.hpp"
#include "context/context.hpp"
#include "display/main_display.hpp"
#include "display/prompt_bar.hpp"
#include "display/return_to_main_display.hpp"

namespace quorvan {

namespace {

constexpr int kTitleRow = 1;
constexpr int kFirstEntryRow = 4;
constexpr int kLastPageRow = 23;

constexpr std::string_view kSessionTitle = " SESSION LOG ";
constexpr std::string_view kEndOfSession = " END OF SESSION ";
constexpr int kEndOfSessionColumn = 65;

struct DataItem {
  int col;
  int fg;  // on black
  std::string LogEntry::*field;
};
constexpr int kNumberColour = 11;
constexpr auto kDataItems = std::to_array<DataItem>({
    {10, 10, &LogEntry::date},
    {24, 14, &LogEntry::time},
    {37, 11, &LogEntry::frequency},
    {51, 10, &LogEntry::mode},
    {60, 12, &LogEntry::report},
    {70, 13, &LogEntry::callsign},
});

// Text that would run past column 80 is cut there rather than spill onto the next row (a
// callsign has only the 11 columns from 70).
void writeOnRow(Screen& s, int row, int col, int fg, std::string_view text) {
  const auto room = static_cast<std::size_t>(Screen::kCols - col + 1);
  s.writeAt(row, col, fg, 0, text.substr(0, room));
}

void clearPage(Screen& s) {
  for (int row = kFirstEntryRow; row <= kLastPageRow; ++row) s.writeAt(row, 1, 0, 0, kBlankLine);
}

bool isContinueOrAbort(char c) {
  return c == 'A' || c == 'a' || c == 'C' || c == 'c';
}

void startListing(Context& ctx, std::string_view title) {
  Screen& s = ctx.screen();
  ctx.state().receiveHold = true;
  s.setColours(0, 0);
  s.clear();
  clearPromptBar(s);
  s.writeAt(kTitleRow, 1, 15, 4, title);
}

void showListingEntry(Screen& s, ListingState& listing, const LogEntry& entry) {
  const int row = kFirstEntryRow + listing.rowOffset;
  // The number as the program prints numbers, with a blank on each side: " 0 ", " 12 ".
  writeOnRow(s, row, 1, kNumberColour, numberText(static_cast<float>(listing.nextEntry)) + " ");
  for (const DataItem& item : kDataItems) writeOnRow(s, row, item.col, item.fg, entry.*item.field);
  writeOnRow(s, row + 1, 1, 15, "NOTES: " + entry.notes);
  ++listing.nextEntry;
  listing.rowOffset += 2;
}

bool pageIsFull(const ListingState& listing) {
  return listing.nextEntry - listing.pageFirst == kEntriesPerPage;
}

void pagePrompt(Context& ctx, ListingState& listing) {
  Screen& s = ctx.screen();
  clearPromptBar(s);
  s.moveTo(kPromptBarRow, 27);
  s.setColours(15, 3);
  ctx.beep(2);
  s.write(" (C)ontinue   or   (A)bort");
  s.setColours(31, 3);
  s.write("   ?");

  // Keys typed while the page was written do not answer the prompt.
  char answer = 0;
  while (!isContinueOrAbort(answer)) {
    const KeyCode key = ctx.discardThenWaitKey();
    answer = key.text.size() == 1 ? key.text[0] : 0;
  }
  listing.abort = answer == 'A' || answer == 'a';

  listing.pageFirst = listing.nextEntry;
  listing.rowOffset = 0;
  clearPage(s);
  clearPromptBar(s);
}

void endListing(Context& ctx, ListingState& listing) {
  Screen& s = ctx.screen();
  s.moveTo(kPromptBarRow, 20);
  s.setColours(15, 3);
  ctx.beep(2);
  s.write("PRESS ANY KEY TO RETURN TO RADIO DISPLAY");
  ctx.discardThenWaitKey();
  listing.abort = false;
  ctx.state().receiveHold = false;
  returnToMainDisplay(s, ctx.state());
}

}  // namespace

void runListing(Context& ctx, std::string_view title, std::span<const LogEntry> entries,
                std::string_view endText, int endColumn,
                const std::function<void(Screen&, const ListingState&)>& afterEntry) {
  Screen& s = ctx.screen();
  startListing(ctx, title);
  ListingState listing;
  while (!listing.abort && listing.nextEntry < static_cast<int>(entries.size())) {
    showListingEntry(s, listing, entries[static_cast<std::size_t>(listing.nextEntry)]);
    if (afterEntry) afterEntry(s, listing);
    if (pageIsFull(listing)) pagePrompt(ctx, listing);
  }
  s.writeAt(kTitleRow, endColumn, 15, 4, endText);
  endListing(ctx, listing);
}

int firstFreeSlot(const SessionTable& table) {
  int slot = 0;
  while (slot < kSessionSlots && !table.entries[static_cast<std::size_t>(slot)].callsign.empty()) {
    ++slot;
  }
  return slot;
}

void showSessionLog(Context& ctx, const KeyCode&) {
  // The listing stops at the first free slot.
  const SessionTable& table = ctx.state().sessionTable;
  runListing(ctx, kSessionTitle,
             std::span(table.entries).first(static_cast<std::size_t>(firstFreeSlot(table))),
             kEndOfSession, kEndOfSessionColumn);
}

}  // namespace quorvan
