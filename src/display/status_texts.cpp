/*
 * Turns the radio's values into short panel texts. Frequency and offset are cut from decimal
 * digits by position, while mode names and colours come from a fixed table searched in order. The
 * functions share no changing state and can be called in any order.
 */
#include "display/status_texts.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "base/number_text.hpp"
#include "context/status_in_use.hpp"

namespace quorvan {

namespace {

struct ModeEntry {
  Mode mode;
  ModeText text;
};

constexpr auto kModeTexts = std::to_array<ModeEntry>({
    {Mode::Lsb, {"LSB  ", 14}},
    {Mode::Usb, {"USB  ", 10}},
    {Mode::Cw, {"CW   ", 13}},
    {Mode::Fm, {"FM   ", 11}},
    {Mode::Am, {"AM   ", 12}},
    {Mode::Fsk, {"FSK  ", 15}},
    {Mode::CwReverse, {"CW-R ", 13}},
    {Mode::Tune, {"TUNE ", 4}},
    {Mode::FskReverse, {"FSK-R", 15}},
});

}  // namespace

std::string shownFrequency(long long hertz) {
  // The digits are those of the number's text form: a blank, then no leading zeros.
  const std::string s = numberText(static_cast<float>(shownUnitsOf(hertz)));
  // The size counts the leading blank, so 7050000 Hz gives " 705000", size 7, and becomes "
  // 7.050.00".
  switch (s.size()) {
    case 8:
      return s.substr(0, 3) + "." + s.substr(3, 3) + "." + s.substr(6, 2);
    case 7:
      return " " + s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 2);
    case 6:
      return "   ." + s.substr(1, 3) + "." + s.substr(4, 2);
    default:
      return s;
  }
}

std::string offsetText(const IfReport& status) {
  // The sign comes from offsetNegative alone; 1500 Hz gives 150, shown as 1.50.
  const long tens = std::labs(status.offsetHz) / 10;  // three digits
  char text[16];
  std::snprintf(text, sizeof text, "%c%ld.%02ld KHZ", status.offsetNegative ? '-' : '+',
                tens / 100 % 10, tens % 100);
  return text;
}

ModeText modeTextOf(Mode mode) {
  for (const ModeEntry& e : kModeTexts) {
    if (e.mode == mode) return e.text;
  }
  return {"", 0};
}

}  // namespace quorvan
