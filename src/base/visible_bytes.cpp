/*
 * Turns raw bytes into printable text on a single line, one byte at a time.
 */
#include "base/visible_bytes.hpp"

namespace quorvan {

std::string visibleBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    // A plain char may be signed: 0xE9 would then be negative and the shift below would index
    // outside kHex.
    const auto code = static_cast<unsigned char>(c);
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (code >= 0x20 && code < 0x7F) {
      text += c;
    } else {
      text += "\\x";
      text += kHex[code >> 4];
      text += kHex[code & 0x0F];
    }
  }
  return text;
}

}  // namespace quorvan
