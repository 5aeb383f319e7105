// Cuts what a client sends into command lines. A line ends at LF (a CR before it is dropped);
// a line longer than the bound is not kept: it is reported once as overlong and the rest of it,
// up to its LF, is thrown away, so a client that never sends LF holds no more than the bound.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace quorvan::share {

struct ClientLine {
  std::string text;  // without its line end; empty when overlong
  bool overlong = false;
};

class LineFramer {
 public:
  static constexpr std::size_t kMaxLine = 1024;

  void add(std::string_view bytes);
  // The next whole line, if one has arrived.
  std::optional<ClientLine> next();
  // Bytes received and not yet taken as lines.
  std::size_t backlog() const { return backlog_ + partial_.size(); }

 private:
  void finishLine();

  std::deque<ClientLine> lines_;
  std::size_t backlog_ = 0;  // the bytes of lines_
  std::string partial_;      // the line now arriving
  bool skipping_ = false;    // inside an overlong line, waiting for its LF
};

}  // namespace quorvan::share
