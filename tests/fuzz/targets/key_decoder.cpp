// The decoder of the terminal's key bytes (keys typed, text pasted, any terminal's sequences),
// fed any bytes at any pace, as UTF-8 or Latin-1. A second decoder gets the same bytes one at a
// time at the same moments. Whatever comes in:
//   - every key is one character, or code 0 and a scan code the program or a terminal names, or a
//     character outside the code page (with no text);
//   - the keys do not depend on how bytes that came together were cut into reads;
//   - once the settling delay has passed, no byte is left waiting.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "harness/fuzz_check.hpp"
#include "terminal/key_decoder.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;

namespace {

constexpr std::uint8_t kKnownScanCodes[] = {
    scan::kF1,     scan::kF2,     scan::kF3,    scan::kF4,  scan::kF5,   scan::kF6,
    scan::kF7,     scan::kF8,     scan::kF9,    scan::kF10, scan::kHome, scan::kUp,
    scan::kPageUp, scan::kLeft,   scan::kRight, scan::kEnd, scan::kDown, scan::kPageDown,
    scan::kInsert, scan::kDelete, 15,  // Shift-Tab
};

bool isValidKey(const KeyCode& key) {
  if (key.outsideCodePage) return key.text.empty();
  if (key.text.size() == 1) return true;
  if (key.text.size() != 2 || key.text[0] != '\0') return false;
  const std::uint8_t code = key.scanCode();
  if (std::find(std::begin(kKnownScanCodes), std::end(kKnownScanCodes), code) !=
      std::end(kKnownScanCodes)) {
    return true;
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    if (altScanCode(c) == code) return true;
  }
  return false;
}

std::vector<KeyCode> takeAll(KeyDecoder& decoder) {
  std::vector<KeyCode> keys;
  while (auto key = decoder.takeKey()) keys.push_back(*key);
  return keys;
}

}  // namespace

// The first byte chooses the encoding (bit 0); then per read a control byte: bits 6-7 the time
// since the read before (none, 10 ms, 30 ms, 1 s), bits 0-5 the length less one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto encoding = (data[0] & 1) ? KeyDecoder::Encoding::Latin1 : KeyDecoder::Encoding::Utf8;
  KeyDecoder whole(encoding);
  KeyDecoder bytewise(encoding);
  constexpr std::chrono::milliseconds kGaps[] = {
      std::chrono::milliseconds(0), std::chrono::milliseconds(10), std::chrono::milliseconds(30),
      std::chrono::milliseconds(1000)};
  KeyDecoder::TimePoint now{};
  std::vector<KeyCode> keysWhole, keysBytewise;
  std::size_t at = 1;
  while (at < size) {
    const std::uint8_t control = data[at++];
    const std::size_t n = std::min<std::size_t>((control & 0x3F) + 1u, size - at);
    now += kGaps[control >> 6];
    const std::string_view bytes(reinterpret_cast<const char*>(data + at), n);
    at += n;
    whole.feed(bytes, now);
    for (const char c : bytes) bytewise.feed(std::string_view(&c, 1), now);
    for (auto& k : takeAll(whole)) keysWhole.push_back(std::move(k));
    for (auto& k : takeAll(bytewise)) keysBytewise.push_back(std::move(k));
  }
  now += std::chrono::seconds(1);
  whole.releaseDue(now);
  bytewise.releaseDue(now);
  for (auto& k : takeAll(whole)) keysWhole.push_back(std::move(k));
  for (auto& k : takeAll(bytewise)) keysBytewise.push_back(std::move(k));
  check(!whole.releaseDeadline(), "once the delay has passed, no byte is left waiting");

  for (const KeyCode& key : keysWhole) {
    check(isValidKey(key),
          "every key is one character, code 0 and a known scan code, or one outside the code page",
          [&] { return std::string(printable(key.text)); });
  }
  check(keysWhole == keysBytewise, "the keys do not depend on how the bytes were cut");
  return 0;
}
