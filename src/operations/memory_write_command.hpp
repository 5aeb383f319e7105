// The memory-write command ("MW") that stores one memory channel record in the radio: used by
// the memory write key and by the memory-file loader.
#pragma once

#include <string>

#include "context/memory_table.hpp"

namespace quorvan {

// "MW" split " " channel frequency mode lockout tone-flag tone-number " " ";", the fields as
// they stand, unchecked but for any ";" in them, which is left out so that one record is one
// command: an empty record gives "MW  ;". A record with a field longer than its place in the
// command (1, 2, 11, 1, 1, 1 and 2 characters) gives "MW  ;" too, so that no command is longer
// than the 24 characters of a full record and none stores a shifted record.
std::string memoryWriteCommand(const MemoryChannelRecord& record);

}  // namespace quorvan
