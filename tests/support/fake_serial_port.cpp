/*
 * Holds both directions of the radio link in memory: the radio's text collects in one string that
 * read() consumes from the front, while each successful write is appended to a list. Failures set
 * by the test stay as state that the program's calls check under the machine's lock and throw as
 * Failure. put() writes at once and may set a leaving time on the virtual clock, which sent() then
 * compares with the present. Hooks run with the lock released, so they may call back into the
 * port.
 */
#include "support/fake_serial_port.hpp"

#include <utility>

#include "base/failure.hpp"

namespace quorvan::testing {

using Lock = FakeMachine::Lock;

void FakeSerialPort::radioSends(std::string_view text) {
  Lock lock(machine_.mutex);
  fromRadio_ += text;
  machine_.changed.notify_all();
}

std::vector<std::string> FakeSerialPort::received() const {
  Lock lock(machine_.mutex);
  return written_;
}

void FakeSerialPort::clearReceived() {
  Lock lock(machine_.mutex);
  written_.clear();
  // The index must go back with the list, or takeReceived() would start past its end.
  takenWrites_ = 0;
}

std::vector<std::string> FakeSerialPort::takeReceived() {
  Lock lock(machine_.mutex);
  // Copies only what follows the last take: with three writes and takenWrites_ at 2, the third is
  // returned and the index becomes 3. received() still shows them all.
  std::vector<std::string> out(written_.begin() + static_cast<long>(takenWrites_), written_.end());
  takenWrites_ = written_.size();
  return out;
}

std::optional<std::chrono::steady_clock::time_point> FakeSerialPort::lastWriteAt() const {
  Lock lock(machine_.mutex);
  return lastWriteAt_;
}

std::vector<std::string> FakeSerialPort::takeNotes() {
  Lock lock(machine_.mutex);
  return std::exchange(notes_, {});
}

std::size_t FakeSerialPort::unread() const {
  Lock lock(machine_.mutex);
  return fromRadio_.size();
}

void FakeSerialPort::refusePort(int port, std::string reason) {
  Lock lock(machine_.mutex);
  refusedPorts_[port] = std::move(reason);
}

void FakeSerialPort::refuseNextOpen(std::string reason) {
  Lock lock(machine_.mutex);
  refuseNextOpen_ = std::move(reason);
}

void FakeSerialPort::setClearToSend(bool clear) {
  Lock lock(machine_.mutex);
  clearToSend_ = clear;
}

void FakeSerialPort::setReadsFail(bool fail) {
  Lock lock(machine_.mutex);
  readsFail_ = fail;
}

void FakeSerialPort::hangUp(std::string reason) {
  Lock lock(machine_.mutex);
  hangUpReason_ = std::move(reason);
  machine_.changed.notify_all();
}

int FakeSerialPort::openCount(int port) const {
  Lock lock(machine_.mutex);
  const auto it = openCounts_.find(port);
  return it == openCounts_.end() ? 0 : it->second;
}

int FakeSerialPort::closes() const {
  Lock lock(machine_.mutex);
  return closes_;
}

int FakeSerialPort::currentPort() const {
  Lock lock(machine_.mutex);
  return openPort_;
}

int FakeSerialPort::looks() const {
  Lock lock(machine_.mutex);
  return looks_;
}

void FakeSerialPort::open(int port) {
  Lock lock(machine_.mutex);
  // Refused attempts count too. The one-time refusal goes first and is used up, while a port in
  // refusedPorts_ stays refused; either leaves the open port and its unread text as they were.
  openCounts_[port]++;
  if (refuseNextOpen_) {
    throw Failure(FailureCode::DeviceIoError, *std::exchange(refuseNextOpen_, std::nullopt));
  }
  if (const auto it = refusedPorts_.find(port); it != refusedPorts_.end()) {
    throw Failure(FailureCode::DeviceIoError, it->second);
  }
  openPort_ = port;
  fromRadio_.clear();
  hangUpReason_.clear();
}

void FakeSerialPort::close() {
  Lock lock(machine_.mutex);
  if (openPort_ != 0) ++closes_;
  openPort_ = 0;
}

bool FakeSerialPort::isOpen() const {
  Lock lock(machine_.mutex);
  return openPort_ != 0;
}

void FakeSerialPort::write(std::string_view text) {
  {
    Lock lock(machine_.mutex);
    if (openPort_ == 0) throw Failure(FailureCode::DeviceIoError, "port not open");
    if (!clearToSend_) {
      // The time-out passes on the virtual clock, and the text is neither recorded nor given to
      // onWrite.
      clocks_.advanceLocked(std::chrono::milliseconds(1000));
      throw Failure(FailureCode::DeviceTimeout, "clear-to-send stayed off");
    }
    written_.emplace_back(text);
    lastWriteAt_ = clocks_.nowLocked();
  }
  if (onWrite) onWrite(text);
}

bool FakeSerialPort::put(std::string_view text) {
  write(text);
  if (!whileLeaving) return true;
  if (std::optional<Leaving> leaving = whileLeaving(text)) {
    Lock lock(machine_.mutex);
    leavesAt_ = clocks_.nowLocked() + leaving->takes;
    left_ = std::move(leaving->left);
  }
  return true;
}

bool FakeSerialPort::sent() {
  {
    Lock lock(machine_.mutex);
    if (!leavesAt_) return true;
    // A text put at 0 that takes 30 ms is still leaving at 29 and gone at 30.
    if (clocks_.nowLocked() < *leavesAt_) return false;
    leavesAt_.reset();
  }
  // left_ is emptied before the call, so it runs once and may itself put another text.
  if (const auto left = std::exchange(left_, nullptr)) left();
  return true;
}

std::size_t FakeSerialPort::waiting() {
  Lock lock(machine_.mutex);
  ++looks_;
  if (openPort_ == 0) return 0;
  // A hang-up is reported even when unread text remains; the program cannot read that text any
  // more, as open() clears it along with the reason.
  if (!hangUpReason_.empty()) throwHangUpLocked();
  return fromRadio_.size();
}

std::string FakeSerialPort::read(std::size_t n) {
  Lock lock(machine_.mutex);
  ++looks_;
  if (openPort_ == 0) return {};
  if (!hangUpReason_.empty()) throwHangUpLocked();
  if (readsFail_) throw Failure(FailureCode::DeviceIoError, "read failed");
  std::string out = fromRadio_.substr(0, n);
  fromRadio_.erase(0, out.size());
  return out;
}

void FakeSerialPort::note(std::string_view words) {
  Lock lock(machine_.mutex);
  notes_.emplace_back(words);
}

void FakeSerialPort::throwHangUpLocked() const {
  throw Failure(FailureCode::DeviceIoError, hangUpReason_, FailureOrigin::SerialPort);
}

}  // namespace quorvan::testing
