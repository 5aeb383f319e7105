// The memory-write command ("MW") that stores one memory channel record in the radio: used by
// the memory write key and by the memory-file loader.
#pragma once

#include <string>

#include "context/memory_table.hpp"

namespace quorvan {

// "MW" split " " channel frequency mode lockout tone-flag tone-number " " ";", the fields as
// they stand, unchecked but for any ";" in them, which is left out so that one record is one
// command: an empty record gives "MW  ;".
std::string memoryWriteCommand(const MemoryChannelRecord& record);

}  // namespace quorvan
