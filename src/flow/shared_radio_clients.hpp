// Alt-C: who uses the shared radio, as a full-screen list of the clients of both shared ports.
#pragma once

#include "base/key_code.hpp"

namespace quorvan {

class Context;

// Shows the list until a key is pressed, then draws the MainDisplay again as every way back
// from a full-screen sub-screen does. Meanwhile the radio and its clients are served as under
// the MainDisplay (their sets are carried out, not refused), and the list follows what they
// do. Leaves no command for the radio.
void showSharedRadioClients(Context& ctx, const KeyCode& key);

}  // namespace quorvan
