// A serial port served on the network: raw bytes over TCP, as ser2net's raw accepter serves a
// port ("tcp:HOST:PORT" as the device). The line settings and the handshake are the server's
// business. Refused, unreachable and dropped connections fail with the system's reason; a
// write that cannot move for 1000 ms times out as a stalled serial port does.
#pragma once

#include <chrono>
#include <string>

#include "serial/posix_serial_port.hpp"
#include "serial/tcp_address.hpp"

namespace quorvan {

class TcpSerialPort : public PollableSerialPort {
 public:
  static constexpr std::chrono::milliseconds kConnectLimit{5000};

  explicit TcpSerialPort(SerialSettings settings) : settings_(std::move(settings)) {}
  ~TcpSerialPort() override;
  TcpSerialPort(const TcpSerialPort&) = delete;
  TcpSerialPort& operator=(const TcpSerialPort&) = delete;

  void open(int port) override;
  void close() override;
  bool isOpen() const override { return fd_ >= 0; }
  void write(std::string_view text) override;
  std::size_t waiting() override;
  std::string read(std::size_t n) override;
  int fd() const override { return fd_; }

 private:
  void connectTo(const TcpAddress& address);
  [[noreturn]] void failLink(const std::string& reason);

  SerialSettings settings_;
  int fd_ = -1;
  std::string name_;         // "tcp:HOST:PORT", for messages
  std::string linkFailure_;  // why the connection failed, or empty while it works
};

}  // namespace quorvan
