// Local time to UTC with the C library's own time-zone rules.
#include "clock/utc_time.hpp"

#include <algorithm>
#include <ctime>

namespace quorvan {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kSecondsPerHour = 3'600;

// Any two instants that show the same local time lie within this of it: no zone is more than
// a day from UTC.
constexpr std::int64_t kFarthestOffset = kSecondsPerDay;

std::int64_t floorDivided(std::int64_t value, std::int64_t by) {
  return value / by - (value % by < 0 ? 1 : 0);
}

// Days since 1970-01-01 of a date of the civil calendar (proleptic Gregorian), and back.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = floorDivided(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146'097 + dayOfEra - 719'468;
}

UtcDateTime utcDateTimeOf(std::int64_t instant) {
  const std::int64_t days = floorDivided(instant, kSecondsPerDay);
  const std::int64_t secondOfDay = instant - days * kSecondsPerDay;
  const std::int64_t shifted = days + 719'468;  // from 0000-03-01, so that leap days end a year
  const std::int64_t era = floorDivided(shifted, 146'097);
  const std::int64_t dayOfEra = shifted - era * 146'097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  return UtcDateTime{.year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)),
                     .month = static_cast<int>(month),
                     .day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1),
                     .hour = static_cast<int>(secondOfDay / kSecondsPerHour),
                     .minute = static_cast<int>(secondOfDay % kSecondsPerHour / 60),
                     .second = static_cast<int>(secondOfDay % 60)};
}

// The local date and time counted as seconds since 1970 as if they were UTC.
std::int64_t secondsAsIfUtc(const LocalDateTime& local) {
  return daysFromCivil(local.year, local.month, local.day) * kSecondsPerDay +
         local.hour * kSecondsPerHour + local.minute * 60 + local.second;
}

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A day of the calendar and a time of the day, in the years a logbook's dates can have.
bool isCalendarTime(const LocalDateTime& t) {
  constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 0 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
  const int lastDay = kDaysInMonth[t.month - 1] + (t.month == 2 && isLeapYear(t.year) ? 1 : 0);
  return t.day <= lastDay && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
         t.second >= 0 && t.second < 60;
}

// The local time less an offset: the same day's date unless the time crosses a midnight.
UtcDateTime lessOffset(const LocalDateTime& local, std::int32_t offset) {
  const std::int32_t second = local.hour * 3'600 + local.minute * 60 + local.second - offset;
  if (second < 0 || second >= kSecondsPerDay) {
    return utcDateTimeOf(secondsAsIfUtc(local) - offset);
  }
  return UtcDateTime{.year = local.year,
                     .month = local.month,
                     .day = local.day,
                     .hour = second / 3'600,
                     .minute = second % 3'600 / 60,
                     .second = second % 60};
}

// The zone's offset from UTC at an instant, in seconds east; none where the system has no
// local time for it.
std::optional<std::int64_t> offsetAt(std::int64_t instant) {
  const auto t = static_cast<std::time_t>(instant);
  std::tm tm{};
  if (::localtime_r(&t, &tm) == nullptr) return std::nullopt;
  return tm.tm_gmtoff;
}

// The instant that shows a local time (given as seconds as if it were UTC) under the zone the C
// library has loaded.
std::optional<std::int64_t> instantShowing(std::int64_t asIfUtc) {
  // The instants that show the local time are those t with t + offset(t) = L. The offsets in
  // force from a day before to a day after L are the only ones such a t can have; each gives
  // one candidate, which shows L if the zone has that offset there. Asked this way, the answer
  // depends on the local time and the zone alone (mktime, left to choose, picks by the time it
  // converted last), and it costs a few look-ups of the zone's rules, where mktime searches.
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
  return shown ? shown : later;
}

}  // namespace

UtcDateTime utcNow() {
  return utcDateTimeOf(std::time(nullptr));
}

std::optional<UtcDateTime> utcFromLocal(const LocalDateTime& local) {
  ::tzset();  // the TZ in force now, even if it changed since the last look
  const std::optional<std::int64_t> instant = instantShowing(secondsAsIfUtc(local));
  if (!instant) return std::nullopt;
  return utcDateTimeOf(*instant);
}

LocalTimeConverter::LocalTimeConverter() : localDays_(kDaysKept), days_(kDaysKept) {
  ::tzset();
}

std::optional<UtcDateTime> LocalTimeConverter::utcOf(const LocalDateTime& local) {
  if (isCalendarTime(local)) {
    const std::int32_t offset = offsetOfLocalDay(local);
    if (offset != kChanging && offset != kSeenOnce) return lessOffset(local, offset);
  }
  const std::optional<std::int64_t> instant = instantShowing(secondsAsIfUtc(local));
  if (!instant) return std::nullopt;
  return utcDateTimeOf(*instant);
}

std::int32_t LocalTimeConverter::offsetOfLocalDay(const LocalDateTime& local) {
  const std::int32_t date = (local.year * 12 + local.month - 1) * 31 + local.day - 1;
  DayOffset& kept = localDays_[static_cast<std::uint32_t>(date) % kDaysKept];
  if (kept.day == date && kept.offset != kSeenOnce) return kept.offset;
  // The first time of a day is converted alone: asking the zone about the days around costs as
  // much as some ten times alone, which pays from the second time of the day on.
  if (kept.day != date) {
    kept = DayOffset{date, kSeenOnce};
    return kSeenOnce;
  }
  // Every instant instantShowing looks at lies from the day before the local time's day to the
  // day after. Where one offset holds through all three days, each of them finds that offset,
  // and the instant is the local time less it.
  const std::int64_t day = daysFromCivil(local.year, local.month, local.day);
  const std::int32_t offset = offsetThrough(day);
  const bool steady =
      offset != kChanging && offsetThrough(day - 1) == offset && offsetThrough(day + 1) == offset;
  kept.offset = steady ? offset : kChanging;
  return kept.offset;
}

std::int32_t LocalTimeConverter::offsetThrough(std::int64_t day) {
  DayOffset& kept = days_[static_cast<std::uint64_t>(day) % kDaysKept];
  if (kept.day == day) return kept.offset;
  // Asked on every hour from the day's start to the next day's: with at most one change of the
  // offset within an hour, an offset found at each of them holds all the day.
  const std::int64_t start = day * kSecondsPerDay;
  const std::optional<std::int64_t> first = offsetAt(start);
  bool steady = first && *first > -kFarthestOffset && *first < kFarthestOffset;
  for (std::int64_t hour = 1; steady && hour <= 24; ++hour) {
    steady = offsetAt(start + hour * kSecondsPerHour) == first;
  }
  kept = DayOffset{static_cast<std::int32_t>(day),
                   steady ? static_cast<std::int32_t>(*first) : kChanging};
  return kept.offset;
}

}  // namespace quorvan
