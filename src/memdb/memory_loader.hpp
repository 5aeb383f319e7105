// LoadMemoryFile: the chosen memory file into the MemoryTable, its channel map, and every
// record at once into the radio's memory with a memory-write command.
#pragma once

namespace quorvan {

class Context;

// The file dialogue first; ESC there returns at once with the AbortFlag "1". A file that does
// not exist shows the FILE NOT FOUND screen and the dialogue comes again. Other failures are
// thrown on: the menu shows their screen.
void loadMemoryFile(Context& ctx);

}  // namespace quorvan
