// A wall-clock date and time of day as the machine tells it, and the texts the panel and the
// logbook write it in.
#pragma once

#include <string>

namespace quorvan {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Month, day and year as "MM-DD-YYYY": always 10 characters.
std::string dateText(const LocalDateTime& when);
// Hours (24-hour clock), minutes and seconds as "HH:MM:SS": always 8 characters.
std::string timeText(const LocalDateTime& when);

}  // namespace quorvan
