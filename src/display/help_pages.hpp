// Help page 2 (the utility keys) and the Page Down / Page Up keys that switch between the two
// pages of key help in rows 14 to 24 of the MainDisplay.
#pragma once

#include "base/key_code.hpp"
#include "screen/screen.hpp"

namespace quorvan {

class Context;

// Blanks rows 14-24 and writes the utility keys.
void showHelpPage2(Screen& screen);

// Page Down: help page 2.
void showHelpPage2Key(Context& ctx, const KeyCode& key);
// Page Up: help page 1 again.
void showHelpPage1Key(Context& ctx, const KeyCode& key);

}  // namespace quorvan
