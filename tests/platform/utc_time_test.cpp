// Local date and time to UTC under the time zone in force, around the nights the clocks change.
// The zones come from the system's tzdata.
#include "platform/utc_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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
