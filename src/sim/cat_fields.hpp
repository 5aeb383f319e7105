// Fixed-width fields of the CAT protocol: zero-padded numbers for answers, strict digit strings
// and switches read from commands. Readers return nothing for anything that is not exactly right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvan::sim {

// The value in exactly width digits, keeping only the lowest digits if it is longer.
std::string zeroPadded(std::uint64_t value, std::size_t width);

// The number a string of 1 to 18 ASCII digits spells.
std::optional<std::uint64_t> parseDigits(std::string_view text);

// Exactly width digits spelling a number in low..high (0 <= low <= high).
std::optional<int> parseNumber(std::string_view text, std::size_t width, int low, int high);

// "0" or "1".
std::optional<bool> parseSwitch(std::string_view text);

// The text with ASCII lower-case letters made upper case (other bytes unchanged).
std::string upperCased(std::string_view text);

}  // namespace quorvan::sim
