// Paging between the two pages of key help.
// Each operation is run by its key from the key table; it leaves the command text for the radio
// in the pending command (or empties it) and returns.
#pragma once

#include "core/key_code.hpp"

namespace quorvan {

class Context;

void showHelpPage2Key(Context& ctx, const KeyCode& key);
void showHelpPage1Key(Context& ctx, const KeyCode& key);

}  // namespace quorvan
