// The date and time texts of the panel and the logbook.
#include "base/date_time.hpp"

namespace quorvan {

namespace {

// Whatever the clock reports, each part keeps its width, so the texts never run past the label.
std::string digits(int value, int width, int modulus) {
  int kept = ((value % modulus) + modulus) % modulus;
  std::string text(static_cast<std::size_t>(width), '0');
  for (auto it = text.rbegin(); it != text.rend() && kept > 0; ++it, kept /= 10) {
    *it = static_cast<char>('0' + kept % 10);
  }
  return text;
}

// The number written by `width` digits at `at`, or -1 when any of them is not a digit.
int digitsAt(std::string_view text, std::size_t at, std::size_t width) {
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<LocalDateTime> dateTimeFromTexts(std::string_view date, std::string_view time) {
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return std::nullopt;
  if (time.size() != 8 || time[2] != ':' || time[5] != ':') return std::nullopt;
  LocalDateTime when{.year = digitsAt(date, 6, 4),
                     .month = digitsAt(date, 0, 2),
                     .day = digitsAt(date, 3, 2),
                     .hour = digitsAt(time, 0, 2),
                     .minute = digitsAt(time, 3, 2),
                     .second = digitsAt(time, 6, 2)};
  const bool valid = when.year >= 0 && when.month >= 1 && when.month <= 12 && when.day >= 1 &&
                     when.day <= daysInMonth(when.year, when.month) && when.hour >= 0 &&
                     when.hour <= 23 && when.minute >= 0 && when.minute <= 59 && when.second >= 0 &&
                     when.second <= 59;
  if (!valid) return std::nullopt;
  return when;
}

std::string dateText(const LocalDateTime& when) {
  return digits(when.month, 2, 100) + "-" + digits(when.day, 2, 100) + "-" +
         digits(when.year, 4, 10000);
}

std::string timeText(const LocalDateTime& when) {
  return digits(when.hour, 2, 100) + ":" + digits(when.minute, 2, 100) + ":" +
         digits(when.second, 2, 100);
}

}  // namespace quorvan
