// Setting the two IF filters and the CW pitch from single-key menus.
// Each operation is run by its key from the key table; it leaves the command text for the radio
// in the pending command (or empties it) and returns.
#pragma once

#include "core/key_code.hpp"

namespace quorvan {

class Context;

void selectFilters(Context& ctx, const KeyCode& key);
void selectCwPitch(Context& ctx, const KeyCode& key);

// A step of the answer processing: the two filter fields and the CW pitch field as reported.
void showFiltersAndPitch(Context& ctx);

}  // namespace quorvan
