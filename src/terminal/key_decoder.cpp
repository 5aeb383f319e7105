// Key decoding: one step at a time from the front of the waiting bytes.
#include "terminal/key_decoder.hpp"

#include <cstdint>

#include "terminal/cp437.hpp"

namespace quorvan {

namespace {

constexpr char kEsc = '\x1b';
// Longer sequences than this are not keys; they are dropped.
constexpr std::size_t kLongestSequence = 32;

enum class Verdict {
  Key,       // a key of `length` bytes
  Drop,      // `length` bytes that are no key (unknown sequence, stray byte)
  NeedMore,  // the bytes so far may be the start of a key
};

struct Step {
  Verdict verdict;
  std::size_t length = 0;
  KeyCode key{};
  bool skipRest = false;  // an overlong sequence: its remaining bytes are dropped as they come
};

Step key(std::size_t length, KeyCode k) {
  return {Verdict::Key, length, std::move(k)};
}
Step drop(std::size_t length) {
  return {Verdict::Drop, length, {}};
}
Step needMore() {
  return {Verdict::NeedMore, 0, {}};
}
Step dropOverlong(std::size_t length) {
  return {Verdict::Drop, length, {}, true};
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b >= 0x7F;
}

// The first number of a parameter list such as "15;2" (0 when there is none).
int leadingNumber(std::string_view params) {
  int value = 0;
  for (char c : params) {
    if (!isDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > 1000) break;
  }
  return value;
}

std::optional<KeyCode> tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return KeyCode::extended(scan::kHome);
    case 2:
      return KeyCode::extended(scan::kInsert);
    case 3:
      return KeyCode::extended(scan::kDelete);
    case 4:
    case 8:
      return KeyCode::extended(scan::kEnd);
    case 5:
      return KeyCode::extended(scan::kPageUp);
    case 6:
      return KeyCode::extended(scan::kPageDown);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return KeyCode::extended(static_cast<std::uint8_t>(scan::kF1 + number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return KeyCode::extended(static_cast<std::uint8_t>(scan::kF6 + number - 17));
    default:
      return std::nullopt;
  }
}

// The keys whose sequences end in a letter, after either ESC [ or ESC O.
std::optional<KeyCode> letterKey(char final) {
  switch (final) {
    case 'A':
      return KeyCode::extended(scan::kUp);
    case 'B':
      return KeyCode::extended(scan::kDown);
    case 'C':
      return KeyCode::extended(scan::kRight);
    case 'D':
      return KeyCode::extended(scan::kLeft);
    case 'H':
      return KeyCode::extended(scan::kHome);
    case 'F':
      return KeyCode::extended(scan::kEnd);
    case 'P':
      return KeyCode::extended(scan::kF1);
    case 'Q':
      return KeyCode::extended(scan::kF2);
    case 'R':
      return KeyCode::extended(scan::kF3);
    case 'S':
      return KeyCode::extended(scan::kF4);
    case 'Z':
      return KeyCode::extended(15);  // Shift-Tab
    default:
      return std::nullopt;
  }
}

// The numeric keypad in application mode: ESC O p .. ESC O y are the digits, and so on.
std::optional<KeyCode> keypadKey(char final) {
  if (final >= 'p' && final <= 'y') return KeyCode::plain(static_cast<char>('0' + final - 'p'));
  switch (final) {
    case 'M':
      return KeyCode::plain(kEnter);
    case 'j':
      return KeyCode::plain('*');
    case 'k':
      return KeyCode::plain('+');
    case 'l':
      return KeyCode::plain(',');
    case 'm':
      return KeyCode::plain('-');
    case 'n':
      return KeyCode::plain('.');
    case 'o':
      return KeyCode::plain('/');
    case 'X':
      return KeyCode::plain('=');
    default:
      return std::nullopt;
  }
}

Step keyOrDrop(std::size_t length, std::optional<KeyCode> k) {
  return k ? key(length, std::move(*k)) : drop(length);
}

// ESC [ ...: the Linux console's ESC [ [ A-E, else parameters and one final byte.
Step decodeCsi(std::string_view bytes) {
  if (bytes.size() < 3) return needMore();
  if (bytes[2] == '[') {
    if (bytes.size() < 4) return needMore();
    const char f = bytes[3];
    if (f >= 'A' && f <= 'E') {
      return key(4, KeyCode::extended(static_cast<std::uint8_t>(scan::kF1 + (f - 'A'))));
    }
    return isControl(f) ? drop(3) : drop(4);
  }
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (isControl(c)) return drop(i);  // cut short by another key: drop what came so far
    if (i >= kLongestSequence) return dropOverlong(i);
    const bool final = (c >= 0x40 && c <= 0x7E) || c == '$';  // rxvt ends Shift keys with $
    if (!final) continue;
    const std::string_view params = bytes.substr(2, i - 2);
    const bool privateParams = !params.empty() && !isDigit(params[0]) && params[0] != ';';
    if (privateParams) return drop(i + 1);
    if (c == '~' || c == '$' || c == '^' || c == '@') {
      return keyOrDrop(i + 1, tildeKey(leadingNumber(params)));
    }
    return keyOrDrop(i + 1, letterKey(c));
  }
  return needMore();
}

// ESC O ...: an optional modifier number, then one final byte.
Step decodeSs3(std::string_view bytes) {
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (isDigit(c) || c == ';') {
      if (i >= kLongestSequence) return dropOverlong(i);
      continue;
    }
    if (isControl(c)) return drop(i);
    if (auto k = letterKey(c)) return key(i + 1, std::move(*k));
    return keyOrDrop(i + 1, keypadKey(c));
  }
  return needMore();
}

