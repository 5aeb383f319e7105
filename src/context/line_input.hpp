// Reading a typed line at the cursor, for the dialogues that ask for a callsign, a report, notes
// or a file name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quorvan {

class Context;

inline constexpr std::size_t kLongestLine = 255;

// Echoes printable characters from the cursor in the current colours, Backspace (8) takes the
// last one back, Enter (13) ends the line; other control keys and extended keys are ignored, and
// a character outside the screen's code page is refused with a beep. Up to maxLength characters
// are taken, but the echo stops at column 80: characters beyond it still count and can be taken
// back. The line is one step of the program: the receive handler does not run while it is
// typed, and radio data waits in the port until it is done. Ends with the colours as they were
// and the cursor after the last character shown (on column 80 once the row is full).
std::string readLine(Context& ctx, std::size_t maxLength = kLongestLine);

// How a dialogue that offers more than readLine reads its line.
struct LineRules {
  std::size_t maxLength = kLongestLine;
  // Esc leaves the question: no line is given, and the echo stays for the dialogue to clear.
  bool escapeLeaves = false;
  // The whole line stays in view: once it reaches column 80 the row scrolls left, what stands
  // before the line (its prompt) moving out at column 1, and comes back as the line is taken
  // back.
  bool scrollsRow = false;
};

// As readLine, by the rules; none when Esc left the question.
std::optional<std::string> readLine(Context& ctx, const LineRules& rules);

}  // namespace quorvan
