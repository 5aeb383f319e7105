// The serial port to the radio, and the modem lines it reads.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvan {

// The modem lines a serial port reads from the radio's side of the cable.
struct ModemLines {
  bool clearToSend = false;
  bool dataSetReady = false;
  bool carrierDetect = false;
  friend bool operator==(const ModemLines&, const ModemLines&) = default;
};

// The serial port behind the RadioLink. One port is open at a time.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens COM1 (port 1) or COM2 (port 2) at 4800 baud, 8N2, for reading and writing, dropping
  // anything already received. Throws Failure (code DeviceIoError, with the system's reason in
  // its detail) when the device cannot be opened.
  virtual void open(int port) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Writes the whole text with no line end. Throws Failure(DeviceTimeout) when the radio does
  // not take it because clear-to-send stays off for 1000 ms; Failure(DeviceIoError) when the
  // port is not open or the device fails.
  virtual void write(std::string_view text) = 0;

  // A write in steps, for a program that waits for other input meanwhile rather than inside the
  // write. Puts the whole text to the device when the radio is clear to send, and returns true;
  // returns false, writing nothing, while clear-to-send is off (look again after kLineCheck).
  // Throws as write() does: Failure(DeviceTimeout) once clear-to-send has stayed off for 1000 ms
  // of such looks. A port that never waits simply writes.
  virtual bool put(std::string_view text) {
    write(text);
    return true;
  }
  // Whether everything put has left on the line; false while the device still holds some of it
  // (look again after kLineCheck). Throws Failure(DeviceTimeout) when the line has not moved for
  // 1000 ms. A port that cannot tell has sent everything.
  virtual bool sent() { return true; }
  // How long a write in steps waits before it looks at the line again.
  static constexpr std::chrono::milliseconds kLineCheck{10};

  // The number of received characters waiting (0 when the port is not open). Throws
  // Failure(DeviceIoError, origin SerialPort, the reason in its detail) once the link has
  // failed: the device hung up (unplugged, the other end of a pseudo-terminal closed) or the
  // connection dropped. A failed port stays failed until it is closed.
  virtual std::size_t waiting() = 0;
  // Takes up to n waiting characters without blocking. Throws as waiting() does.
  virtual std::string read(std::size_t n) = 0;

  // The modem lines of the open port; none when the device has none (a pseudo-terminal, a port
  // on the network) or the port is not open.
  virtual std::optional<ModemLines> modemLines() const { return std::nullopt; }

  // The program's word on what came over the port (an answer it does not believe, and why),
  // for the port's byte trace; a port that keeps no trace lets it go.
  virtual void note(std::string_view words) { static_cast<void>(words); }
};

}  // namespace quorvan