Step decodeEscape(std::string_view bytes) {
  if (bytes.size() < 2) return needMore();
  const char next = bytes[1];
  if (next == '[') return decodeCsi(bytes);
  if (next == 'O') return decodeSs3(bytes);
  if (isLetter(next)) return key(2, KeyCode::extended(altScanCode(next)));
  // ESC then another control key (or a non-ASCII byte): Esc, and the next byte on its own.
  if (isControl(next)) return key(1, KeyCode::plain(kEscape));
  return drop(2);  // Alt with a digit or punctuation: not a key of the program
}

std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The Alt key whose eighth-bit form a character is (U+00C1 to U+00FA over a letter), or 0.
std::uint8_t metaAltScanOf(char32_t character) {
  if (character < 0xC1 || character > 0xFA) return 0;
  return altScanCode(static_cast<char>(character & 0x7F));
}

// The C1 controls (U+0080 to U+009F) are no characters anyone types.
bool isC1Control(char32_t character) {
  return character >= 0x80 && character <= 0x9F;
}

Step characterStep(std::size_t length, char32_t character, bool metaKey) {
  const std::uint8_t altScan = metaKey ? metaAltScanOf(character) : 0;
  const auto byte = cp437FromUnicode(character);
  if (!byte || *byte < 0x80) {
    // A character that code page 437 cannot hold is no typed text; it can still be Alt.
    if (altScan != 0) return key(length, KeyCode::extended(altScan));
    if (isC1Control(character)) return drop(length);
    return key(length, KeyCode::characterOutsideCodePage());
  }
  const char ch = static_cast<char>(*byte);
  return key(length, altScan != 0 ? KeyCode::metaCharacter(ch, altScan) : KeyCode::plain(ch));
}

// A byte that cannot start UTF-8 here: the Alt key it is the eighth-bit form of, or dropped.
Step strayHighByte(unsigned char lead, bool metaKey) {
  const std::uint8_t altScan = metaKey ? metaAltScanOf(lead) : 0;
  return altScan != 0 ? key(1, KeyCode::extended(altScan)) : drop(1);
}

