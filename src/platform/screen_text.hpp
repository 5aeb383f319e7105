// Code-page-437 characters as terminal text outside curses: UTF-8, or plain ASCII stand-ins
// for terminals without Unicode. Used where the console writes to the terminal itself (the
// picture it leaves for a shell) and for glyphs a terminal's line-drawing set lacks.
#pragma once

#include <cstdint>
#include <string>

namespace quorvan {

// One code-page-437 byte as UTF-8 text.
std::string utf8FromCp437(std::uint8_t byte);

// One code-page-437 byte as a plain ASCII character.
char asciiFromCp437(std::uint8_t byte);

}  // namespace quorvan
