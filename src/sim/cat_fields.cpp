// Reading and writing the fixed-width CAT fields.
#include "sim/cat_fields.hpp"

namespace quorvan::sim {

std::string zeroPadded(std::uint64_t value, std::size_t width) {
  std::string text(width, '0');
  // Digits are filled in from the right and the loop stops once the value is used up, leaving the
  // zeros in front: 14074000 in 11 digits gives 00014074000, and 123 in 2 digits gives 23.
  for (std::size_t i = width; i > 0 && value != 0; --i) {
    text[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return text;
}

std::optional<std::uint64_t> parseDigits(std::string_view text) {
  // Eighteen digits reach at most 10^18 - 1, which fits in 64 bits, so the loop below cannot
  // overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

std::optional<int> parseNumber(std::string_view text, std::size_t width, int low, int high) {
  if (text.size() != width) return std::nullopt;
  const auto value = parseDigits(text);
  // The bounds are compared as unsigned numbers, so a negative low would wrap and refuse nearly
  // everything.
  if (!value || *value < static_cast<std::uint64_t>(low) ||
      *value > static_cast<std::uint64_t>(high)) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

std::optional<bool> parseSwitch(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

std::string upperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace quorvan::sim
