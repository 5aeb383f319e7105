// Setting the two IF filters and the CW pitch from single-key menus. The menus leave a set command
// and its read-back in the pending command; the panel's fields follow the radio's answers
// (display/filter_fields).
#pragma once

#include "base/key_code.hpp"

namespace quorvan {

class Context;

// F: the 8.83 MHz filter, then the 455 kHz filter.
void selectFilters(Context& ctx, const KeyCode& key);
// P: the CW pitch.
void selectCwPitch(Context& ctx, const KeyCode& key);

}  // namespace quorvan
