// The program's screen as plain terminal text: each row's code-page-437 characters in the
// terminal's character set (UTF-8, or ASCII stand-ins), without trailing blanks, and without
// the empty rows at the bottom. Shown when the program hands the terminal to a shell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/screen.hpp"

namespace quorvan {

// One code-page-437 byte as UTF-8 text.
std::string utf8FromCp437(std::uint8_t byte);

// A text of the program's files (the PC character set) in UTF-8, for other programs: ASCII
// stays as it is, line ends and all; the bytes 128-255 become the characters they show.
std::string utf8FromCp437Text(std::string_view text);

// One code-page-437 byte as a plain ASCII character.
char asciiFromCp437(std::uint8_t byte);

// The rows of the screen, each ending in a newline.
std::string screenAsText(const Screen& screen, bool unicode);

}  // namespace quorvan
