/*
 * Splits incoming bytes into a queue of lines, keeping state between calls so a line or a CR LF
 * pair may arrive in pieces.
 */
#include "rigctl/rigctl_lines.hpp"

namespace quorvan::share {

void LineFramer::finishLine() {
  // Already queued as overlong when it passed the bound, so its end only resumes normal reading.
  if (skipping_) {
    skipping_ = false;
    return;
  }
  backlog_ += partial_.size() + 1;
  lines_.push_back(ClientLine{std::move(partial_), false});
  partial_.clear();
}

void LineFramer::add(std::string_view bytes) {
  if (stopped_) return;
  while (!bytes.empty()) {
    // The CR, perhaps in an earlier call, already ended the line; its LF would otherwise queue an
    // empty one.
    if (afterCr_ && bytes.front() == '\n') bytes.remove_prefix(1);
    afterCr_ = false;
    const auto end = bytes.find_first_of("\r\n");
    const std::string_view piece = bytes.substr(0, end);
    if (!skipping_) {
      // With 1000 bytes held, 24 more fit but 25 do not.
      if (partial_.size() + piece.size() > kMaxLine) {
        partial_.clear();
        skipping_ = true;
        ++backlog_;
        lines_.push_back(ClientLine{{}, true});
      } else {
        partial_ += piece;
      }
    }
    if (end == std::string_view::npos) return;
    afterCr_ = bytes[end] == '\r';
    finishLine();
    bytes.remove_prefix(end + 1);
  }
}

void LineFramer::endOfInput() {
  if (!partial_.empty()) finishLine();
  skipping_ = false;
}

void LineFramer::stop() {
  stopped_ = true;
  partial_.clear();
  skipping_ = false;
  lines_.clear();
  backlog_ = 0;
}

std::optional<ClientLine> LineFramer::next() {
  if (lines_.empty()) return std::nullopt;
  ClientLine line = std::move(lines_.front());
  lines_.pop_front();
  backlog_ -= line.overlong ? 1 : line.text.size() + 1;
  return line;
}

}  // namespace quorvan::share
