// The memory-write command ("MW") that stores one memory channel record in the radio: used by
// the memory write key and by the memory-file loader.
#pragma once

#include <string>

#include "protocol/memory_channel_record.hpp"

namespace quorvan {

// "MW" split " " channel frequency mode lockout tone-flag tone-number " " ";", the fields as
// they stand, unchecked but for any ";" in them, which is left out so that one record is one
// command: an empty record gives "MW  ;".
std::string memoryWriteCommand(const MemoryChannelRecord& record);

// Whether a record makes a well-formed memory-write command, as the memory-file editor writes
// them: either the empty record of a channel never entered, or every field at its width with
// digits where digits belong (split 0/1, channel 00-99, 11 frequency digits, mode 1-6,
// lockout 0/1, tone flag 0/1, tone number 01-38). The notes are not part of the command.
bool makesWellFormedMemoryWrite(const MemoryChannelRecord& record);

}  // namespace quorvan
