// Setting the two IF filters and the CW pitch from single-key menus, and showing the filters and
// the pitch the radio reports. The menus leave a set command and its read-back in the pending
// command; the fields always show the radio's latest FL and PT answers.
#pragma once

#include "core/key_code.hpp"

namespace quorvan {

class Context;

// F: the 8.83 MHz filter, then the 455 kHz filter.
void selectFilters(Context& ctx, const KeyCode& key);
// P: the CW pitch.
void selectCwPitch(Context& ctx, const KeyCode& key);

// A step of the answer processing: the two filter fields and the CW pitch field as reported.
void showFiltersAndPitch(Context& ctx);

}  // namespace quorvan
