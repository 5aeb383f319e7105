// The logbook file "logbook.lgb": the contacts of the session appended to it (Alt-A), and the
// whole file listed page by page (Alt-D) in the layout of the session log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "context/session_table.hpp"
#include "logbook/logbook_lines.hpp"

namespace quorvan {

class Context;

inline constexpr std::string_view kLogbookFileName = "logbook.lgb";
inline constexpr int kLogbookSlots = 201;       // the LogbookTable: slots 0 to 200
inline constexpr int kAlmostFullEntries = 195;  // the warning comes after entry 194

// The contacts of the SessionTable that are not in the logbook file yet.
int contactsNotYetAppended(const SessionTable& table);

// AppendLogbook: the contacts of the SessionTable not yet appended in this run to the end of the
// file, in one write, so that a full disk never leaves part of a line behind; they count as
// appended once the file is closed. Failures are thrown on, and the contacts stay to be
// appended. Touches nothing but the file.
void appendSessionToLogbook(Context& ctx);

// DisplayLogbook: reads the file, then lists it under " LOGBOOK 200 Entries Max." and ends on
// a freshly drawn MainDisplay. Failures (a missing file) are thrown on before anything is
// shown.
void listLogbookFile(Context& ctx);

}  // namespace quorvan
