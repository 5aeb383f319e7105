/*
 * Cuts fields out of text, reads decimal digits and wraps words. charAt and fieldFromEnd go
 * through fieldAt, which holds the bounds check and the shift from 1-based to 0-based positions.
 * No state is kept, and the returned strings are copies that outlive the text passed in.
 */
#include "base/basic_text.hpp"

namespace quorvan {

std::string fieldAt(std::string_view text, std::size_t pos, std::size_t length) {
  if (pos == 0 || pos > text.size()) return {};
  return std::string(text.substr(pos - 1, length));
}

std::string charAt(std::string_view text, std::size_t pos) {
  return fieldAt(text, pos, 1);
}

std::string fieldFromEnd(std::string_view text, std::size_t k, std::size_t length) {
  if (k == 0 || k > text.size()) return {};
  return fieldAt(text, text.size() - k + 1, length);
}

std::string lastChars(std::string_view text, std::size_t n) {
  if (n >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - n));
}

long leadingNumber(std::string_view text) {
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Later digits are dropped once nine significant ones are held, so the value fits a 32-bit
    // long: 1234567890 gives 123456789.
    if (value < 100000000L) value = value * 10 + (c - '0');
  }
  return value;
}

long long digitsValue(std::string_view digits) {
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end;
    while (!word.empty()) {
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        lines.push_back(std::move(line));
        // A moved-from string has unspecified content, so it is emptied before reuse.
        line.clear();
      }
      // Only a word starting an empty line can be cut here: at width 5, "ab cdefghi" gives "ab",
      // "cdefg", "hi".
      const std::size_t room = line.empty() ? width : width - line.size() - 1;
      const std::string_view piece = word.substr(0, room);
      if (!line.empty()) line += ' ';
      line += piece;
      word.remove_prefix(piece.size());
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace quorvan
