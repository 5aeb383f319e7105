// Code page 437: the glyphs the screen uses, the reverse map for typed characters, the
// stand-ins for terminals without Unicode, and the ASCII forms the ADI export gives its
// characters.
#include "terminal/cp437.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "logbook/adif_text.hpp"
#include "terminal/screen_text.hpp"

namespace quorvan {
namespace {

struct Glyph {
  std::uint8_t byte;
  char32_t unicode;
  NarrowGlyph narrow;
};

const std::vector<Glyph> kScreenGlyphs = {
    {0, U' ', {LineGlyph::None, ' '}},
    {249, U'\u2219', {LineGlyph::Bullet, '?'}},            // ∙
    {196, U'\u2500', {LineGlyph::HorizontalLine, '?'}},    // ─
    {194, U'\u252C', {LineGlyph::TopTee, '?'}},            // ┬
    {191, U'\u2510', {LineGlyph::UpperRightCorner, '?'}},  // ┐
    {192, U'\u2514', {LineGlyph::LowerLeftCorner, '?'}},   // └
    {193, U'\u2534', {LineGlyph::BottomTee, '?'}},         // ┴
    {254, U'\u25A0', {LineGlyph::Block, '?'}},             // ■
    {16, U'\u25BA', {LineGlyph::RightArrow, '?'}},         // ►
    {17, U'\u25C4', {LineGlyph::LeftArrow, '?'}},          // ◄
    {24, U'\u2191', {LineGlyph::UpArrow, '?'}},            // ↑
    {25, U'\u2193', {LineGlyph::DownArrow, '?'}},          // ↓
    {26, U'\u2192', {LineGlyph::RightArrow, '?'}},         // →
    {27, U'\u2190', {LineGlyph::LeftArrow, '?'}},          // ←
    {'A', U'A', {LineGlyph::None, 'A'}},
    {'~', U'~', {LineGlyph::None, '~'}},
    {130, U'\u00E9', {LineGlyph::None, '?'}},  // é has no narrow form
    {1, U'\u263A', {LineGlyph::None, '?'}},    // ☺
};

TEST(PlatformCp437, ScreenGlyphsShowAsTheirUnicodeAndNarrowForms) {
  for (const Glyph& g : kScreenGlyphs) {
    EXPECT_EQ(unicodeFromCp437(g.byte), g.unicode) << int(g.byte);
    EXPECT_EQ(narrowGlyphFromCp437(g.byte), g.narrow) << int(g.byte);
  }
}

TEST(PlatformCp437, EveryByteHasItsOwnCharacter) {
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_TRUE(seen.insert(unicodeFromCp437(static_cast<std::uint8_t>(byte))).second)
        << "byte " << byte << " repeats a character";
  }
}

TEST(PlatformCp437, TypedCharactersMapBackToTheUpperHalf) {
  for (int byte = 128; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(cp437FromUnicode(unicodeFromCp437(b)), b) << byte;
  }
  EXPECT_EQ(cp437FromUnicode(U'q'), 'q');
  EXPECT_EQ(cp437FromUnicode(U'\u20AC'), std::nullopt);  // €
  // The glyphs of control bytes are not typed as control bytes.
  EXPECT_EQ(cp437FromUnicode(U'\u25BA'), std::nullopt);
}

// The ADI export's ASCII forms cover the whole character set a logbook field can hold: each
// byte's character comes out as printable ASCII, never as nothing, and ASCII as itself.
TEST(Cp437AsciiForms, EveryCharacterOfTheCodePageHasAPrintableAsciiForm) {
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F) continue;  // DEL is a control character: such a line is damaged
    const std::string form = adifAscii(utf8FromCp437(static_cast<std::uint8_t>(byte)));
    SCOPED_TRACE(byte);
    ASSERT_FALSE(form.empty());
    for (const char c : form) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << form;
    if (byte < 0x7F) {
      EXPECT_EQ(form, std::string(1, static_cast<char>(byte)));
    }
  }
  // The letters with marks of the upper half keep their letter.
  EXPECT_EQ(adifAscii(utf8FromCp437Text("\x80\x81\x82\x8E\x99\x9A\xA4\xA5\xE1\x91\x92")),
            "CueAOUnNssaeAE");
}

}  // namespace
}  // namespace quorvan
