// The memory-database menu (keys U and D): loading, creating and modifying memory files. While
// its screens are shown the radio's answers are dropped; every way out ends on a freshly drawn
// MainDisplay.
#pragma once

#include "base/key_code.hpp"

namespace quorvan {

class Context;

// OpenMemoryDatabase. A file failure shows its screen and brings the menu back; any other
// failure leaves for the MainDisplay first and is then thrown on.
void openMemoryDatabase(Context& ctx, const KeyCode& key);

// LeaveMemoryDatabase: the MainDisplay drawn afresh, radio answers taken again.
void leaveMemoryDatabase(Context& ctx);

}  // namespace quorvan
