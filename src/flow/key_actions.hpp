// The small key actions of the main loop that need no dialogue: transmit/receive, quitting and
// restarting the program.
#pragma once

#include <string>

#include "base/key_code.hpp"
#include "operations/key_table_entry.hpp"

namespace quorvan {

class Context;

// F10: "tx;" while the radio reports receiving, "rx;" while it reports transmitting, nothing
// before the first IF answer.
std::string transmitToggle(Context& ctx, const KeyTableEntry& entry, const KeyCode& key);
// Q: closes the port, leaves a cleared screen in grey on black and ends the program. With
// contacts not yet in the logbook file it asks first, and ESC there returns to the MainDisplay.
void quitProgram(Context& ctx, const KeyCode& key);
// "!": starts the whole program again from the IntroScreen; asks first as Q does.
void resetProgram(Context& ctx, const KeyCode& key);

}  // namespace quorvan
