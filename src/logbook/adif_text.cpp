// ASCII forms and XML text of ADIF's string fields.
#include "logbook/adif_text.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace quorvan {

namespace {

struct AsciiForm {
  char32_t character;
  std::string_view ascii;
};

// Every character of code page 437 above ASCII (the bytes 128 to 255, which is what a logbook
// field holds besides ASCII), in the order of their bytes. Box lines, blocks, shades and the
// Greek and mathematical signs have no ASCII form.
// clang-format off
constexpr std::array<AsciiForm, 128> kAsciiForms = {{
    {0x00C7, "C"}, {0x00FC, "u"}, {0x00E9, "e"}, {0x00E2, "a"},      // 80 Ç ü é â
    {0x00E4, "a"}, {0x00E0, "a"}, {0x00E5, "a"}, {0x00E7, "c"},      // 84 ä à å ç
    {0x00EA, "e"}, {0x00EB, "e"}, {0x00E8, "e"}, {0x00EF, "i"},      // 88 ê ë è ï
    {0x00EE, "i"}, {0x00EC, "i"}, {0x00C4, "A"}, {0x00C5, "A"},      // 8C î ì Ä Å
    {0x00C9, "E"}, {0x00E6, "ae"}, {0x00C6, "AE"}, {0x00F4, "o"},    // 90 É æ Æ ô
    {0x00F6, "o"}, {0x00F2, "o"}, {0x00FB, "u"}, {0x00F9, "u"},      // 94 ö ò û ù
    {0x00FF, "y"}, {0x00D6, "O"}, {0x00DC, "U"}, {0x00A2, "c"},      // 98 ÿ Ö Ü ¢
    {0x00A3, "GBP"}, {0x00A5, "JPY"}, {0x20A7, "Pts"}, {0x0192, "f"},  // 9C £ ¥ ₧ ƒ
    {0x00E1, "a"}, {0x00ED, "i"}, {0x00F3, "o"}, {0x00FA, "u"},      // A0 á í ó ú
    {0x00F1, "n"}, {0x00D1, "N"}, {0x00AA, "a"}, {0x00BA, "o"},      // A4 ñ Ñ ª º
    {0x00BF, "?"}, {0x2310, "?"}, {0x00AC, "?"}, {0x00BD, "1/2"},    // A8 ¿ ⌐ ¬ ½
    {0x00BC, "1/4"}, {0x00A1, "!"}, {0x00AB, "<<"}, {0x00BB, ">>"},  // AC ¼ ¡ « »
    {0x2591, "?"}, {0x2592, "?"}, {0x2593, "?"}, {0x2502, "?"},      // B0 ░ ▒ ▓ │
    {0x2524, "?"}, {0x2561, "?"}, {0x2562, "?"}, {0x2556, "?"},      // B4 ┤ ╡ ╢ ╖
    {0x2555, "?"}, {0x2563, "?"}, {0x2551, "?"}, {0x2557, "?"},      // B8 ╕ ╣ ║ ╗
    {0x255D, "?"}, {0x255C, "?"}, {0x255B, "?"}, {0x2510, "?"},      // BC ╝ ╜ ╛ ┐
    {0x2514, "?"}, {0x2534, "?"}, {0x252C, "?"}, {0x251C, "?"},      // C0 └ ┴ ┬ ├
    {0x2500, "?"}, {0x253C, "?"}, {0x255E, "?"}, {0x255F, "?"},      // C4 ─ ┼ ╞ ╟
    {0x255A, "?"}, {0x2554, "?"}, {0x2569, "?"}, {0x2566, "?"},      // C8 ╚ ╔ ╩ ╦
    {0x2560, "?"}, {0x2550, "?"}, {0x256C, "?"}, {0x2567, "?"},      // CC ╠ ═ ╬ ╧
    {0x2568, "?"}, {0x2564, "?"}, {0x2565, "?"}, {0x2559, "?"},      // D0 ╨ ╤ ╥ ╙
    {0x2558, "?"}, {0x2552, "?"}, {0x2553, "?"}, {0x256B, "?"},      // D4 ╘ ╒ ╓ ╫
    {0x256A, "?"}, {0x2518, "?"}, {0x250C, "?"}, {0x2588, "?"},      // D8 ╪ ┘ ┌ █
    {0x2584, "?"}, {0x258C, "?"}, {0x2590, "?"}, {0x2580, "?"},      // DC ▄ ▌ ▐ ▀
    {0x03B1, "?"}, {0x00DF, "ss"}, {0x0393, "?"}, {0x03C0, "?"},     // E0 α ß Γ π
    {0x03A3, "?"}, {0x03C3, "?"}, {0x00B5, "u"}, {0x03C4, "?"},      // E4 Σ σ µ τ
    {0x03A6, "?"}, {0x0398, "?"}, {0x03A9, "?"}, {0x03B4, "?"},      // E8 Φ Θ Ω δ
    {0x221E, "?"}, {0x03C6, "?"}, {0x03B5, "?"}, {0x2229, "?"},      // EC ∞ φ ε ∩
    {0x2261, "?"}, {0x00B1, "+/-"}, {0x2265, ">="}, {0x2264, "<="},  // F0 ≡ ± ≥ ≤
    {0x2320, "?"}, {0x2321, "?"}, {0x00F7, "/"}, {0x2248, "~"},      // F4 ⌠ ⌡ ÷ ≈
    {0x00B0, "?"}, {0x2219, "."}, {0x00B7, "."}, {0x221A, "?"},      // F8 ° ∙ · √
    {0x207F, "n"}, {0x00B2, "2"}, {0x25A0, "?"}, {0x00A0, " "},      // FC ⁿ ² ■ nbsp
}};
// clang-format on

constexpr char32_t kReplacement = 0xFFFD;

// The character a UTF-8 sequence at the start of the text encodes and the bytes it takes; none
// for a byte that starts no valid sequence (overlong forms, surrogates and values past U+10FFFF
// included).
struct Decoded {
  char32_t character;
  std::size_t bytes;
};

std::optional<Decoded> decodeUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return Decoded{first, 1};
  std::size_t bytes = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    bytes = 2;
    c = first & 0x1F;
    least = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    bytes = 3;
    c = first & 0x0F;
    least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    bytes = 4;
    c = first & 0x07;
    least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < bytes) return std::nullopt;
  for (std::size_t i = 1; i < bytes; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Decoded{c, bytes};
}

