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
    if (value < 100000000L) value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace quorvan
