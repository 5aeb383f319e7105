// Text helpers for reading fields at fixed character positions of the radio's answers. Positions
// count from 1. A position past the end gives an empty or shorter field, never an error, so a
// short or garbled answer can be read without going out of bounds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvan {

// The length characters from position pos (1-based); shorter or empty near the end.
std::string fieldAt(std::string_view text, std::size_t pos, std::size_t length);
// The character at position pos (1-based) as a one-character text, or empty.
std::string charAt(std::string_view text, std::size_t pos);
// The length characters that start k characters from the end (k = 1 is the last character).
std::string fieldFromEnd(std::string_view text, std::size_t k, std::size_t length);
// The last n characters (the whole text when it is shorter).
std::string lastChars(std::string_view text, std::size_t n);
// The number formed by the leading decimal digits (none gives 0).
long leadingNumber(std::string_view text);
// The same without leadingNumber's cap, for a field of up to 18 digits such as a frequency in
// hertz.
long long digitsValue(std::string_view digits);

// The text broken into lines of at most width characters, at spaces; a word longer than a
// line is cut at the width. Runs of spaces between words count as one.
std::vector<std::string> wrapWords(std::string_view text, std::size_t width);

}  // namespace quorvan
