// A logbook file of any content, read by the program and listed with Alt-D's listing, paged
// through to its end. Whatever the file holds:
//   - at most the LogbookTable's 201 entries are read, and no field holds a ",", a line end or
//     a leading blank (the reader splits there and skips them);
//   - the entries written back as the program appends them read back as the same entries;
//   - the listing writes nothing below row 21 (nine entries of two rows from row 4) and shows
//     each entry of its first page with its own callsign;
//   - the listing ends on the MainDisplay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "context/context.hpp"
#include "harness/fuzz_check.hpp"
#include "harness/radio_checks.hpp"
#include "harness/scripted_platform.hpp"
#include "logbook/logbook_file.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

constexpr int kFirstEntryRow = 4;
constexpr int kLastEntryRow = 21;
constexpr int kCallsignColumn = 70;
constexpr std::size_t kEntriesPerPage = 9;

const std::string LogEntry::*const kFields[] = {
    &LogEntry::callsign, &LogEntry::frequency, &LogEntry::mode, &LogEntry::date,
    &LogEntry::time,     &LogEntry::report,    &LogEntry::notes};

bool sameEntries(const std::vector<LogEntry>& a, const std::vector<LogEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (const auto field : kFields) {
      if (a[i].*field != b[i].*field) return false;
    }
  }
  return true;
}

void checkFields(const std::vector<LogEntry>& entries) {
  for (const LogEntry& entry : entries) {
    for (const auto field : kFields) {
      const std::string& text = entry.*field;
      check(text.find_first_of(",\r\n") == std::string::npos && !text.starts_with(' '),
            "no field read holds a comma, a line end or a leading blank",
            [&] { return std::string(printable(text)); });
    }
  }
}

// An endless supply of "C" for the page prompts.
class Continue : public StepSource {
 public:
  std::optional<Step> next() override { return Step::typed("C"); }
};

void checkListing(const std::string& text, const std::vector<LogEntry>& entries) {
  Continue keys;
  ScriptedPlatform platform(keys);
  platform.files().put(std::string(kLogbookFileName), text);
  Context ctx(platform);

  std::size_t listed = 0;
  while (listed < entries.size() && !entries[listed].callsign.empty()) ++listed;

  Screen shown;
  bool firstPage = true;
  platform.console().onPresent = [&](const Screen& screen) {
    for (int row = kLastEntryRow + 1; row <= Screen::kRows; ++row) {
      check(screen.rowText(row) == std::string(Screen::kCols, ' '),
            "the listing writes nothing below its entries",
            [&] { return std::string(printable(screen.rowText(row))); });
    }
    shown = screen;
  };
  platform.onKeyWait = [&] {
    if (!firstPage) return;
    firstPage = false;
    for (std::size_t k = 0; k < std::min(listed, kEntriesPerPage); ++k) {
      const int row = kFirstEntryRow + 2 * static_cast<int>(k);
      const std::string callsign = entries[k].callsign.substr(0, 11);
      check(shown.rowText(row, kCallsignColumn, static_cast<int>(callsign.size())) == callsign,
            "the listing shows each entry with its callsign",
            [&] { return std::string(printable(shown.rowText(row))); });
    }
  };
  const bool done = playUntilScriptEnds([&] { listLogbookFile(ctx); },
                                        "a logbook of any content lists without a failure");
  check(done, "the listing ends once every page has been continued");
  checkMainDisplayFrame(ctx.screen());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<LogEntry> entries = readLogbookEntries(text, kLogbookSlots);
  check(entries.size() <= static_cast<std::size_t>(kLogbookSlots),
        "at most the LogbookTable's 201 entries are read");
  checkFields(entries);

  std::string written;
  for (const LogEntry& entry : entries) written += logbookLine(entry);
  check(sameEntries(readLogbookEntries(written, kLogbookSlots), entries),
        "entries written as the program appends them read back as the same entries",
        [&] { return std::string(printable(written.substr(0, 200))); });

  checkListing(text, entries);
  return 0;
}
