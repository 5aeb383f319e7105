// The text of an export not yet handed on, in one buffer kept for the whole export. Room is made
// once for a whole field (the most it can take), and the field then goes in through a cursor of
// its own by plain copies: no check of room and no length to keep up at each piece of it, and
// the short names and values of a record copied without a call to memcpy each. Pure memory work.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace quorvan {

class ExportText {
 public:
  // The most bytes a number of putNumber takes.
  static constexpr std::size_t kMostDigits = 20;

  explicit ExportText(std::size_t capacity) : buffer_(capacity) {}

  // Where the next `bytes` go (the buffer grows if it must); `commit` keeps what was written.
  char* room(std::size_t bytes) {
    if (buffer_.size() - size_ < bytes) buffer_.resize(size_ + bytes);
    return buffer_.data() + size_;
  }
  void commit(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.data()); }

  std::string_view text() const { return {buffer_.data(), size_}; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  std::vector<char> buffer_;
  std::size_t size_ = 0;
};

// Copies the text to `to` and returns where it ends. Up to 16 bytes are moved in two loads and
// two stores that may overlap, as memcpy itself does, but without the call.
inline char* putText(char* to, std::string_view text) {
  const char* from = text.data();
  const std::size_t n = text.size();
  const auto move = [&]<class Word>(Word) {
    Word head;
    Word tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
  };
  if (n >= 8 && n <= 16) {
    move(std::uint64_t{});
  } else if (n >= 4 && n < 8) {
    move(std::uint32_t{});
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
  return std::to_chars(to, to + ExportText::kMostDigits, number).ptr;
}

}  // namespace quorvan
