// src/serial, the serial port to the radio on Linux:
//   radio_port          the program's port (this file): COM1 and COM2, each a device or a port
//                       on the network, as serial_settings names them
//   posix_serial_port   a serial device, raw at 4800 baud, 8N2, with its modem lines
//   tcp_serial_port     a port served on the network, as tcp_address names it (ser2net)
//   traced_serial_port  a port whose bytes go to the byte trace
//   port_listing        --list-ports, from what linux_devices says of the device nodes
//
// The serial port of the program: COM1 and COM2 are serial devices or ports served on the
// network, whichever their settings name; each opening uses the kind its device text asks for.
#pragma once

#include "serial/posix_serial_port.hpp"
#include "serial/tcp_serial_port.hpp"

namespace quorvan {

class RadioPort : public PollableSerialPort {
 public:
  explicit RadioPort(const SerialSettings& settings)
      : tty_(settings), tcp_(settings), settings_(settings) {}

  void open(int port) override;
  void close() override;
  bool isOpen() const override { return active().isOpen(); }
  void write(std::string_view text) override { active().write(text); }
  bool put(std::string_view text) override { return active().put(text); }
  bool sent() override { return active().sent(); }
  std::size_t waiting() override { return active().waiting(); }
  std::string read(std::size_t n) override { return active().read(n); }
  int fd() const override { return active().fd(); }
  std::optional<ModemLines> modemLines() const override { return active().modemLines(); }

  // How port 1 or 2 is set up, in words: the line settings and the handshake of a serial
  // device, or that a port on the network leaves them to its server.
  std::string lineText(int port) const;

 private:
  PollableSerialPort& active() { return usingTcp_ ? static_cast<PollableSerialPort&>(tcp_) : tty_; }
  const PollableSerialPort& active() const {
    return usingTcp_ ? static_cast<const PollableSerialPort&>(tcp_) : tty_;
  }

  PosixSerialPort tty_;
  TcpSerialPort tcp_;
  SerialSettings settings_;
  bool usingTcp_ = false;
};

}  // namespace quorvan
