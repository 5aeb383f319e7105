// Closing owned file descriptors.
#include "sim/unique_fd.hpp"

#include <unistd.h>

namespace quorvan::sim {

// Hands a descriptor over through release(), which leaves -1 behind, so that the source cannot
// close it as well.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

int UniqueFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void UniqueFd::reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) ::close(fd_);
  fd_ = fd;
}

}  // namespace quorvan::sim
