// Cuts what a client sends into command lines, as rigctld takes them: a line ends at LF, at CR
// LF or at CR alone. A line longer than the bound is not kept: it is reported once as overlong
// and the rest of it, up to its line end, is thrown away, so a client that never ends its line
// holds no more than the bound. When the client has sent all it will, what it sent last is a
// line of its own.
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
  // The client sends nothing more: a line still arriving is whole.
  void endOfInput();
  // The next whole line, if one has arrived.
  std::optional<ClientLine> next();
  // Bytes received and not yet taken as lines.
  std::size_t backlog() const { return backlog_ + partial_.size(); }
  // Whether a line has begun to arrive and its end has not (an overlong one's too).
  bool lineArriving() const { return !partial_.empty() || skipping_; }
  // Forgets the line arriving and takes nothing more.
  void stop();

 private:
  void finishLine();

  std::deque<ClientLine> lines_;
  std::size_t backlog_ = 0;  // the bytes of lines_
  std::string partial_;      // the line now arriving
  bool skipping_ = false;    // inside an overlong line, waiting for its end
  bool afterCr_ = false;     // the last byte ended a line with CR: an LF now belongs to it
  bool stopped_ = false;
};

}  // namespace quorvan::share
