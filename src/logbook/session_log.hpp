// The session log (Alt-V): the contacts entered since start-up as a full-screen listing, nine to
// a page, and the pieces that the logbook file listing shares with it: the entry layout, the
// page prompt and the closing steps.
#pragma once

#include <string_view>

#include "core/key_code.hpp"
#include "logbook/session_table.hpp"

namespace quorvan {

class Context;
class Screen;

inline constexpr int kEntriesPerPage = 9;

// Where a listing stands; kept only while the listing runs.
struct ListingState {
  int nextEntry = 0;  // the number of the next entry to show
  int pageFirst = 0;  // the number of the first entry on the page
  int rowOffset = 0;  // of the next entry from row 4, two rows per entry
  bool abort = false;
};

// Alt-V. Leaves no command for the radio.
void showSessionLog(Context& ctx, const KeyCode& key);

// Opens a listing: a cleared screen, the title in white on red on row 1 and the prompt bar on
// row 2. Radio answers are dropped until endListing, so that none paints over the listing.
void startListing(Context& ctx, std::string_view title);
// Writes the entry's data row and notes row at the listing's next place and moves on to the
// next entry number and place.
void showListingEntry(Screen& screen, ListingState& listing, const LogEntry& entry);
// True when the page holds its nine entries.
bool pageIsFull(const ListingState& listing);
// Asks Continue or Abort, sets or clears the abort flag, and clears the page for the next one.
void pagePrompt(Context& ctx, ListingState& listing);
// Waits for any key, then takes radio answers again and draws the MainDisplay.
void endListing(Context& ctx, ListingState& listing);

}  // namespace quorvan
