// The PromptBar: row 2 of the full-screen sub-screens (memory database, file-error screens,
// logbook screens), where their prompts, answers and messages stand.
#pragma once

#include <string_view>

#include "screen/screen.hpp"

namespace quorvan {

inline constexpr int kPromptBarRow = 2;

// Row 2 becomes plain cyan (3 on 3); the cursor is left after it, the colours 3 on 3.
void clearPromptBar(Screen& screen);

// The bar made ready for a prompt of the memory-database dialogues: cleared, the cursor at (2,1),
// the colours 15 on 3. The dialogue then sounds its two beeps, over the bar so cleared, and
// writes the prompt; the cursor stays after it, where typed answers are echoed.
void readyPromptBar(Screen& screen);

}  // namespace quorvan
