// One memory channel as the radio's memory write takes it: the fields of a record of a memory
// file, as text.
#pragma once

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

}  // namespace quorvan
