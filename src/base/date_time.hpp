// A wall-clock date and time of day as the machine tells it, and the texts the panel and the
// logbook write it in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvan {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The same instant on the clock of the world (UTC), where the logbook's exports need it.
struct UtcDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const UtcDateTime&, const UtcDateTime&) = default;
};

// Month, day and year as "MM-DD-YYYY": always 10 characters.
std::string dateText(const LocalDateTime& when);
// Hours (24-hour clock), minutes and seconds as "HH:MM:SS": always 8 characters.
std::string timeText(const LocalDateTime& when);

// The date and time back from their texts; none unless both are exactly in the forms above and
// name a day of the calendar and a time of the day.
std::optional<LocalDateTime> dateTimeFromTexts(std::string_view date, std::string_view time);

}  // namespace quorvan
