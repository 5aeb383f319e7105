// Reading a typed line at the cursor, for the dialogues that ask for a callsign, a report, notes
// or a file name.
#pragma once

#include <cstddef>
#include <string>

namespace quorvan {

class Context;

inline constexpr std::size_t kLongestLine = 255;

// Echoes printable characters from the cursor in the current colours, Backspace (8) takes the
// last one back, Enter (13) ends the line; other control keys and extended keys are ignored.
// Up to maxLength characters are taken, but the echo stops at column 80: characters beyond it
// still count and can be taken back. The line is one step of the program: the receive handler
// does not run while it is typed, and radio data waits in the port until it is done. Ends with
// the colours as they were and the cursor after the last character shown (on column 80 once
// the row is full).
std::string readLine(Context& ctx, std::size_t maxLength = kLongestLine);

}  // namespace quorvan
