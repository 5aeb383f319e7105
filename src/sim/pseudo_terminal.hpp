// A pseudo-terminal pair for the simulated radio: the master side is the radio's end of the
// cable, the slave device is the serial port the program opens. The pair keeps a slave
// descriptor of its own open for its whole life, so the program may open, close and reopen the
// device without hanging up the master or losing the raw 4800 baud 8N2 settings.
#pragma once

#include <string>

#include "sim/unique_fd.hpp"

namespace quorvan::sim {

class PseudoTerminal {
 public:
  // Throws std::system_error when the system gives no pseudo-terminal.
  PseudoTerminal();

  // The master side, non-blocking.
  int masterFd() const { return master_.get(); }
  // The slave device, e.g. /dev/pts/7.
  const std::string& devicePath() const { return devicePath_; }

 private:
  UniqueFd master_;
  UniqueFd heldSlave_;
  std::string devicePath_;
};

// Puts a terminal into raw mode at 4800 baud, 8 data bits, no parity, 2 stop bits, no echo.
// Throws std::system_error when the terminal refuses.
void makeRawSerialLine(int fd);

}  // namespace quorvan::sim
