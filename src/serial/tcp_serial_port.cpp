// Connecting with a time limit, non-blocking reads and writes, and telling a dropped connection
// from one with nothing to say.
#include "serial/tcp_serial_port.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure.hpp"

namespace quorvan {

namespace {

using Clock = std::chrono::steady_clock;

// Rounded up so that a remainder under 1 ms does not become a busy loop, and never negative, which
// poll() would take as no limit.
int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// A connection that goes quiet on a lost network is given up within seconds rather than the
// system's quarter of an hour: keep-alive probes while idle, and a limit on unacknowledged data.
void watchConnection(int fd) {
  const int on = 1;
  // Idle and interval are in seconds, the user timeout in milliseconds: a silent connection is
  // first probed after 10 s, then at 5 s steps. Results are not checked, so an option the system
  // refuses leaves its default in force.
  const int idle = 10;
  const int interval = 5;
  const int probes = 3;
  const unsigned userTimeoutMs = 20000;
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
  ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
  // Commands are a few bytes each and the radio should have them at once.
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Connects one address within the deadline; the socket, or -1 with errno set.
int connectWithin(const addrinfo& address, Clock::time_point deadline) {
  // Non-blocking from the start, so that connect() returns EINPROGRESS and the wait can be bounded
  // by poll().
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
  if (errno != EINPROGRESS) {
    // close() may change errno, which the caller reads for the reason, so it is saved and put
    // back.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  pollfd p{fd, POLLOUT, 0};
  int ready;
  do {
    // The time left is worked out again after each signal, so interruptions do not extend the
    // deadline.
    ready = ::poll(&p, 1, millisecondsUntil(deadline));
  } while (ready < 0 && errno == EINTR);
  // This value stands when poll() runs out of time. A socket also becomes ready when its
  // connection fails, so readiness is not success: SO_ERROR tells which, with 0 for connected.
  int error = ETIMEDOUT;
  if (ready > 0) {
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

TcpSerialPort::~TcpSerialPort() {
  close();
}

void TcpSerialPort::open(int port) {
  close();
  const std::string& device = port == 1 ? settings_.com1 : settings_.com2;
  const auto address = parseTcpAddress(device);
  // For a number other than 1 or 2, device refers to com2, so the number is tested as well as the
  // text.
  if ((port != 1 && port != 2) || !address) {
    throw Failure(FailureCode::DeviceIoError, device + ": not a network port (tcp:HOST:PORT)");
  }
  name_ = device;
  connectTo(*address);
}

void TcpSerialPort::connectTo(const TcpAddress& address) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // The port is already digits, so no service name is looked up.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int status = ::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found);
      status != 0) {
    throw Failure(FailureCode::DeviceIoError, name_ + ": " + ::gai_strerror(status));
  }
  // One deadline covers all the addresses found: if the first uses 3 of the 5 s, the rest share 2.
  // The count starts after the name lookup.
  const auto deadline = Clock::now() + kConnectLimit;
  int error = 0;
  for (const addrinfo* each = found; each != nullptr && fd_ < 0; each = each->ai_next) {
    fd_ = connectWithin(*each, deadline);
    // The last address tried supplies the reason in the message.
    if (fd_ < 0) error = errno;
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) {
    std::string reason = error == ETIMEDOUT ? "no answer within 5 s" : std::strerror(error);
    if (error == ECONNREFUSED) reason += " - is the server (ser2net) serving this port there?";
    throw Failure(FailureCode::DeviceIoError, name_ + ": " + reason);
  }
  watchConnection(fd_);
}

void TcpSerialPort::close() {
  linkFailure_.clear();
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

// The reason is kept until close(), so write(), waiting() and read() repeat the first cause
// instead of using the broken connection again.
void TcpSerialPort::failLink(const std::string& reason) {
  linkFailure_ = reason;
  throw Failure(FailureCode::DeviceIoError, linkFailure_, FailureOrigin::SerialPort);
}

void TcpSerialPort::write(std::string_view text) {
  if (fd_ < 0) throw Failure(FailureCode::DeviceIoError, "the serial port is not open");
  if (!linkFailure_.empty()) failLink(linkFailure_);
  // Renewed each time the connection takes bytes, so a long text may need more than the limit in
  // all. Returning means that the system has taken the text, not that the radio has received it.
  auto deadline = Clock::now() + PosixSerialPort::kStallLimit;
  while (!text.empty()) {
    // MSG_NOSIGNAL turns the SIGPIPE of a closed connection, which would end the program by
    // default, into an error handled below.
    const ssize_t sent = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      text.remove_prefix(static_cast<std::size_t>(sent));
      deadline = Clock::now() + PosixSerialPort::kStallLimit;
      continue;
    }
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      failLink(name_ + ": " + std::strerror(errno));
    }
    if (Clock::now() >= deadline) {
      // Thrown without failLink(): a timeout is not recorded as a broken link, so later calls
      // still try the connection.
      throw Failure(FailureCode::DeviceTimeout,
                    name_ + ": the connection took nothing for 1000 ms");
    }
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, millisecondsUntil(deadline));
  }
}

std::size_t TcpSerialPort::waiting() {
  if (fd_ < 0) return 0;
  if (!linkFailure_.empty()) failLink(linkFailure_);
  int count = 0;
  if (::ioctl(fd_, FIONREAD, &count) == 0 && count > 0) return static_cast<std::size_t>(count);
  // Nothing to read: a connection that has ended says so to a look at its next byte.
  char byte;
  // The peek leaves the byte in place for read(). 0 means that the server has closed its side,
  // while 1 means that a byte came in after the count above.
  const ssize_t peeked = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (peeked == 0) failLink(name_ + ": the server closed the connection");
  if (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    failLink(name_ + ": " + std::strerror(errno));
  }
  return peeked > 0 ? 1 : 0;
}

std::string TcpSerialPort::read(std::size_t n) {
  // A request for 0 bytes must stop here: recv() would return 0 for it, which below is taken as a
  // closed connection.
  if (fd_ < 0 || n == 0) return {};
  if (!linkFailure_.empty()) failLink(linkFailure_);
  std::string text(n, '\0');
  for (;;) {
    const ssize_t got = ::recv(fd_, text.data(), n, MSG_DONTWAIT);
    if (got > 0) {
      text.resize(static_cast<std::size_t>(got));
      return text;
    }
    // Unlike the serial device, where 0 bytes means no input, a stream socket returns 0 at its
    // end; no input shows as EAGAIN.
    if (got == 0) failLink(name_ + ": the server closed the connection");
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
    failLink(name_ + ": " + std::strerror(errno));
  }
}

}  // namespace quorvan