std::string_view asciiFormOf(char32_t c) {
  const auto it = std::find_if(kAsciiForms.begin(), kAsciiForms.end(),
                               [c](const AsciiForm& form) { return form.character == c; });
  return it == kAsciiForms.end() ? "?" : it->ascii;
}

// XML 1.0 allows no other characters below U+0020 than tab, LF and CR, nor U+FFFE and U+FFFF.
bool isXmlCharacter(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  return c != 0xFFFE && c != 0xFFFF;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string adifAscii(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    // Printable ASCII stays as it is, a run at a time.
    std::size_t ascii = 0;
    while (ascii < utf8.size() && utf8[ascii] >= 0x20 && utf8[ascii] < 0x7F) ++ascii;
    out.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    if (utf8.empty()) break;
    const std::optional<Decoded> decoded = decodeUtf8(utf8);
    out += decoded ? asciiFormOf(decoded->character) : "?";
    utf8.remove_prefix(decoded ? decoded->bytes : 1);
  }
  return out;
}

std::string xmlText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::optional<Decoded> decoded = decodeUtf8(utf8);
    const char32_t c =
        decoded && isXmlCharacter(decoded->character) ? decoded->character : kReplacement;
    utf8.remove_prefix(decoded ? decoded->bytes : 1);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        appendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace quorvan
