// termios set-up, and writes bounded by the stall limit: clear-to-send first, then the bytes,
// then the kernel's output queue.
#include "serial/posix_serial_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/failure.hpp"
#include "serial/linux_devices.hpp"

namespace quorvan {

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kHungUp =
    "the device hung up (it was unplugged, or the program at its other end ended)";

std::string describeOpenError(const std::string& path, int error) {
  std::string text = path + ": " + std::strerror(error);
  if (error == EACCES || error == EPERM) {
    const std::string hint = permissionHint(path);
    text +=
        hint.empty() ? " - your user must be allowed to open the device (see ls -l)" : " - " + hint;
  } else if (error == EBUSY) {
    text += " - another program is using it";
  }
  return text;
}

// Rounded up, so 0.4 ms left becomes a wait of 1 ms; rounded down it would be 0 and the caller
// would spin until the deadline. A past deadline gives 0, because poll() takes a negative time as
// no limit.
int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

// The result of poll() is dropped and a signal can end the wait early, so a return does not prove
// that input is there; the caller has to look. A negative time counts as 0, as poll() would
// otherwise wait without end.
void waitForPortInput(const PollableSerialPort& port, std::chrono::milliseconds upTo) {
  // poll ignores an entry whose descriptor is negative: a closed port waits the whole time.
  pollfd p{port.fd(), POLLIN, 0};
  ::poll(&p, 1, static_cast<int>(std::max<long long>(upTo.count(), 0)));
}

PosixSerialPort::~PosixSerialPort() {
  close();
}

std::string PosixSerialPort::devicePath(int port) const {
  if (port == 1) return settings_.com1;
  if (port == 2) return settings_.com2;
  return {};
}

void PosixSerialPort::open(int port) {
  close();
  const std::string path = devicePath(port);
  if (path.empty()) {
    throw Failure(FailureCode::DeviceIoError, "COM" + std::to_string(port) + ": no such port");
  }
  // O_NOCTTY keeps the device from becoming the program's controlling terminal. O_NONBLOCK keeps
  // the open from waiting for a carrier, and later reads and writes from blocking. O_CLOEXEC keeps
  // the descriptor out of programs started by this one.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw Failure(FailureCode::DeviceIoError, describeOpenError(path, errno));
  // The descriptor is stored before configure() runs, since configure() works on fd_ and the
  // handler below closes through it. A failed set-up therefore leaves the port closed.
  fd_ = fd;
  path_ = path;
  try {
    configure(path);
  } catch (...) {
    close();
    throw;
  }
}

void PosixSerialPort::configure(const std::string& path) {
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) {
    throw Failure(FailureCode::DeviceIoError,
                  path + ": not a serial port (" + std::strerror(errno) + ")");
  }
  ::cfmakeraw(&tio);
  ::cfsetispeed(&tio, B4800);
  ::cfsetospeed(&tio, B4800);
  // The size field has several bits, so it is cleared before CS8 is put in. CRTSCTS is cleared
  // too, so that a setting left on the device by another program does not outlast Handshake::None.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
  // CSTOPB asks for two stop bits, CLOCAL ignores the carrier line, and CREAD turns the receiver
  // on.
  tio.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
  if (settings_.handshake == Handshake::RtsCts) tio.c_cflag |= CRTSCTS;
  // With both at 0 a read returns at once with what there is, so a result of 0 bytes here means no
  // input rather than the end of the stream.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
    throw Failure(FailureCode::DeviceIoError, describeOpenError(path, errno));
  }
  ::tcflush(fd_, TCIFLUSH);
}

