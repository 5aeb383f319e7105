// ASCII's control characters (0x00-0x1F and DEL), which no field, name or setting of the
// program holds; bytes from 0x80 up are text (Latin-1 or UTF-8).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace quorvan {

constexpr bool isControlCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

constexpr bool holdsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), isControlCharacter);
}

// The text with each control character shown as \xNN, for a message that quotes a file: a
// control character written to a terminal would move its cursor or start an escape sequence,
// so that the file's name and line could vanish from view.
std::string withControlCharactersShown(std::string_view text);

}  // namespace quorvan
