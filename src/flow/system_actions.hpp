// The date and time on the panel (Alt-T) and a visit to the command shell (Alt-S).
#pragma once

#include "base/key_code.hpp"

namespace quorvan {

class Context;

// Alt-T: the date and time stand over the maker's label for a moment, then the label is back.
void showDateTime(Context& ctx, const KeyCode& key);
// Alt-S: the user's shell on a cleared screen; the MainDisplay is drawn again when it ends.
void shellToSystem(Context& ctx, const KeyCode& key);

}  // namespace quorvan
