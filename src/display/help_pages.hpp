// Help page 2 (the utility keys), the second of the two pages of key help in rows 14 to 24 of
// the MainDisplay.
#pragma once

#include "screen/screen.hpp"

namespace quorvan {

// Blanks rows 14-24 and writes the utility keys.
void showHelpPage2(Screen& screen);

}  // namespace quorvan
