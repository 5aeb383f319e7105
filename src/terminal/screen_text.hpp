// Code-page-437 characters as terminal text outside curses: UTF-8, or plain ASCII stand-ins
// for terminals without Unicode. Used where the console writes to the terminal itself (the
// picture it leaves for a shell) and for glyphs a terminal's line-drawing set lacks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvan {

// One code-page-437 byte as UTF-8 text.
std::string utf8FromCp437(std::uint8_t byte);

// A text of the program's files (the PC character set) in UTF-8, for other programs: ASCII
// stays as it is, line ends and all; the bytes 128-255 become the characters they show.
std::string utf8FromCp437Text(std::string_view text);

// One code-page-437 byte as a plain ASCII character.
char asciiFromCp437(std::uint8_t byte);

}  // namespace quorvan
