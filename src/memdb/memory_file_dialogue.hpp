// SelectMemoryFile: the full-screen file dialogue of the memory database. It asks for a file
// name, has it confirmed, and draws the channel map below the title bar.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvan {

class Context;

inline constexpr std::size_t kFileNameLength = 8;  // the typed name is cut to this

// Whether a typed name (already cut to its first 8 characters) is taken. A "." is refused, and
// so are "/" and control characters: the name must stay a plain name in the current directory.
// An empty name is refused too.
bool isAcceptableFileName(std::string_view name);

// Sets CurrentFileName, and the AbortFlag to "1" when ESC answered the confirmation (then no
// channel map is drawn). Ends with the PromptBar cleared.
void selectMemoryFile(Context& ctx);

}  // namespace quorvan
