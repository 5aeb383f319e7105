/*
 * Gathers a client's bytes into lines: add() fills partial_ until an LF, finishLine() queues it,
 * and next() hands lines out in arrival order, taking from backlog_ what queueing added.
 */
#include "share/rigctl_lines.hpp"

namespace quorvan::share {

void LineFramer::finishLine() {
  // The overlong line was queued when it passed the bound, so its LF only ends the skipping.
  if (skipping_) {
    skipping_ = false;
    return;
  }
  if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
  backlog_ += partial_.size() + 1;
  lines_.push_back(ClientLine{std::move(partial_), false});
  partial_.clear();
}

void LineFramer::add(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto lf = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, lf);
    if (!skipping_) {
      // A CR counts here: 1023 characters plus CR fit, 1024 plus CR do not.
      if (partial_.size() + piece.size() > kMaxLine) {
        partial_.clear();
        skipping_ = true;
        ++backlog_;
        lines_.push_back(ClientLine{{}, true});
      } else {
        partial_ += piece;
      }
    }
    if (lf == std::string_view::npos) return;
    finishLine();
    bytes.remove_prefix(lf + 1);
  }
}

std::optional<ClientLine> LineFramer::next() {
  if (lines_.empty()) return std::nullopt;
  ClientLine line = std::move(lines_.front());
  lines_.pop_front();
  backlog_ -= line.overlong ? 1 : line.text.size() + 1;
  return line;
}

}  // namespace quorvan::share
