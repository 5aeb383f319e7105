// The PromptBar: row 2 of the full-screen sub-screens (memory database, file-error screens,
// logbook screens), where their prompts, answers and messages stand.
#pragma once

#include <string_view>

#include "screen/screen.hpp"

namespace quorvan {

inline constexpr int kPromptBarRow = 2;

// Row 2 becomes plain cyan (3 on 3); the cursor is left after it, the colours 3 on 3.
void clearPromptBar(Screen& screen);

class Context;

// A prompt of the memory-database dialogues: the bar cleared, two beeps, then the prompt at
// (2,1) in 15 on 3; the cursor stays after it, where typed answers are echoed.
void promptOnBar(Context& ctx, std::string_view prompt);

}  // namespace quorvan
