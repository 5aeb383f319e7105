// The contacts entered since the program started: 201 slots, numbered 0 to 200, filled from 0
// upward; an empty callsign marks a free slot. The contacts below `appended` are in the logbook
// file already.
#pragma once

#include <array>
#include <string>

namespace quorvan {

struct LogEntry {
  std::string callsign;
  std::string frequency;
  std::string mode;
  std::string date;
  std::string time;
  std::string report;
  std::string notes;
};

inline constexpr int kSessionSlots = 201;

struct SessionTable {
  std::array<LogEntry, kSessionSlots> entries{};
  int count = 0;     // also the number of the next free slot
  int appended = 0;  // slots 0 up to this one were appended to the logbook file in this run
};

}  // namespace quorvan
