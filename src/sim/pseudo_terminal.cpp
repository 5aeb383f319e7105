// Creating the pseudo-terminal pair and setting its line.
#include "sim/pseudo_terminal.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace quorvan::sim {

namespace {

// Opens a pseudo-terminal pair and sets its line. The constructor has to keep its order: the slave
// can be opened only after the master has granted and unlocked it and given its name. Raw mode is
// then set through the slave, while non-blocking mode is put on the master alone. Each failing
// system call ends in an exception that carries its errno.
[[noreturn]] void failWithErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

void makeRawSerialLine(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) failWithErrno("tcgetattr");
  ::cfmakeraw(&settings);
  // CSIZE covers all the character size bits, so they are cleared before CS8 is set.
  settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSIZE | CRTSCTS);
  settings.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  // A blocking read on the slave waits for at least one byte, with no time limit.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  ::cfsetispeed(&settings, B4800);
  ::cfsetospeed(&settings, B4800);
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) failWithErrno("tcsetattr");
}

PseudoTerminal::PseudoTerminal() {
  master_.reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master_.valid()) failWithErrno("posix_openpt");
  if (::grantpt(master_.get()) != 0) failWithErrno("grantpt");
  if (::unlockpt(master_.get()) != 0) failWithErrno("unlockpt");
  std::array<char, 128> name{};
  if (::ptsname_r(master_.get(), name.data(), name.size()) != 0) failWithErrno("ptsname");
  devicePath_ = name.data();
  heldSlave_.reset(::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!heldSlave_.valid()) failWithErrno("open pseudo-terminal device");
  makeRawSerialLine(heldSlave_.get());
  // F_SETFL replaces the status flags as a whole, so the present ones are read first and kept.
  const int flags = ::fcntl(master_.get(), F_GETFL);
  if (flags < 0 || ::fcntl(master_.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
    failWithErrno("fcntl O_NONBLOCK");
  }
}

}  // namespace quorvan::sim
