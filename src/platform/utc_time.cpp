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

}  // namespace

UtcDateTime utcNow() {
  return utcOf(std::time(nullptr));
}

std::optional<UtcDateTime> utcFromLocal(const LocalDateTime& local) {
  ::tzset();  // the TZ in force now, even if it changed since the last look
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // the zone's rules decide whether daylight saving was in force
  errno = 0;
  const std::time_t instant = std::mktime(&tm);
  // -1 is also one second before 1970 in UTC; errno tells the two apart.
  if (instant == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
  return utcOf(instant);
}

}  // namespace quorvan
