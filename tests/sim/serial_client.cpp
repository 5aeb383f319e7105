// The test client of the simulated radio's device.
#include "serial_client.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "sim/pseudo_terminal.hpp"

namespace quorvan::sim::testing {

// Opens a terminal device without blocking and moves text both ways over it. Both loops wait in
// poll, since the descriptor returns EAGAIN instead of waiting. readFor is readUntil with a suffix
// the device does not send, so the two share one read loop.
SerialClient::SerialClient(const std::string& path, bool raw)
    : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
  if (!fd_.valid()) throw std::system_error(errno, std::generic_category(), "open " + path);
  if (raw) makeRawSerialLine(fd_.get());
}

void SerialClient::write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd_.get(), text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
      throw std::system_error(errno, std::generic_category(), "write");
    } else {
      // With the device's buffer full, poll waits up to 100 ms for room before the rest is tried
      // again.
      pollfd p{fd_.get(), POLLOUT, 0};
      ::poll(&p, 1, 100);
    }
  }
}

std::string SerialClient::readUntil(std::string_view suffix, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string text;
  while (!text.ends_with(suffix)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_.get(), POLLIN, 0};
    // The cast above rounds down, so 1.9 ms left counts as 1; adding one keeps poll from waking
    // before the deadline.
    if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char buffer[4096];
    const ssize_t count = ::read(fd_.get(), buffer, sizeof buffer);
    if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

std::string SerialClient::readFor(std::chrono::milliseconds time) {
  // Built from a counted NUL because the literal "\0never" would become an empty view, which any
  // text ends with, and the read would return at once.
  return readUntil(std::string(1, '\0') + "never", time);
}

}  // namespace quorvan::sim::testing
