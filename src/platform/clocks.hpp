// The machine's two clocks: a monotonic one for pauses and deadlines, and the wall clock's date
// and time of day.
#pragma once

#include <chrono>

#include "base/date_time.hpp"

namespace quorvan {

class Clocks {
 public:
  virtual ~Clocks() = default;

  // A monotonic clock for pauses.
  virtual std::chrono::steady_clock::time_point now() = 0;
  // The wall-clock date and time of day.
  virtual LocalDateTime localDateTime() = 0;
};

}  // namespace quorvan
