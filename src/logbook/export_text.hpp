// The text of an export not yet handed on, in one buffer kept for the whole export. Room is made
// once for a whole field (the most it can take), and the field then goes in through a cursor of
// its own by plain copies: no check of room and no length to keep up at each piece of it, and
// the short names and values of a record copied without a call to memcpy each. Pure memory work.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace quorvan {

class ExportText {
 public:
  // The most bytes a number of putNumber takes.
  static constexpr std::size_t kMostDigits = 20;

  explicit ExportText(std::size_t capacity) : buffer_(capacity) {}

  // Where the next `bytes` go (the buffer grows if it must); `commit` keeps what was written
  // there. Writing past the room asked for is a fault of the writer's reckoning, caught here
  // before it could ever reach past the buffer.
  char* room(std::size_t bytes) {
    if (buffer_.size() - size_ < bytes) buffer_.resize(size_ + bytes);
    roomEnd_ = size_ + bytes;
    return buffer_.data() + size_;
  }
  void commit(const char* end) {
    const auto size = static_cast<std::size_t>(end - buffer_.data());
    if (size > roomEnd_) throw std::logic_error("the export wrote past the room it made");
    size_ = size;
  }

  std::string_view text() const { return {buffer_.data(), size_}; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  std::vector<char> buffer_;
  std::size_t size_ = 0;
  std::size_t roomEnd_ = 0;
};

// Copies the text to `to` and returns where it ends. Up to 16 bytes are moved in two loads and
// two stores that may overlap, as memcpy itself does, but without the call.
inline char* putText(char* to, std::string_view text) {
  const char* from = text.data();
  const std::size_t n = text.size();
  if (n >= 8 && n <= 16) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
  return to + n;
}

inline char* putChar(char* to, char c) {
  *to = c;
  return to + 1;
}

inline char* putNumber(char* to, std::size_t number) {
  if (number < 10) return putChar(to, static_cast<char>('0' + number));
  return std::to_chars(to, to + ExportText::kMostDigits, number).ptr;
}

// A short text of a fixed size (a field's tag), copied whole however long it is: the room made
// for it must hold kBytes.
struct FixedText {
  static constexpr std::size_t kBytes = 16;
  std::array<char, kBytes> chars{};
  std::size_t size = 0;

  constexpr FixedText() = default;
  // The parts one after the other; they must fit.
  constexpr FixedText(std::string_view a, std::string_view b, std::string_view c) {
    for (const std::string_view part : {a, b, c}) {
      for (const char ch : part) chars[size++] = ch;
    }
  }
};

inline char* putFixed(char* to, const FixedText& text) {
  std::memcpy(to, text.chars.data(), FixedText::kBytes);
  return to + text.size;
}

}  // namespace quorvan
