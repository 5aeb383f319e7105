// The machine's clock in UTC: the present moment, and a local date and time (as the logbook
// holds them) turned into UTC under the time zone in force (TZ honoured, daylight saving
// included).
#pragma once

#include <optional>

#include "base/date_time.hpp"

namespace quorvan {

UtcDateTime utcNow();

// Where the local time occurs twice (the hour the clocks go back), the system's choice is taken;
// a time the clocks skip is moved on as the system moves it. None when the system cannot place
// the time at all.
std::optional<UtcDateTime> utcFromLocal(const LocalDateTime& local);

}  // namespace quorvan
