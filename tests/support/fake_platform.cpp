#include "support/fake_platform.hpp"

#include <stdexcept>

#include "core/failure.hpp"
#include "core/program.hpp"

namespace quorvan::testing {

using Lock = std::unique_lock<std::mutex>;

void FakeSerialPort::open(int port) {
  // Called on the program thread; the owner's lock is not held there.
  Lock lock(owner_.mutex_);
  owner_.openCounts_[port]++;
  if (auto it = owner_.refusedPorts_.find(port); it != owner_.refusedPorts_.end()) {
    throw Failure(FailureCode::DeviceIoError, it->second);
  }
  openPort_ = port;
  owner_.radioToProgram_.clear();
}

void FakeSerialPort::close() {
  openPort_ = 0;
}

void FakeSerialPort::write(std::string_view text) {
  Lock lock(owner_.mutex_);
  if (openPort_ == 0) throw Failure(FailureCode::DeviceIoError, "port not open");
  if (!owner_.clearToSend_) {
    owner_.clock_ += std::chrono::milliseconds(1000);
    throw Failure(FailureCode::DeviceTimeout, "clear-to-send stayed off");
  }
  owner_.programToRadio_.emplace_back(text);
}

std::size_t FakeSerialPort::waiting() {
  Lock lock(owner_.mutex_);
  return openPort_ == 0 ? 0 : owner_.radioToProgram_.size();
}

std::string FakeSerialPort::read(std::size_t n) {
  Lock lock(owner_.mutex_);
  if (openPort_ == 0) return {};
  std::string out = owner_.radioToProgram_.substr(0, n);
  owner_.radioToProgram_.erase(0, out.size());
  return out;
}

FakePlatform::FakePlatform() : serial_(*this) {}

FakePlatform::~FakePlatform() {
  {
    Lock lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void FakePlatform::start() {
  {
    Lock lock(mutex_);
    started_ = true;
  }
  thread_ = std::thread([this] { runProgramThread(); });
  settle();
}

void FakePlatform::runProgramThread() {
  try {
    const int status = runProgram(*this);
    Lock lock(mutex_);
    exitStatus_ = status;
  } catch (const Stop&) {
  } catch (...) {
    Lock lock(mutex_);
    programError_ = std::current_exception();
  }
  Lock lock(mutex_);
  ended_ = true;
  cv_.notify_all();
}

void FakePlatform::settle() {
  Lock lock(mutex_);
  cv_.wait(lock, [this] { return ended_ || (idle_ && !inputReadyLocked(idleWhat_)); });
  if (programError_) {
    auto error = programError_;
    programError_ = nullptr;
    lock.unlock();
    std::rethrow_exception(error);
  }
}

void FakePlatform::notifyInputLocked() {
  cv_.notify_all();
}

void FakePlatform::type(std::string_view text) {
  Lock lock(mutex_);
  for (char c : text) keys_.push_back(KeyCode::plain(c));
  notifyInputLocked();
}

void FakePlatform::press(const KeyCode& key) {
  Lock lock(mutex_);
  keys_.push_back(key);
  notifyInputLocked();
}

void FakePlatform::radioSends(std::string_view text) {
  Lock lock(mutex_);
  radioToProgram_ += text;
  notifyInputLocked();
}

std::vector<std::string> FakePlatform::radioReceived() const {
  Lock lock(mutex_);
  return programToRadio_;
}

void FakePlatform::clearRadioReceived() {
  Lock lock(mutex_);
  programToRadio_.clear();
  takenWrites_ = 0;
}

std::vector<std::string> FakePlatform::takeRadioReceived() {
  Lock lock(mutex_);
  std::vector<std::string> out(programToRadio_.begin() + static_cast<long>(takenWrites_),
                               programToRadio_.end());
  takenWrites_ = programToRadio_.size();
  return out;
}

void FakePlatform::refusePort(int port, std::string reason) {
  Lock lock(mutex_);
  refusedPorts_[port] = std::move(reason);
}

void FakePlatform::setClearToSend(bool clear) {
  Lock lock(mutex_);
  clearToSend_ = clear;
}

Screen FakePlatform::shownScreen() const {
  Lock lock(mutex_);
  return shown_;
}

int FakePlatform::beeps() const {
  Lock lock(mutex_);
  return beeps_;
}

bool FakePlatform::ended() const {
  Lock lock(mutex_);
  return ended_;
}

std::optional<int> FakePlatform::exitStatus() const {
  Lock lock(mutex_);
  return exitStatus_;
}

int FakePlatform::openCount(int port) const {
  Lock lock(mutex_);
  auto it = openCounts_.find(port);
  return it == openCounts_.end() ? 0 : it->second;
}

int FakePlatform::currentPort() const {
  return serial_.openPort_;
}

std::size_t FakePlatform::unreadRadioCharacters() const {
  Lock lock(mutex_);
  return radioToProgram_.size();
}

void FakePlatform::present(const Screen& screen) {
  Lock lock(mutex_);
  shown_ = screen;
}

void FakePlatform::beep() {
  Lock lock(mutex_);
  ++beeps_;
}

std::optional<KeyCode> FakePlatform::readKey() {
  Lock lock(mutex_);
  if (keys_.empty()) return std::nullopt;
  KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

bool FakePlatform::inputReadyLocked(WaitFor what) const {
  const auto bits = static_cast<unsigned>(what);
  if ((bits & static_cast<unsigned>(WaitFor::Keys)) && !keys_.empty()) return true;
  if ((bits & static_cast<unsigned>(WaitFor::Radio)) && serial_.openPort_ != 0 &&
      !radioToProgram_.empty()) {
    return true;
  }
  return false;
}

void FakePlatform::wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) {
  Lock lock(mutex_);
  if (stopping_) throw Stop{};
  if (inputReadyLocked(what)) return;
  if (timeout) {
    // Nothing is scheduled in virtual time: the pause simply runs out.
    clock_ += *timeout;
    return;
  }
  idle_ = true;
  idleWhat_ = what;
  cv_.notify_all();
  cv_.wait(lock, [&] { return stopping_ || inputReadyLocked(what); });
  idle_ = false;
  if (stopping_) throw Stop{};
}

std::chrono::steady_clock::time_point FakePlatform::now() {
  Lock lock(mutex_);
  return clock_;
}

LocalDateTime FakePlatform::localDateTime() {
  return {2025, 3, 15, 14, 5, 9};
}

void FakePlatform::runShell() {}

}  // namespace quorvan::testing
