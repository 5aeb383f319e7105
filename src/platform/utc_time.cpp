// Local time to UTC with the C library's own time-zone rules.
#include "platform/utc_time.hpp"

#include <cerrno>
#include <ctime>

namespace quorvan {

namespace {

UtcDateTime utcOf(std::time_t instant) {
  std::tm utc{};
  ::gmtime_r(&instant, &utc);
  return UtcDateTime{.year = utc.tm_year + 1900,
                     .month = utc.tm_mon + 1,
                     .day = utc.tm_mday,
                     .hour = utc.tm_hour,
                     .minute = utc.tm_min,
                     .second = utc.tm_sec};
}

// The instant of the local time read with the zone's standard offset (daylight 0) or its
// daylight-saving one (1).
std::optional<std::time_t> instantWith(const LocalDateTime& local, int daylight) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = daylight;
  errno = 0;
  const std::time_t instant = std::mktime(&tm);
  // -1 is also one second before 1970 in UTC; errno tells the two apart.
  if (instant == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
  return instant;
}

// Whether the zone's clock shows the local time at the instant.
bool clockShows(std::time_t instant, const LocalDateTime& local) {
  std::tm tm{};
  if (::localtime_r(&instant, &tm) == nullptr) return false;
  return tm.tm_year + 1900 == local.year && tm.tm_mon + 1 == local.month &&
         tm.tm_mday == local.day && tm.tm_hour == local.hour && tm.tm_min == local.minute &&
         tm.tm_sec == local.second;
}

}  // namespace

UtcDateTime utcNow() {
  return utcOf(std::time(nullptr));
}

std::optional<UtcDateTime> utcFromLocal(const LocalDateTime& local) {
  ::tzset();  // the TZ in force now, even if it changed since the last look
  // Both readings, each asked for by itself: left to choose (tm_isdst -1), the C library picks
  // by the offset of the time it converted last, so that the hour the clocks go back came out
  // one way or the other depending on the lines of a logbook before it.
  std::optional<std::time_t> shown;
  std::optional<std::time_t> later;
  for (const int daylight : {0, 1}) {
    const std::optional<std::time_t> instant = instantWith(local, daylight);
    if (!instant) continue;
    if (clockShows(*instant, local) && (!shown || *instant < *shown)) shown = instant;
    if (!later || *instant > *later) later = instant;
  }
  if (shown) return utcOf(*shown);
  // A time the clocks skipped: the later reading is the one moved on by the gap.
  if (later) return utcOf(*later);
  return std::nullopt;
}

}  // namespace quorvan
