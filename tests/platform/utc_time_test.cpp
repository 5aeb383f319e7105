// Local date and time to UTC under the time zone in force, around the nights the clocks change,
// one time at a time and by the converter an export uses, which must give the same answer for
// every time whatever came before. The zones come from the system's tzdata and from POSIX rules.
#include "clock/utc_time.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace quorvan {

void PrintTo(const UtcDateTime& t, std::ostream* os) {
  *os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
      << t.second << " UTC";
}

namespace {

// TZ set for the life of the object, then put back as it was.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* before = std::getenv("TZ")) before_ = before;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (before_) {
      ::setenv("TZ", before_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> before_;
};

struct Case {
  const char* zone;
  LocalDateTime local;
  UtcDateTime utc;
};

TEST(PlatformUtcTime, DaylightSavingIsTakenFromTheZoneInForce) {
  const Case cases[] = {
      // Berlin: CET (UTC+1) to CEST (UTC+2) at 02:00 on 30 March 2025, back at 03:00 on 26 October.
      {"Europe/Berlin", {2025, 3, 30, 1, 30, 0}, {2025, 3, 30, 0, 30, 0}},
      {"Europe/Berlin", {2025, 3, 30, 3, 30, 0}, {2025, 3, 30, 1, 30, 0}},
      {"Europe/Berlin", {2025, 3, 30, 0, 30, 0}, {2025, 3, 29, 23, 30, 0}},
      {"Europe/Berlin", {2025, 10, 26, 1, 30, 0}, {2025, 10, 25, 23, 30, 0}},
      {"Europe/Berlin", {2025, 10, 26, 3, 30, 0}, {2025, 10, 26, 2, 30, 0}},
      {"Europe/Berlin", {2025, 7, 1, 12, 0, 0}, {2025, 7, 1, 10, 0, 0}},
      // New York: EST (UTC-5) to EDT (UTC-4) at 02:00 on 9 March 2025, back at 02:00 on 2
      // November.
      {"America/New_York", {2025, 3, 9, 1, 30, 0}, {2025, 3, 9, 6, 30, 0}},
      {"America/New_York", {2025, 3, 9, 3, 30, 0}, {2025, 3, 9, 7, 30, 0}},
      {"America/New_York", {2025, 3, 8, 22, 0, 0}, {2025, 3, 9, 3, 0, 0}},
      {"America/New_York", {2025, 11, 2, 0, 30, 0}, {2025, 11, 2, 4, 30, 0}},
      {"America/New_York", {2025, 11, 2, 3, 0, 0}, {2025, 11, 2, 8, 0, 0}},
      {"America/New_York", {2024, 12, 31, 23, 59, 59}, {2025, 1, 1, 4, 59, 59}},
      {"UTC", {2025, 3, 30, 2, 30, 0}, {2025, 3, 30, 2, 30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.local.month) + "-" +
                 std::to_string(c.local.day) + " " + std::to_string(c.local.hour) + ":" +
                 std::to_string(c.local.minute));
    const TimeZone zone(c.zone);
    EXPECT_EQ(utcFromLocal(c.local), c.utc);
  }
}

// The C library, left to choose, reads a time the clocks skip or repeat with the offset of the
// time it converted last: the same logbook line came out an hour apart depending on the lines
// before it. Each is converted here after a summer and after a winter time.
TEST(PlatformUtcTime, TimesTheClocksSkipOrRepeatArePlacedTheSameWhateverCameBefore) {
  const Case cases[] = {
      // 02:30 on 30 March 2025 never showed on a Berlin clock: moved on by the gap, it is the
      // 03:30 of summer time.
      {"Europe/Berlin", {2025, 3, 30, 2, 30, 0}, {2025, 3, 30, 1, 30, 0}},
      // 02:30 on 26 October 2025 showed twice: the first is still summer time.
      {"Europe/Berlin", {2025, 10, 26, 2, 30, 0}, {2025, 10, 26, 0, 30, 0}},
      {"America/New_York", {2025, 3, 9, 2, 30, 0}, {2025, 3, 9, 7, 30, 0}},
      {"America/New_York", {2025, 11, 2, 1, 30, 0}, {2025, 11, 2, 5, 30, 0}},
      // Lord Howe Island moves its clocks by half an hour: 02:15 never shows in spring, 01:45
      // shows twice in autumn (first at UTC+11).
      {"Australia/Lord_Howe", {2025, 10, 5, 2, 15, 0}, {2025, 10, 4, 15, 45, 0}},
      {"Australia/Lord_Howe", {2026, 4, 5, 1, 45, 0}, {2026, 4, 4, 14, 45, 0}},
      // Samoa skipped 30 December 2011 whole, from UTC-10 to UTC+14: a time of that day is moved
      // on by the day.
      {"Pacific/Apia", {2011, 12, 30, 12, 0, 0}, {2011, 12, 30, 22, 0, 0}},
  };
  for (const Case& c : cases) {
    const TimeZone zone(c.zone);
    for (const LocalDateTime before :
         {LocalDateTime{2025, 7, 1, 12, 0, 0}, LocalDateTime{2025, 1, 1, 12, 0, 0}}) {
      SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.local.month) + "-" +
                   std::to_string(c.local.day) + " after month " + std::to_string(before.month));
      utcFromLocal(before);
      EXPECT_EQ(utcFromLocal(c.local), c.utc);
    }
  }
}

