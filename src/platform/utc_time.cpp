// Local time to UTC with the C library's own time-zone rules.
#include "platform/utc_time.hpp"

#include <algorithm>
#include <cstdint>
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

// The local date and time counted as seconds since 1970 as if they were UTC (days from the civil
// calendar, proleptic Gregorian).
std::int64_t secondsAsIfUtc(const LocalDateTime& local) {
  const std::int64_t y = local.year - (local.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear =
      (153 * (local.month + (local.month > 2 ? -3 : 9)) + 2) / 5 + local.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const std::int64_t days = era * 146097 + dayOfEra - 719468;
  return days * 86400 + local.hour * 3600 + local.minute * 60 + local.second;
}

// The zone's offset from UTC at an instant, in seconds east; none where the system has no
// local time for it.
std::optional<std::int64_t> offsetAt(std::int64_t instant) {
  const auto t = static_cast<std::time_t>(instant);
  std::tm tm{};
  if (::localtime_r(&t, &tm) == nullptr) return std::nullopt;
  return tm.tm_gmtoff;
}

// Any two instants that show the same local time lie within this of it: no zone is more than
// a day from UTC.
constexpr std::int64_t kFarthestOffset = 86'400;

}  // namespace

UtcDateTime utcNow() {
  return utcOf(std::time(nullptr));
}

std::optional<UtcDateTime> utcFromLocal(const LocalDateTime& local) {
  ::tzset();  // the TZ in force now, even if it changed since the last look
  // The instants that show the local time are those t with t + offset(t) = L. The offsets in
  // force from a day before to a day after L are the only ones such a t can have; each gives
  // one candidate, which shows L if the zone has that offset there. Asked this way, the answer
  // depends on the local time and the zone alone (mktime, left to choose, picks by the time it
  // converted last), and it costs a few look-ups of the zone's rules, where mktime searches.
  const std::int64_t asIfUtc = secondsAsIfUtc(local);
  std::int64_t offsets[3] = {};
  std::size_t known = 0;
  for (const std::int64_t probe : {asIfUtc - kFarthestOffset, asIfUtc, asIfUtc + kFarthestOffset}) {
    const std::optional<std::int64_t> offset = offsetAt(probe);
    if (!offset) continue;
    if (std::find(offsets, offsets + known, *offset) == offsets + known) offsets[known++] = *offset;
  }
  std::optional<std::int64_t> shown;
  std::optional<std::int64_t> later;
  for (std::size_t i = 0; i < known; ++i) {
    const std::int64_t instant = asIfUtc - offsets[i];
    const std::optional<std::int64_t> there = offsetAt(instant);
    if (there == offsets[i] && (!shown || instant < *shown)) shown = instant;
    if (!later || instant > *later) later = instant;
  }
  // Where the clocks went back the first of the two instants; where they skipped, the later
  // reading, which is the local time moved on by the gap.
  const std::optional<std::int64_t> chosen = shown ? shown : later;
  if (!chosen) return std::nullopt;
  return utcOf(static_cast<std::time_t>(*chosen));
}

}  // namespace quorvan
