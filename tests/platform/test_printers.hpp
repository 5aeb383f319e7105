// Readable gtest output for the program's keys.
#pragma once

#include <ostream>

#include "base/key_code.hpp"

namespace quorvan {

// Writes the numbers behind a key, testing for extended first, so that failure messages stay
// legible for unprintable characters.
inline void PrintTo(const KeyCode& key, std::ostream* out) {
  if (key.isExtended()) {
    *out << "extended(" << static_cast<int>(key.scanCode()) << ")";
    return;
  }
  if (key.outsideCodePage) {
    *out << "outside the code page";
    return;
  }
  *out << "plain(";
  // Bytes follow without a separator: 49 and 50 print as 4950.
  for (unsigned char c : key.text) *out << static_cast<int>(c);
  if (key.metaAltScan != 0) *out << ", also Alt " << static_cast<int>(key.metaAltScan);
  *out << ")";
}

}  // namespace quorvan