// The local times that matter to a converter that keeps one offset per day: around every change
// of the zone's offset from 1900 to 2040, every third hour of the three days either side and
// each local midnight of the four days either side with the second before it (where the days it
// keeps start and stop holding one offset), every five minutes of the hours either side
// of both readings of the change (the local times of its instant under the offsets before and
// after) and a second either side of each; then times of any day from the year 0 to 9999, the
// first and last second of those years, and times of no calendar.
std::vector<LocalDateTime> timesAroundEveryChange() {
  const auto offsetAt = [](std::int64_t instant) {
    const auto t = static_cast<std::time_t>(instant);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return static_cast<std::int64_t>(tm.tm_gmtoff);
  };
  const auto local = [](std::int64_t asIfUtc) {
    const auto t = static_cast<std::time_t>(asIfUtc);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                         tm.tm_hour,        tm.tm_min,     tm.tm_sec};
  };
  constexpr std::int64_t kDay = 86'400;
  constexpr std::int64_t kFrom = -2'208'988'800;  // 1900-01-01
  constexpr std::int64_t kTo = 2'208'988'800;     // 2040-01-01
  std::vector<LocalDateTime> times;
  for (std::int64_t day = kFrom; day < kTo; day += kDay) {
    if (offsetAt(day) == offsetAt(day + kDay)) continue;
    // The first second of the new offset, found by halving.
    std::int64_t low = day;
    std::int64_t high = day + kDay;
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      (offsetAt(middle) == offsetAt(low) ? low : high) = middle;
    }
    const std::int64_t before = high + offsetAt(low);  // the readings of the change's instant
    const std::int64_t after = high + offsetAt(high);
    for (std::int64_t at = std::min(before, after) - 3 * kDay;
         at <= std::max(before, after) + 3 * kDay; at += 3 * 3'600) {
      times.push_back(local(at));
    }
    // The local midnights, where the days it keeps begin, and the second before each.
    const std::int64_t midnight = before - (before % kDay + kDay) % kDay;
    for (std::int64_t at = midnight - 4 * kDay; at <= midnight + 4 * kDay; at += kDay) {
      times.push_back(local(at - 1));
      times.push_back(local(at));
    }
    for (const std::int64_t reading : {before, after}) {
      for (std::int64_t at = reading - 3'600; at <= reading + 3'600; at += 300) {
        times.push_back(local(at));
      }
      for (const std::int64_t near : {-1, 1}) times.push_back(local(reading + near));
    }
  }
  std::uint64_t seed = 1;
  for (int i = 0; i < 200; ++i) {
    seed = seed * 6'364'136'223'846'793'005u + 1'442'695'040'888'963'407u;
    times.push_back(
        local(-62'167'219'200 + static_cast<std::int64_t>((seed >> 20) % 315'537'897'600)));
  }
  times.push_back(LocalDateTime{9999, 12, 31, 23, 59, 59});
  times.push_back(LocalDateTime{0, 1, 1, 0, 0, 0});
  // Times of no calendar, which are counted on from the day before as utcFromLocal counts them.
  for (const LocalDateTime odd : {LocalDateTime{2025, 2, 29, 12, 0, 0}, LocalDateTime{2024, 2, 30},
                                  LocalDateTime{2025, 4, 31, 23, 0, 0}, LocalDateTime{2025, 13, 1},
                                  LocalDateTime{2025, 3, 30, 24, 0, 0}, LocalDateTime{10000, 1, 1},
                                  LocalDateTime{-1, 12, 31, 23, 59, 60}}) {
    times.push_back(odd);
  }
  return times;
}

TEST(PlatformUtcTime, TheConverterGivesEveryTimeWhatItGivesAloneWhateverCameBefore) {
  const char* const zones[] = {
      "Europe/Berlin",
      "America/New_York",
      "Australia/Lord_Howe",
      "Pacific/Apia",
      "Africa/Casablanca",
      "Europe/Moscow",
      "Antarctica/Troll",
      "America/St_Johns",
      "Asia/Kathmandu",
      "Europe/Dublin",
      "Pacific/Kiritimati",
      "America/Sao_Paulo",
      "UTC0",
      "CET-1CEST,M3.5.0,M10.5.0/3",
      "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
      "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
      "Asia/Jerusalem",
      // Changes at 23:30 UTC, in the last hour of a day the converter keeps.
      "<+0030>-0:30<+0130>-1:30,M3.5.0/0,M10.5.0/1",
  };
  for (const char* name : zones) {
    SCOPED_TRACE(name);
    const TimeZone zone(name);
    const std::vector<LocalDateTime> times = timesAroundEveryChange();
    std::vector<std::optional<UtcDateTime>> alone;
    for (const LocalDateTime& time : times) alone.push_back(utcFromLocal(time));
    // In time order, as a logbook grows, and backwards, so that each day is first met from the
    // other side.
    LocalTimeConverter forwards;
    LocalTimeConverter backwards;
    int wrong = 0;
    for (std::size_t i = 0; i < times.size() && wrong < 5; ++i) {
      const std::size_t j = times.size() - 1 - i;
      for (const auto& [converter, k] : {std::pair{&forwards, i}, std::pair{&backwards, j}}) {
        const LocalDateTime& t = times[k];
        const bool same = converter->utcOf(t) == alone[k];
        wrong += same ? 0 : 1;
        EXPECT_TRUE(same) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":"
                          << t.minute << ":" << t.second;
      }
    }
  }
}

TEST(PlatformUtcTime, NowIsTheSystemClockInUtc) {
  const std::time_t before = std::time(nullptr);
  const UtcDateTime now = utcNow();
  std::tm expected{};
  ::gmtime_r(&before, &expected);
  EXPECT_EQ(now.year, expected.tm_year + 1900);
  EXPECT_EQ(now.month, expected.tm_mon + 1);
}

}  // namespace
}  // namespace quorvan
