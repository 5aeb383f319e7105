/*
 * Calls go on to the wrapped port; except in close, a Failure thrown there is noted in the trace
 * and rethrown unchanged, so callers see the port's own error. Those notes go through noteFailure,
 * which compares each with the last one. Opening forgets that last text, so the same failure is
 * noted afresh after every attempt to open.
 */
#include "serial/traced_serial_port.hpp"

#include "base/failure.hpp"

namespace quorvan {

void TracedSerialPort::noteFailure(const std::string& what, const std::string& detail) {
  const std::string text = what + ": " + detail;
  // Only the latest text is compared, so two failures that take turns are noted each time.
  if (text == lastFailure_) return;
  lastFailure_ = text;
  tap_.note(text);
}

void TracedSerialPort::open(int port) {
  lastFailure_.clear();
  const std::string name = "COM" + std::to_string(port) + " (" +
                           (port == 1   ? settings_.com1
                            : port == 2 ? settings_.com2
                                        : "none") +
                           ")";
  try {
    port_.open(port);
  } catch (const Failure& failure) {
    noteFailure(name + " did not open", failure.detail());
    throw;
  }
  tap_.note("opened " + name);
}

void TracedSerialPort::close() {
  if (port_.isOpen()) tap_.note("closed");
  port_.close();
}

void TracedSerialPort::write(std::string_view text) {
  // Traced before the write, so the bytes stand in the trace even when the write throws.
  tap_.sent(text);
  try {
    port_.write(text);
  } catch (const Failure& failure) {
    noteFailure("the write failed", failure.detail());
    throw;
  }
}

bool TracedSerialPort::put(std::string_view text) {
  try {
    // Text the port does not take is not traced, so offering it again does not record it twice.
    if (!port_.put(text)) return false;
  } catch (const Failure& failure) {
    tap_.sent(text);
    noteFailure("the write failed", failure.detail());
    throw;
  }
  tap_.sent(text);
  return true;
}

bool TracedSerialPort::sent() {
  try {
    return port_.sent();
  } catch (const Failure& failure) {
    noteFailure("the write failed", failure.detail());
    throw;
  }
}

std::size_t TracedSerialPort::waiting() {
  try {
    return port_.waiting();
  } catch (const Failure& failure) {
    noteFailure("the link failed", failure.detail());
    throw;
  }
}

std::string TracedSerialPort::read(std::size_t n) {
  try {
    std::string text = port_.read(n);
    tap_.received(text);
    return text;
  } catch (const Failure& failure) {
    noteFailure("the link failed", failure.detail());
    throw;
  }
}

}  // namespace quorvan
