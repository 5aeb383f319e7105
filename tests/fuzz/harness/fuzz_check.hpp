// What a fuzz target holds to be always true. A broken promise prints what was expected and what
// was found, then aborts: libFuzzer keeps the input as a crash, and the replay test fails.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quorvan::fuzz {

// Text with every byte outside printable ASCII written as \xNN, for messages.
inline std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

[[noreturn]] inline void broken(std::string_view promise, std::string_view found) {
  std::fprintf(stderr, "\nbroken: %.*s\n  found: %.*s\n", static_cast<int>(promise.size()),
               promise.data(), static_cast<int>(found.size()), found.data());
  std::abort();
}

inline void check(bool holds, std::string_view promise) {
  if (!holds) broken(promise, {});
}

// found() says what was found instead; it is only called when the promise is broken.
template <class Found>
void check(bool holds, std::string_view promise, Found found) {
  if (!holds) broken(promise, found());
}

}  // namespace quorvan::fuzz
