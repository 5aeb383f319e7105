// Control characters shown in messages.
#include "base/control_characters.hpp"

#include <cstdio>

namespace quorvan {

std::string withControlCharactersShown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!isControlCharacter(c)) {
      out += c;
      continue;
    }
    char code[8];
    // Four characters and the terminator fit the buffer: byte 0x1B becomes \x1B. Backslashes
    // already in the text are not escaped.
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
    out += code;
  }
  return out;
}

}  // namespace quorvan
