// Naming outside text in messages: UTF-8 read character by character.
#include "base/named_text.hpp"

#include <cstdint>
#include <cstdio>

namespace quorvan {

namespace {

// The length of the valid UTF-8 character at the start of the text and its code point, or a
// length of 0 when the first byte starts none (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, a character cut short).
struct Utf8Character {
  std::size_t length = 0;
  char32_t code = 0;
};

Utf8Character firstCharacter(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  char32_t code = 0;
  // The range the second byte must lie in, which keeps out overlong forms and surrogates.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {};
    code = (code << 6) | (next & 0x3F);
  }
  return {length, code};
}

bool showsAsItIs(char32_t code) {
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;
  if (code >= 0x200B && code <= 0x200F) return false;
  if (code >= 0x2028 && code <= 0x202E) return false;
  if (code >= 0x2060 && code <= 0x206F) return false;
  return code != 0xFEFF;
}

void appendByteCodes(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
    out += code;
  }
}

// The shown form of the text's first `most` characters; `cut` tells whether more follow.
std::string shownStart(std::string_view text, std::size_t most, bool& cut) {
  std::string out;
  std::size_t characters = 0;
  while (!text.empty() && characters < most) {
    const Utf8Character c = firstCharacter(text);
    if (c.length == 0) {
      appendByteCodes(out, text.substr(0, 1));
      text.remove_prefix(1);
    } else {
      const std::string_view bytes = text.substr(0, c.length);
      if (showsAsItIs(c.code)) {
        out += bytes;
      } else {
        appendByteCodes(out, bytes);
      }
      text.remove_prefix(c.length);
    }
    ++characters;
  }
  cut = !text.empty();
  return out;
}

}  // namespace

std::string shownText(std::string_view text, std::size_t most) {
  bool cut = false;
  std::string out = shownStart(text, most, cut);
  if (cut) out += "...";
  return out;
}

std::string quotedText(std::string_view text, char quote) {
  bool cut = false;
  std::string out = quote + shownStart(text, kMostCharactersNamed, cut) + quote;
  if (cut) out += "...";
  return out;
}

std::string shownFileName(std::string_view name) {
  return shownText(name, kMostFileNameCharacters);
}

}  // namespace quorvan
