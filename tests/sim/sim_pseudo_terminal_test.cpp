// The pseudo-terminal pair: its device is a raw 4800 baud 8N2 line from the start, and closing
// the device never hangs up the master, so what the radio sends meanwhile waits for the next open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "serial_client.hpp"
#include "sim/pseudo_terminal.hpp"

namespace quorvan::sim {
namespace {

using testing::SerialClient;

TEST(SimPseudoTerminal, DeviceIsARawLineAt4800Baud8N2) {
  PseudoTerminal terminal;
  SerialClient client(terminal.devicePath(), /*raw=*/false);
  termios settings{};
  ASSERT_EQ(::tcgetattr(client.fd(), &settings), 0);
  EXPECT_EQ(settings.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
  EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(settings.c_cflag & (CSTOPB | PARENB), static_cast<tcflag_t>(CSTOPB));
  EXPECT_EQ(::cfgetospeed(&settings), static_cast<speed_t>(B4800));
}

TEST(SimPseudoTerminal, MasterIsNonBlocking) {
  PseudoTerminal terminal;
  char byte;
  EXPECT_EQ(::read(terminal.masterFd(), &byte, 1), -1);
  EXPECT_EQ(errno, EAGAIN);
}

TEST(SimPseudoTerminal, ClosingTheDeviceNeverHangsUpTheMaster) {
  PseudoTerminal terminal;
  for (int round = 0; round < 3; ++round) {
    { SerialClient opened(terminal.devicePath()); }
    pollfd p{terminal.masterFd(), POLLIN | POLLOUT, 0};
    ASSERT_EQ(::poll(&p, 1, 0), 1);
    EXPECT_EQ(p.revents & (POLLHUP | POLLERR), 0) << "round " << round;
  }
  ASSERT_EQ(::write(terminal.masterFd(), "ID010;", 6), 6) << "written while nobody has it open";
  SerialClient reopened(terminal.devicePath(), /*raw=*/false);
  EXPECT_EQ(reopened.readUntil("ID010;"), "ID010;");
}

}  // namespace
}  // namespace quorvan::sim
