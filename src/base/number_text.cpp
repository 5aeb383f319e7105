/*
 * Rounds a float to 7 significant digits once, through printf, then places the sign, decimal point
 * and zeros by hand from the digits and their exponent.
 */
#include "base/number_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorvan {

namespace {

// The 7 significant digits of |value| (trailing zeros removed, at least one digit) and the
// decimal exponent of the first digit.
void significantDigits(float value, std::string& digits, int& exponent) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(value)));
  // buf looks like "d.dddddde+XX"
  digits.clear();
  digits += buf[0];
  for (int i = 2; i < 8; ++i) digits += buf[i];
  // Index 9 is the sign after the "e": 14.25 is printed as "1.425000e+01" and gives exponent 1.
  exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string numberText(float value) {
  std::string out = value < 0 ? "-" : " ";
  if (value == 0.0f) return out + "0";
  std::string digits;
  int exponent = 0;
  significantDigits(value, digits, exponent);
  const int count = static_cast<int>(digits.size());

  // 14400000 has digits "144" and exponent 7 and becomes " 1.44E+07"; 0.0000001, with exponent -7,
  // still takes the plain form below.
  if (exponent >= 7 || exponent < -7) {
    out += digits[0];
    if (count > 1) out += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  if (exponent < 0) {
    // .5, .05, .0012345
    return out + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const int whole = exponent + 1;
  // 1500 has digits "15" and four whole places, so two zeros are put back.
  if (count <= whole)
    return out + digits + std::string(static_cast<std::size_t>(whole - count), '0');
  return out + digits.substr(0, static_cast<std::size_t>(whole)) + "." +
         digits.substr(static_cast<std::size_t>(whole));
}

}  // namespace quorvan
