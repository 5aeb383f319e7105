// Code-page-437 characters to UTF-8 and to ASCII stand-ins.
#include "terminal/screen_text.hpp"

#include "terminal/cp437.hpp"

namespace quorvan {

// Turns code-page-437 bytes into terminal text by looking each one up in the cp437 tables and then
// encoding the result. The text conversion copies ASCII runs directly and sends only bytes from
// 128 up through the single-byte encoder, while the ASCII form maps line glyphs to look-alike
// characters. No state is kept between calls.
std::string utf8FromCp437(std::uint8_t byte) {
  const char32_t c = unicodeFromCp437(byte);
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes are the longest form needed, as code page 437 has no character above U+FFFF.
    // U+2500 becomes E2 94 80.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string utf8FromCp437Text(std::string_view text) {
  std::string out;
  // Only a starting size: each byte from 128 up grows to two or three.
  out.reserve(text.size());
  while (!text.empty()) {
    // ASCII goes over as it is, a run at a time.
    std::size_t ascii = 0;
    while (ascii < text.size() && static_cast<std::uint8_t>(text[ascii]) < 0x80) ++ascii;
    // A zero byte stays zero here, though utf8FromCp437 would make it a space.
    out.append(text.substr(0, ascii));
    text.remove_prefix(ascii);
    // The text may end with an ASCII run, and front() needs a character.
    if (text.empty()) break;
    out += utf8FromCp437(static_cast<std::uint8_t>(text.front()));
    text.remove_prefix(1);
  }
  return out;
}

char asciiFromCp437(std::uint8_t byte) {
  const NarrowGlyph narrow = narrowGlyphFromCp437(byte);
  switch (narrow.glyph) {
    case LineGlyph::None:
      return narrow.ascii;
    case LineGlyph::HorizontalLine:
      return '-';
    case LineGlyph::VerticalLine:
      return '|';
    case LineGlyph::Bullet:
      return '.';
    case LineGlyph::Block:
    case LineGlyph::Shade:
      return '#';
    case LineGlyph::RightArrow:
      return '>';
    case LineGlyph::LeftArrow:
      return '<';
    case LineGlyph::UpArrow:
      return '^';
    case LineGlyph::DownArrow:
      return 'v';
    case LineGlyph::Diamond:
      return '*';
    case LineGlyph::Degree:
      return 'o';
    case LineGlyph::LessEqual:
      return '<';
    case LineGlyph::GreaterEqual:
      return '>';
    case LineGlyph::Sterling:
      return 'L';
    default:
      return '+';  // corners, tees, crosses and the remaining signs
  }
}

}  // namespace quorvan
