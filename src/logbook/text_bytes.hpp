// Which kinds of bytes a text holds, asked eight bytes at a time: the questions the export asks
// of every field of every line (is it printable ASCII, is it XML as it stands, does it hold a
// control character). Each word of eight bytes is tested at once by the carries of one
// subtraction or addition. Pure text work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvan {

namespace text_bytes {

constexpr std::uint64_t kEach = 0x0101010101010101;  // one in each byte
constexpr std::uint64_t kHigh = 0x8080808080808080;  // the high bit of each byte

// Whether some byte of the word is below n (n at most 128). Subtracting n from each byte sets
// its high bit where the byte was below n; bytes from 128 up are masked off by ~word. A borrow
// runs on into the next byte only from a byte that was below n itself.
constexpr bool anyBelow(std::uint64_t word, std::uint64_t n) {
  return ((word - kEach * n) & ~word & kHigh) != 0;
}

// Whether some byte of the word is above n (n at most 127): adding 127 - n to each byte sets
// its high bit where the byte was above n.
constexpr bool anyAbove(std::uint64_t word, std::uint64_t n) {
  return (((word + kEach * (127 - n)) | word) & kHigh) != 0;
}

constexpr bool anyEqual(std::uint64_t word, unsigned char c) {
  return anyBelow(word ^ (kEach * c), 1);
}

inline std::uint64_t loaded(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

inline std::uint32_t loadedHalf(const char* at) {
  std::uint32_t half;
  std::memcpy(&half, at, sizeof half);
  return half;
}

// Whether every word of the text passes the test. The questions are about every byte, so the
// last word may overlap the one before it, and a text of four to seven bytes is tested as two
// halves that overlap; only a text of less than four bytes is taken a byte at a time, filled out
// with blanks.
template <class Test>
bool everyWord(std::string_view text, Test test) {
  const char* at = text.data();
  const std::size_t n = text.size();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      if (!test(loaded(at + i))) return false;
    }
    return n % 8 == 0 || test(loaded(at + n - 8));
  }
  if (n >= 4) {
    return test(loadedHalf(at) | std::uint64_t{loadedHalf(at + n - 4)} << 32);
  }
  std::uint64_t word = kEach * ' ';
  for (std::size_t i = 0; i < n; ++i) {
    word = (word & ~(std::uint64_t{0xFF} << (8 * i))) |
           std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  }
  return test(word);
}

constexpr bool isPrintableWord(std::uint64_t word) {
  return !anyBelow(word, 0x20) && !anyAbove(word, 0x7E);
}

}  // namespace text_bytes

// Every byte from 32 (blank) to 126 (~).
inline bool isPrintableAscii(std::string_view text) {
  return text_bytes::everyWord(
      text, [](std::uint64_t word) { return text_bytes::isPrintableWord(word); });
}

// Printable ASCII without XML's &, < and >: XML character data as it stands.
inline bool isPlainXml(std::string_view text) {
  using namespace text_bytes;
  return everyWord(text, [](std::uint64_t word) {
    return isPrintableWord(word) && !anyEqual(word, '&') && !anyEqual(word, '<') &&
           !anyEqual(word, '>');
  });
}

// Some byte below 32 or the DEL (127): holdsControlCharacter's question (base), eight bytes at a
// time.
inline bool holdsControlByte(std::string_view text) {
  using namespace text_bytes;
  return !everyWord(
      text, [](std::uint64_t word) { return !anyBelow(word, 0x20) && !anyEqual(word, 0x7F); });
}

}  // namespace quorvan
