// The memory-file editor: Create and Modify build the MemoryTable channel by channel on the
// file screen and write it back as a whole file. Nothing reaches the radio while channels are
// edited.
#pragma once

#include <string_view>

namespace quorvan {

class Context;

// Menu item 2: a new name, then channel edits on the current MemoryTable.
void createMemoryFile(Context& ctx);
// Menu item 3: loads a file (into the radio too), then channel edits; "S" writes it back.
void modifyMemoryFile(Context& ctx);

// EditChannel: frequency and mode, lockout and notes of one channel; digits are its two
// typed digits.
void editChannel(Context& ctx, std::string_view digits);

// Entries 0 to 99 to CurrentFileName, replacing the file only once the whole text is written:
// a failure leaves an earlier file of that name as it was. Failures are thrown on.
void writeMemoryFile(Context& ctx);

}  // namespace quorvan
