// Whole writes to a file descriptor.
#include "cli/standard_output.hpp"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quorvan {

void writeWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing without an error would repeat for ever: the device is full.
    if (n <= 0) throw std::system_error(n < 0 ? errno : ENOSPC, std::generic_category());
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace quorvan
