// A serial port served on the network, against a listening socket on this machine: both
// directions, a refused connection, a dropped one, and the program's port choosing the kind by
// the device text.
#include "serial/tcp_serial_port.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/failure.hpp"
#include "serial/radio_port.hpp"
#include "support/pty_pair.hpp"

namespace quorvan {
namespace {

// A one-connection server on 127.0.0.1, standing in for ser2net.
class LocalServer {
 public:
  // Address port 0 lets the kernel choose, and getsockname() then overwrites the structure with
  // the real number. Once listen() has been called the kernel completes connections by itself, so
  // a test can open its port first and accept afterwards in the same thread.
  LocalServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~LocalServer() {
    dropClient();
    if (listener_ >= 0) ::close(listener_);
  }
  std::string device() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
  // Blocks until a connection is there, so tests call it after opening the port.
  void acceptClient() { client_ = ::accept(listener_, nullptr, nullptr); }
  void send(const std::string& text) { ::send(client_, text.data(), text.size(), MSG_NOSIGNAL); }
  // Returns once count bytes are there, and possibly more if they came together. Two seconds of
  // silence or the end of the connection give a shorter text, which then fails the caller's
  // comparison.
  std::string receive(std::size_t count) {
    std::string got;
    while (got.size() < count) {
      pollfd p{client_, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      char buffer[256];
      const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Resetting to -1 lets a test drop the client itself and the destructor call this again.
  void dropClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
  }
  void stopListening() {
    ::close(listener_);
    listener_ = -1;
  }

 private:
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
};

// Device 1 is the one under test; the second is a filler that these tests do not open.
SerialSettings com1(const std::string& device) {
  return SerialSettings{device, "/dev/ttyS1", Handshake::RtsCts};
}

// Only waits, up to two seconds, and reads nothing, so the port under test still finds all the
// bytes.
bool inputArrives(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 2000) == 1;
}

TEST(PlatformTcpPort, BytesGoBothWaysUnchanged) {
  LocalServer server;
  TcpSerialPort port(com1(server.device()));
  port.open(1);
  server.acceptClient();
  ASSERT_TRUE(port.isOpen());
  port.write("AI1;AI1;PT;");
  EXPECT_EQ(server.receive(11), "AI1;AI1;PT;");
  server.send("PT06;\r\n");
  // waiting() and read() report what has already arrived, so the test has to wait for the data
  // before it asks.
  ASSERT_TRUE(inputArrives(port.fd()));
  EXPECT_EQ(port.waiting(), 7u);
  // Asking for 100 bytes returns the 7 that are there, with the line end untouched.
  EXPECT_EQ(port.read(100), "PT06;\r\n");
  EXPECT_EQ(port.waiting(), 0u);
  EXPECT_EQ(port.read(10), "") << "an empty read does not block";
}

TEST(PlatformTcpPort, ARefusedConnectionGivesTheSystemsReason) {
  std::string device;
  {
    LocalServer gone;
    // The name is kept after the server is destroyed. Nothing listens on that port any longer, so
    // connecting to it is refused.
    device = gone.device();
  }
  TcpSerialPort port(com1(device));
  try {
    port.open(1);
    FAIL() << "the port opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), FailureCode::DeviceIoError);
    EXPECT_EQ(failure.detail(),
              device + ": Connection refused - is the server (ser2net) serving this port there?");
  }
  EXPECT_FALSE(port.isOpen());
}

TEST(PlatformTcpPort, ADroppedConnectionFailsThePortWithTheReasonUntilItIsClosed) {
  LocalServer server;
  TcpSerialPort port(com1(server.device()));
  port.open(1);
  server.acceptClient();
  server.send("IF");
  ASSERT_TRUE(inputArrives(port.fd()));
  server.dropClient();
  // Data received before the connection was dropped is not lost; the end is reported only when
  // nothing is left in front of it.
  EXPECT_EQ(port.read(2), "IF") << "what came before the end is still read";
  // With all data read, readable can now only mean the end of the connection.
  ASSERT_TRUE(inputArrives(port.fd()));
  try {
    port.waiting();
    FAIL() << "the dropped connection was not reported";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), FailureCode::DeviceIoError);
    EXPECT_EQ(failure.origin(), FailureOrigin::SerialPort);
    EXPECT_EQ(failure.detail(), server.device() + ": the server closed the connection");
  }
  // The failure stays in force for writing too, until the port is closed.
  EXPECT_THROW(port.write("IF;"), Failure);
  port.close();
  // A closed port answers 0 instead of throwing, as close() clears the failure.
  EXPECT_EQ(port.waiting(), 0u);
}

TEST(PlatformRadioPort, EachOpeningUsesTheKindItsDeviceNames) {
  LocalServer server;
  testing_support::PtyPair pty;
  RadioPort port(SerialSettings{server.device(), pty.slavePath(), Handshake::RtsCts});
  port.open(1);
  server.acceptClient();
  port.write("FA;");
  EXPECT_EQ(server.receive(3), "FA;");
  // The second device is opened without closing the first, so open() itself has to change from the
  // network connection to the serial line.
  port.open(2);
  port.write("FB;");
  EXPECT_EQ(pty.readFromSlave(3), "FB;");
  port.close();
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(port.fd(), -1);
}

}  // namespace
}  // namespace quorvan
