// The memory channels in memory: the ten fields of each record of a memory file, as text.
// Entries 0 to 100; all empty until a memory file is loaded.
#pragma once

#include <array>

#include "protocol/memory_channel_record.hpp"

namespace quorvan {

inline constexpr int kMemoryTableEntries = 101;

using MemoryTable = std::array<MemoryChannelRecord, kMemoryTableEntries>;

}  // namespace quorvan
