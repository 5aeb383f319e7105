// The text of an export not yet handed on, in one buffer kept for the whole export. Room is made
// once for a whole field (the most it can take), and the field then goes in by plain copies,
// without a check of room at each piece of it. Pure memory work.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace quorvan {

class ExportText {
 public:
  // The most bytes putNumber writes.
  static constexpr std::size_t kMostDigits = 20;

  explicit ExportText(std::size_t capacity) : buffer_(capacity) {}

  // Room for `bytes` more; the buffer grows if it must.
  void makeRoom(std::size_t bytes) {
    if (buffer_.size() - size_ < bytes) buffer_.resize(size_ + bytes);
  }

  void put(char c) { buffer_[size_++] = c; }
  void put(std::string_view text) {
    if (text.empty()) return;
    std::memcpy(buffer_.data() + size_, text.data(), text.size());
    size_ += text.size();
  }
  void putNumber(std::size_t number) {
    char* const at = buffer_.data() + size_;
    size_ =
        static_cast<std::size_t>(std::to_chars(at, at + kMostDigits, number).ptr - buffer_.data());
  }

  std::string_view text() const { return {buffer_.data(), size_}; }
  std::size_t size() const { return size_; }
  void clear() { size_ = 0; }

 private:
  std::vector<char> buffer_;
  std::size_t size_ = 0;
};

}  // namespace quorvan
