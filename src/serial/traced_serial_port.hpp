// A serial port that hands every byte it writes and reads to the byte trace, with notes of its
// openings, closings and failures and the program's own notes on what came over it; otherwise
// it is the port it wraps. Without a trace it only
// passes everything on.
#pragma once

#include <string>

#include "serial/posix_serial_port.hpp"
#include "serial/serial_settings.hpp"
#include "trace/byte_trace.hpp"

namespace quorvan {

class TracedSerialPort : public PollableSerialPort {
 public:
  // settings: what COM1 and COM2 are, for the notes.
  TracedSerialPort(PollableSerialPort& port, TraceTap tap, SerialSettings settings)
      : port_(port), tap_(std::move(tap)), settings_(std::move(settings)) {}

  void open(int port) override;
  void close() override;
  bool isOpen() const override { return port_.isOpen(); }
  void write(std::string_view text) override;
  bool put(std::string_view text) override;
  bool sent() override;
  std::size_t waiting() override;
  std::string read(std::size_t n) override;
  std::optional<ModemLines> modemLines() const override { return port_.modemLines(); }
  int fd() const override { return port_.fd(); }
  void note(std::string_view words) override { tap_.note(words); }

 private:
  // A failure of the port, noted once however often the port repeats it.
  void noteFailure(const std::string& what, const std::string& detail);

  PollableSerialPort& port_;
  TraceTap tap_;
  SerialSettings settings_;
  std::string lastFailure_;
};

}  // namespace quorvan
