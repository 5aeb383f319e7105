/*
 * Asks the system afresh on each call and keeps no state between calls.
 */
#include "clock/system_clocks.hpp"

#include <ctime>

namespace quorvan {

std::chrono::steady_clock::time_point SystemClocks::now() {
  return std::chrono::steady_clock::now();
}

LocalDateTime SystemClocks::localDateTime() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace quorvan
