// The machine's clock in UTC: the present moment, and a local date and time (as the logbook
// holds them) turned into UTC under the time zone in force (TZ honoured, daylight saving
// included).
#pragma once

#include <optional>

#include "base/date_time.hpp"

namespace quorvan {

UtcDateTime utcNow();

// Where the local time occurs twice (the hour the clocks go back), the first of the two instants
// is taken; a time the clocks skip is moved on by the gap, as a clock set forward shows it. The
// answer depends on the local time and the zone alone, never on the times converted before. None
// when the system cannot place the time at all.
std::optional<UtcDateTime> utcFromLocal(const LocalDateTime& local);

}  // namespace quorvan
