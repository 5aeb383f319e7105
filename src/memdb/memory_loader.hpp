// LoadMemoryFile: the chosen memory file into the MemoryTable in place of what it held, its
// channel map, and every well-formed record at once into the radio's memory with a
// memory-write command; the load screen says how many records were not sent.
#pragma once

namespace quorvan {

class Context;

// The file dialogue first; ESC there returns at once with the AbortFlag "1". A file that does
// not exist shows the FILE NOT FOUND screen and the dialogue comes again. Other failures are
// thrown on: the menu shows their screen.
void loadMemoryFile(Context& ctx);

}  // namespace quorvan
