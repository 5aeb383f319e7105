// The session log (Alt-V): the contacts entered since start-up as a full-screen listing, nine to
// a page, and the pieces that the logbook file listing shares with it: the entry layout, the
// page prompt and the closing steps.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "base/key_code.hpp"
#include "context/session_table.hpp"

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

// The slot after the last contact of the SessionTable: its number of contacts.
int firstFreeSlot(const SessionTable& table);

// Lists entries as both listings do: a cleared screen with the title in white on red on row 1,
// every entry given, nine to a page with the page prompt between pages, then endText at endColumn
// of row 1 and the closing prompt, after which the MainDisplay is drawn again. Radio answers are
// dropped while the listing is shown, so that none paints over it. afterEntry, if given, runs after
// each entry is written.
void runListing(Context& ctx, std::string_view title, std::span<const LogEntry> entries,
                std::string_view endText, int endColumn,
                const std::function<void(Screen&, const ListingState&)>& afterEntry = {});

}  // namespace quorvan
