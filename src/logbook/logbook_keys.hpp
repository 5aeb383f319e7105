// The logbook keys: a contact entry, the session log, appending and listing the logbook file.
// Each operation is run by its key from the key table; none sends the radio anything.
#pragma once

#include "base/key_code.hpp"
#include "logbook/log_entry.hpp"
#include "logbook/session_log.hpp"

namespace quorvan {

class Context;

void appendLogbook(Context& ctx, const KeyCode& key);
void displayLogbook(Context& ctx, const KeyCode& key);

}  // namespace quorvan
