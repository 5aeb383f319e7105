#include "base/key_code.hpp"

#include <cctype>

namespace quorvan {

std::uint8_t altScanCode(char letter) {
  // Scan codes of the letter keys in alphabetical order (PC keyboard, set 1).
  static constexpr std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                   36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                   31, 20, 22, 47, 17, 45, 21, 44};
  const unsigned char c =
      static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(letter)));
  if (c < 'a' || c > 'z') return 0;
  return kLetterScan[c - 'a'];
}

}  // namespace quorvan
