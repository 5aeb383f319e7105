// Test helper: the program's side of the simulated radio's device, opened as a serial port is
// (O_RDWR | O_NOCTTY), with writes and time-limited reads.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "sim/unique_fd.hpp"

namespace quorvan::sim::testing {

class SerialClient {
 public:
  // raw: also put the line into raw mode, as the program does after opening.
  explicit SerialClient(const std::string& path, bool raw = true);

  int fd() const { return fd_.get(); }
  void write(std::string_view text);
  // Reads until the text read ends with suffix or the time-out passes; returns what was read.
  std::string readUntil(std::string_view suffix,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
  // Reads whatever arrives within the time.
  std::string readFor(std::chrono::milliseconds time);

 private:
  UniqueFd fd_;
};

}  // namespace quorvan::sim::testing
