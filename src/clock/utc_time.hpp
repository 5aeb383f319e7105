// The machine's clock in UTC: the present moment, and a local date and time (as the logbook
// holds them) turned into UTC under the time zone in force (TZ honoured, daylight saving
// included), one at a time or, for an export of a whole logbook, many at the cost of a few.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/date_time.hpp"

namespace quorvan {

UtcDateTime utcNow();

// Where the local time occurs twice (the hour the clocks go back), the first of the two instants
// is taken; a time the clocks skip is moved on by the gap, as a clock set forward shows it. The
// answer depends on the local time and the zone alone, never on the times converted before. None
// when the system cannot place the time at all.
std::optional<UtcDateTime> utcFromLocal(const LocalDateTime& local);

// Converts as utcFromLocal does, under the zone in force when it is made, for any number of
// times. A time whose day lies two days or more from any change of the zone's offset is its
// local time less the offset of those days, which the zone is asked for once per day, at the
// day's second time (and kept for some 90 years of days in 512 KiB); the first time of a day,
// and a time nearer to a change, is converted on its own.
// That rests on the zone changing its offset at most once within an hour, as every zone of
// tzdata does (the closest two changes of one zone lie four days apart).
class LocalTimeConverter {
 public:
  LocalTimeConverter();

  std::optional<UtcDateTime> utcOf(const LocalDateTime& local);

 private:
  // The zone's offset through a day (in seconds east), or kChanging.
  struct DayOffset {
    std::int32_t day = kNoDay;  // the day's number in its table
    std::int32_t offset = 0;
  };
  static constexpr std::int32_t kNoDay = INT32_MIN;
  static constexpr std::int32_t kChanging = INT32_MIN;
  static constexpr std::int32_t kSeenOnce = INT32_MIN + 1;  // a local day met once so far
  static constexpr std::size_t kDaysKept = 1 << 15;

  std::int32_t offsetOfLocalDay(const LocalDateTime& local);
  std::int32_t offsetThrough(std::int64_t day);

  // The offset of every time of a local date (numbered year, month and day in 12 months of 31
  // days), kChanging, or kSeenOnce.
  std::vector<DayOffset> localDays_;
  // The offset all through a UTC day (numbered from 1970-01-01), or kChanging.
  std::vector<DayOffset> days_;
};

}  // namespace quorvan