Step decodeUtf8(std::string_view bytes, bool metaKey) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = utf8Length(lead);
  if (length == 0) return strayHighByte(lead, metaKey);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return needMore();
    if (!isContinuation(bytes[i])) return i == 1 ? strayHighByte(lead, metaKey) : drop(i);
  }
  char32_t character = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    character = (character << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = character >= kSmallest[length] && character <= 0x10FFFF &&
                     !(character >= 0xD800 && character <= 0xDFFF);
  if (!valid) return drop(length);
  return characterStep(length, character, metaKey);
}

Step decodeFront(std::string_view bytes, KeyDecoder::Encoding encoding, bool metaKey) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (b == kEsc) return decodeEscape(bytes);
  if (b == 0x7F || b == 0x08) return key(1, KeyCode::plain(kBackspace));
  if (b < 0x80) return key(1, KeyCode::plain(static_cast<char>(b)));
  if (encoding == KeyDecoder::Encoding::Utf8) return decodeUtf8(bytes, metaKey);
  return characterStep(1, b, metaKey);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, TimePoint now) {
  if (bytes.empty()) return;
  releaseDue(now);
  if (now - lastByte_ >= kSettleDelay) skippingSequence_ = false;
  waiting_.append(bytes);
  lastByte_ = now;
  decodeWaiting(now);
}

void KeyDecoder::decodeWaiting(TimePoint now) {
  std::size_t start = 0;
  while (start < waiting_.size()) {
    const char b = waiting_[start];
    if (skippingSequence_) {
      const auto u = static_cast<unsigned char>(b);
      if (u >= 0x20 && u <= 0x3F) {  // more parameters
        ++start;
        continue;
      }
      skippingSequence_ = false;
      if (u >= 0x40 && u <= 0x7E) {  // its final byte
        ++start;
        continue;
      }
    }
    // Enter: CR or LF, and the LF of a CR LF pair counts once.
    if (b == '\r' || b == '\n') {
      const bool pairedLineFeed =
          b == '\n' && carriageReturnAt_ && now - *carriageReturnAt_ < kSettleDelay;
      if (!pairedLineFeed) keys_.push_back(KeyCode::plain(kEnter));
      carriageReturnAt_ = b == '\r' ? std::optional<TimePoint>(now) : std::nullopt;
      ++start;
      continue;
    }
    Step step = decodeFront(std::string_view(waiting_).substr(start), encoding_, metaKey_);
    if (step.verdict == Verdict::NeedMore) break;
    carriageReturnAt_.reset();
    if (step.verdict == Verdict::Key) keys_.push_back(std::move(step.key));
    skippingSequence_ = step.skipRest;
    start += step.length;
  }
  waiting_.erase(0, start);
}

void KeyDecoder::releaseDue(TimePoint now) {
  if (waiting_.empty() || now - lastByte_ < kSettleDelay) return;
  if (waiting_ == std::string_view("\x1b")) {
    keys_.push_back(KeyCode::plain(kEscape));
  } else if (waiting_ == std::string_view("\x1bO")) {
    keys_.push_back(KeyCode::extended(altScanCode('O')));
  } else if (waiting_.size() == 1) {
    // A lone lead byte that nothing followed: rxvt-unicode's eighth-bit Alt in a UTF-8 locale.
    const Step step = strayHighByte(static_cast<unsigned char>(waiting_[0]), metaKey_);
    if (step.verdict == Verdict::Key) keys_.push_back(step.key);
  }
  waiting_.clear();
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::releaseDeadline() const {
  if (waiting_.empty()) return std::nullopt;
  return lastByte_ + kSettleDelay;
}

void KeyDecoder::forget() {
  keys_.clear();
  waiting_.clear();
  skippingSequence_ = false;
  carriageReturnAt_.reset();
}

std::optional<KeyCode> KeyDecoder::takeKey() {
  if (keys_.empty()) return std::nullopt;
  KeyCode k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

}  // namespace quorvan
