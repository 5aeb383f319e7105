// src/clock, the machine's clocks on Linux: the program's Clocks (this file), and the present
// moment and local times in UTC (utc_time).
//
// The machine's clocks as the program's Clocks: the system's monotonic clock, and the local date
// and time under the time zone in force.
#pragma once

#include "platform/clocks.hpp"

namespace quorvan {

class SystemClocks : public Clocks {
 public:
  std::chrono::steady_clock::time_point now() override;
  LocalDateTime localDateTime() override;
};

}  // namespace quorvan
