// The serial port to the radio, and the modem lines it reads.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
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

  // What a write does with the time it must wait, for clear-to-send or for its text to leave on
  // the line: given the longest it may take, it waits for other input and may answer it. It
  // writes nothing to the port.
  using Meanwhile = std::function<void(std::chrono::milliseconds)>;
  // As write(), but the port spends its waits in `meanwhile` rather than asleep; the text has
  // gone whole to the device before any wait for it to leave. A port that never waits simply
  // writes.
  virtual void writeSpendingWaits(std::string_view text, const Meanwhile& meanwhile) {
    static_cast<void>(meanwhile);
    write(text);
  }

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
