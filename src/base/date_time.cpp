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

}  // namespace

std::string dateText(const LocalDateTime& when) {
  return digits(when.month, 2, 100) + "-" + digits(when.day, 2, 100) + "-" +
         digits(when.year, 4, 10000);
}

std::string timeText(const LocalDateTime& when) {
  return digits(when.hour, 2, 100) + ":" + digits(when.minute, 2, 100) + ":" +
         digits(when.second, 2, 100);
}

}  // namespace quorvan
