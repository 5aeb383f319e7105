// The serial port to the radio on a POSIX system: COM1 and COM2 are device paths from the
// settings, opened raw at 4800 baud, 8 data bits, no parity, 2 stop bits, with RTS/CTS flow
// control unless the settings say the cable has none. Writes give up after 1000 ms without
// progress, and may be made in steps that leave the waits to the caller; reads never block. A
// device that hangs up (an adapter unplugged, the far end of a pseudo-terminal closed) fails the
// port with that reason. The open descriptor is offered for poll().
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/serial_port.hpp"
#include "serial/serial_settings.hpp"

namespace quorvan {

// A serial port whose arrivals (and failure) the waits watch in poll().
class PollableSerialPort : public SerialPort {
 public:
  // The open port's file descriptor, or -1.
  virtual int fd() const = 0;
};

// Blocks until the port has input or has failed, or until the time has passed (a port that is
// not open: only the time).
void waitForPortInput(const PollableSerialPort& port, std::chrono::milliseconds upTo);

class PosixSerialPort : public PollableSerialPort {
 public:
  // How long a write may wait for clear-to-send, or for output to move on.
  static constexpr std::chrono::milliseconds kStallLimit{1000};

  explicit PosixSerialPort(SerialSettings settings) : settings_(std::move(settings)) {}
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  void open(int port) override;
  void close() override;
  bool isOpen() const override { return fd_ >= 0; }
  void write(std::string_view text) override;
  bool put(std::string_view text) override;
  bool sent() override;
  std::size_t waiting() override;
  std::string read(std::size_t n) override;

  // Read from the device; the write's wait for clear-to-send looks here, so that a test can
  // show a line a pseudo-terminal does not have.
  std::optional<ModemLines> modemLines() const override;

  int fd() const override { return fd_; }
  // The device path of port 1 or 2 (empty for any other number).
  std::string devicePath(int port) const;

 protected:
  // The characters written that the device has not sent on the line yet (the kernel's output
  // queue); none when the device cannot tell. A pseudo-terminal passes them on at once.
  virtual std::optional<int> unsentCharacters() const;

 private:
  void configure(const std::string& path);
  // Whether the radio is clear to send; gives up once it has not been for the stall limit.
  bool clearToSend();
  void writeAll(std::string_view text);
  [[noreturn]] void giveUp(const std::string& reason);
  [[noreturn]] void failLink(const std::string& reason);

  SerialSettings settings_;
  int fd_ = -1;
  std::string path_;
  std::string linkFailure_;  // why the link failed, or empty while it works
  // Since when a put has found clear-to-send off, while it stays off.
  std::optional<std::chrono::steady_clock::time_point> clearToSendOffSince_;
  // What the device held of the last put when last looked at, and when it must have moved by.
  std::optional<int> queued_;
  std::chrono::steady_clock::time_point leaveDeadline_{};
};

}  // namespace quorvan