// The state is cleared before the descriptor is tested, so closing twice does no harm and open()
// starts with no old failure or wait.
void PosixSerialPort::close() {
  linkFailure_.clear();
  clearToSendOffSince_.reset();
  queued_.reset();
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

// The reason is kept until close(), so that waiting() and read() go on reporting the first cause.
// They pass linkFailure_ itself as the reason; assigning a string to itself is harmless.
void PosixSerialPort::failLink(const std::string& reason) {
  linkFailure_ = reason;
  throw Failure(FailureCode::DeviceIoError, linkFailure_, FailureOrigin::SerialPort);
}

// A put() that returns false has written nothing, so repeating it cannot send the text twice. Both
// loops end, because put() and sent() throw once the stall limit has passed without progress.
void PosixSerialPort::write(std::string_view text) {
  // The modem lines and the output queue tell nothing when they change: they are looked at
  // again after a short while.
  while (!put(text)) ::poll(nullptr, 0, static_cast<int>(kLineCheck.count()));
  while (!sent()) ::poll(nullptr, 0, static_cast<int>(kLineCheck.count()));
}

// False means that clear-to-send is off and the same text must be offered again. After true, the
// queue length and deadline noted here are what sent() measures progress against, so sent() is to
// be called until it returns true.
bool PosixSerialPort::put(std::string_view text) {
  if (fd_ < 0) throw Failure(FailureCode::DeviceIoError, "the serial port is not open");
  if (!clearToSend()) return false;
  writeAll(text);
  queued_ = unsentCharacters();
  leaveDeadline_ = Clock::now() + kStallLimit;
  return true;
}

// The output still queued in the kernel is discarded first, so that part of a command given up on
// does not reach the radio later.
void PosixSerialPort::giveUp(const std::string& reason) {
  ::tcflush(fd_, TCOFLUSH);
  throw Failure(FailureCode::DeviceTimeout, path_ + ": " + reason);
}

bool PosixSerialPort::clearToSend() {
  // A port without modem lines (a pseudo-terminal) is always clear.
  const std::optional<ModemLines> lines =
      settings_.handshake == Handshake::RtsCts ? modemLines() : std::nullopt;
  // No modem lines means either that the handshake is off or that the device cannot report them;
  // both count as clear.
  if (!lines || lines->clearToSend) {
    clearToSendOffSince_.reset();
    return true;
  }
  const auto now = Clock::now();
  // The start of the wait is kept between calls: off at 0 ms and still off at 400 ms returns
  // false, and a call at 1000 ms or later gives up. One sight of the line on starts the count
  // afresh.
  if (!clearToSendOffSince_) clearToSendOffSince_ = now;
  if (now >= *clearToSendOffSince_ + kStallLimit) {
    // Cleared before the throw so that the next put() has the full limit again.
    clearToSendOffSince_.reset();
    giveUp("the radio held clear-to-send off for 1000 ms");
  }
  return false;
}

void PosixSerialPort::writeAll(std::string_view text) {
  // The limit is on a standstill, not on the whole text: if 4 of 10 bytes are taken, the other 6
  // get a new 1000 ms.
  auto deadline = Clock::now() + kStallLimit;
  while (!text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
      deadline = Clock::now() + kStallLimit;
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      throw Failure(FailureCode::DeviceIoError, path_ + ": " + std::strerror(errno));
    }
    // Tested after a write has been tried, so room that appears just as the wait below runs out is
    // still used.
    if (Clock::now() >= deadline) giveUp("the output did not move for 1000 ms");
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, millisecondsUntil(deadline));
  }
}

std::optional<ModemLines> PosixSerialPort::modemLines() const {
  int lines = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &lines) != 0) return std::nullopt;
  return ModemLines{(lines & TIOCM_CTS) != 0, (lines & TIOCM_DSR) != 0, (lines & TIOCM_CAR) != 0};
}

std::optional<int> PosixSerialPort::unsentCharacters() const {
  int queued = 0;
  if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) return std::nullopt;
  return queued;
}

// Looks once and does not wait. With 12 characters noted and 8 left now, the deadline moves on and
// 8 is noted; if it is still 8 when the deadline comes, the port gives up. At 11 bits a character,
// 4800 baud sends about 436 a second, so a working line shows progress well within the limit.
bool PosixSerialPort::sent() {
  if (!queued_ || *queued_ <= 0) return true;  // not supported, or nothing left: all sent
  const std::optional<int> now = unsentCharacters();
  if (!now || *now <= 0) {
    queued_.reset();
    return true;
  }
  if (*now < *queued_) leaveDeadline_ = Clock::now() + kStallLimit;
  queued_ = now;
  if (Clock::now() >= leaveDeadline_) {
    // giveUp() empties the queue, so nothing is left for a later sent() to wait for.
    queued_.reset();
    giveUp("the output did not move for 1000 ms");
  }
  return false;
}

std::size_t PosixSerialPort::waiting() {
  if (fd_ < 0) return 0;
  if (!linkFailure_.empty()) failLink(linkFailure_);
  int count = 0;
  // Bytes already received are counted before the line is tested for a hang-up, so the last input
  // before an unplugging can still be read.
  if (::ioctl(fd_, FIONREAD, &count) != 0) {
    if (errno == EIO) failLink(path_ + ": " + kHungUp);
    return 0;
  }
  if (count > 0) return static_cast<std::size_t>(count);
  // Nothing to read: ask whether the line is still there.
  pollfd p{fd_, POLLIN, 0};
  // poll() reports these three conditions without being asked for them, and a time of 0 makes this
  // a look, not a wait.
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    failLink(path_ + ": " + kHungUp);
  }
  return 0;
}

// n is an upper bound: the text is cut to what arrived, and is empty when nothing has.
std::string PosixSerialPort::read(std::size_t n) {
  if (fd_ < 0 || n == 0) return {};
  if (!linkFailure_.empty()) failLink(linkFailure_);
  std::string text(n, '\0');
  for (;;) {
    const ssize_t got = ::read(fd_, text.data(), n);
    if (got >= 0) {
      text.resize(static_cast<std::size_t>(got));
      return text;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
    if (errno == EIO) failLink(path_ + ": " + kHungUp);
    failLink(path_ + ": " + std::strerror(errno));
  }
}

}  // namespace quorvan
