// Code page 437, the character set of the program's screen: each byte's Unicode form for UTF-8
// terminals, the reverse for typed characters, and the nearest line-drawing or ASCII stand-in
// for terminals without Unicode. Pure tables; no terminal is touched here.
#pragma once

#include <cstdint>
#include <optional>

namespace quorvan {

// The Unicode character that shows the byte (byte 0 shows as a space).
char32_t unicodeFromCp437(std::uint8_t byte);

// The byte for a typed character: ASCII (below 128) as itself, else the byte of 128-255 that
// shows it; none when code page 437 has no such character.
std::optional<std::uint8_t> cp437FromUnicode(char32_t character);

// The terminal's alternate-character-set glyphs that stand in for code-page-437 graphics.
enum class LineGlyph {
  None,  // no glyph: use the ASCII stand-in
  HorizontalLine,
  VerticalLine,
  UpperLeftCorner,
  UpperRightCorner,
  LowerLeftCorner,
  LowerRightCorner,
  LeftTee,
  RightTee,
  TopTee,
  BottomTee,
  Cross,
  Bullet,
  Block,
  Shade,
  RightArrow,
  LeftArrow,
  UpArrow,
  DownArrow,
  Diamond,
  Degree,
  PlusMinus,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
};

// How a byte shows on a terminal without Unicode: a glyph, or else an ASCII character
// (printable ASCII as itself, a space for byte 0, '?' for anything else).
struct NarrowGlyph {
  LineGlyph glyph = LineGlyph::None;
  char ascii = '?';
  friend bool operator==(const NarrowGlyph&, const NarrowGlyph&) = default;
};

NarrowGlyph narrowGlyphFromCp437(std::uint8_t byte);

}  // namespace quorvan
