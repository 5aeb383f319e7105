// Reading the terminal's input without blocking: poll() with no time-out before each read().
#include "terminal/keyboard.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "base/failure.hpp"

namespace quorvan {

std::string Keyboard::readAvailable(TimePoint now) {
  // A bound on one call, so a flood of input cannot keep the caller here.
  constexpr int kMostReads = 16;
  std::string bytes;
  for (int reads = 0; reads < kMostReads; ++reads) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if ((p.revents & POLLNVAL) != 0) throw TerminationRequest{SIGHUP};
    char buffer[256];
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) throw TerminationRequest{SIGHUP};  // end of input, or the terminal hung up
    const std::string_view chunk(buffer, static_cast<std::size_t>(got));
    decoder_.feed(chunk, now);
    bytes.append(chunk);
  }
  return bytes;
}

}  // namespace quorvan
