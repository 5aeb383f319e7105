// The memory channels in memory: the ten fields of each record of a memory file, as text.
// Entries 0 to 100; all empty until a memory file is loaded.
#pragma once

#include <array>
#include <string>

namespace quorvan {

struct MemoryChannelRecord {
  std::string split;       // field 1
  std::string channel;     // field 3: two digits
  std::string frequency;   // field 4: 11 digits in Hz
  std::string mode;        // field 5
  std::string lockout;     // field 6
  std::string toneFlag;    // field 7
  std::string toneNumber;  // field 8
  std::string notes;       // field 10
  friend bool operator==(const MemoryChannelRecord&, const MemoryChannelRecord&) = default;
};

inline constexpr int kMemoryTableEntries = 101;

using MemoryTable = std::array<MemoryChannelRecord, kMemoryTableEntries>;

}  // namespace quorvan
