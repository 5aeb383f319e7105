#include "support/fake_platform.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/failure.hpp"
#include "flow/program.hpp"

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
  owner_.hangUpReason_.clear();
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
  owner_.lastRadioWriteAt_ = owner_.clock_;
}

std::size_t FakeSerialPort::waiting() {
  Lock lock(owner_.mutex_);
  if (openPort_ == 0) return 0;
  if (!owner_.hangUpReason_.empty()) owner_.throwHangUpLocked();
  return owner_.radioToProgram_.size();
}

std::string FakeSerialPort::read(std::size_t n) {
  Lock lock(owner_.mutex_);
  if (openPort_ == 0) return {};
  if (!owner_.hangUpReason_.empty()) owner_.throwHangUpLocked();
  if (owner_.readsFail_) throw Failure(FailureCode::DeviceIoError, "read failed");
  std::string out = owner_.radioToProgram_.substr(0, n);
  owner_.radioToProgram_.erase(0, out.size());
  return out;
}

void FakeSerialPort::note(std::string_view words) {
  Lock lock(owner_.mutex_);
  owner_.serialNotes_.emplace_back(words);
}

// One open file of FakeTextFiles: a reader works on the text as it was when it was opened.
class FakeTextFile : public TextFile {
 public:
  FakeTextFile(FakeTextFiles& owner, std::string name, FileAccess access, std::string text)
      : owner_(owner), name_(std::move(name)), access_(access), text_(std::move(text)) {}

  std::optional<std::string> readLine() override {
    startReading();
    if (pos_ >= text_.size()) return std::nullopt;
    const auto lf = text_.find('\n', pos_);
    const auto end = lf == std::string::npos ? text_.size() : lf;
    std::string line = text_.substr(pos_, end - pos_);
    counted(end - pos_ + (lf == std::string::npos ? 0 : 1));
    pos_ = lf == std::string::npos ? text_.size() : lf + 1;
    // As on Linux, a CR is part of a line end only before its LF.
    if (lf != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  std::string readAll() override {
    startReading();
    std::string rest = text_.substr(pos_);
    counted(rest.size());
    pos_ = text_.size();
    return rest;
  }

  std::string readPiece(std::size_t most) override {
    startReading();
    std::string piece = text_.substr(std::min(pos_, text_.size()), most);
    counted(piece.size());
    pos_ += piece.size();
    return piece;
  }

  void write(std::string_view text) override {
    Lock lock(owner_.mutex_);
    if (closed_ || access_ == FileAccess::Read) notOpenFor("writing");
    owner_.takeArmedFailure(FileStep::Write, name_);
    owner_.files_[name_] += text;
  }

  void close() override {
    Lock lock(owner_.mutex_);
    if (closed_) return;
    closed_ = true;
    owner_.takeArmedFailure(FileStep::Close, name_);
  }

 private:
  void counted(std::size_t characters) {
    Lock lock(owner_.mutex_);
    owner_.read_[name_] += characters;
  }
  void startReading() {
    Lock lock(owner_.mutex_);
    if (closed_ || access_ != FileAccess::Read) notOpenFor("reading");
    owner_.takeArmedFailure(FileStep::Read, name_);
  }
  [[noreturn]] void notOpenFor(const char* what) const {
    throw Failure(FailureCode::DeviceIoError, name_ + " is not open for " + what,
                  FailureOrigin::File);
  }

  FakeTextFiles& owner_;
  std::string name_;
  FileAccess access_;
  std::string text_;  // what a reader reads
  std::size_t pos_ = 0;
  bool closed_ = false;
};

void FakeTextFiles::put(const std::string& name, std::string text) {
  Lock lock(mutex_);
  files_[name] = std::move(text);
  read_[name] = 0;
}

std::size_t FakeTextFiles::charactersRead(const std::string& name) const {
  Lock lock(mutex_);
  const auto it = read_.find(name);
  return it == read_.end() ? 0 : it->second;
}

std::optional<std::string> FakeTextFiles::text(const std::string& name) const {
  Lock lock(mutex_);
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> FakeTextFiles::names() const {
  Lock lock(mutex_);
  std::vector<std::string> out;
  for (const auto& entry : files_) out.push_back(entry.first);
  return out;
}

void FakeTextFiles::failNext(FileStep step, FailureCode code) {
  Lock lock(mutex_);
  armed_[step] = code;
}

void FakeTextFiles::takeArmedFailure(FileStep step, const std::string& name) {
  auto it = armed_.find(step);
  if (it == armed_.end()) return;
  const FailureCode code = it->second;
  armed_.erase(it);
  throw Failure(code, name + ": failure made by the test", FailureOrigin::File);
}

std::unique_ptr<TextFile> FakeTextFiles::open(const std::string& name, FileAccess access) {
  Lock lock(mutex_);
  takeArmedFailure(FileStep::Open, name);
  std::string text;
  switch (access) {
    case FileAccess::Read: {
      auto it = files_.find(name);
      if (it == files_.end()) {
        throw Failure(FailureCode::FileNotFound, name + ": no such file", FailureOrigin::File);
      }
      text = it->second;
      break;
    }
    case FileAccess::Write:
      files_[name].clear();
      break;
    case FileAccess::Append:
      files_[name];
      break;
  }
  return std::make_unique<FakeTextFile>(*this, name, access, std::move(text));
}

void FakeTextFiles::rename(const std::string& from, const std::string& to) {
  Lock lock(mutex_);
  takeArmedFailure(FileStep::Rename, to);
  auto it = files_.find(from);
  if (it == files_.end()) {
    throw Failure(FailureCode::DiskNotReady, from + ": no such file", FailureOrigin::File);
  }
  std::string text = std::move(it->second);
  files_.erase(it);
  files_[to] = std::move(text);
}

void FakeTextFiles::remove(const std::string& name) noexcept {
  Lock lock(mutex_);
  files_.erase(name);
}

std::vector<ClientInput> FakeClientLinks::take() {
  Lock lock(owner_.mutex_);
  std::vector<ClientInput> out;
  out.swap(arrivals_);
  return out;
}

void FakeClientLinks::send(ClientId client, std::string_view text) {
  Lock lock(owner_.mutex_);
  auto it = clients_.find(client);
  if (it == clients_.end() || it->second.gone || it->second.closedByProgram) return;
  it->second.sent += text;
  it->second.lastSentAt = owner_.clock_;
}

void FakeClientLinks::close(ClientId client) {
  Lock lock(owner_.mutex_);
  auto it = clients_.find(client);
  if (it == clients_.end() || it->second.closedByProgram) return;
  it->second.closedByProgram = true;
  if (!it->second.gone) {
    arrivals_.push_back({ClientInput::Kind::Closed, client, {}, it->second.port});
  }
}

FakePlatform::FakePlatform() : serial_(*this), clients_(*this) {}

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
    const int status = program_ ? program_(*this) : runProgram(*this);
    Lock lock(mutex_);
    exitStatus_ = status;
  } catch (const Stop&) {
  } catch (const TerminationRequest& request) {
    Lock lock(mutex_);
    termination_ = request;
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
  cv_.wait(lock, [this] {
    return ended_ || (idle_ && !inputReadyLocked(idleWhat_) && !idleTimeOverLocked());
  });
  if (programError_) {
    auto error = programError_;
    programError_ = nullptr;
    lock.unlock();
    std::rethrow_exception(error);
  }
}

void FakePlatform::arriveTogether(const std::function<void()>& arrivals) {
  {
    Lock lock(mutex_);
    holding_ = true;
  }
  arrivals();
  Lock lock(mutex_);
  holding_ = false;
  notifyInputLocked();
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

void FakePlatform::press(std::initializer_list<KeyCode> keys) {
  Lock lock(mutex_);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  notifyInputLocked();
}

void FakePlatform::radioSends(std::string_view text) {
  Lock lock(mutex_);
  radioToProgram_ += text;
  notifyInputLocked();
}

void FakePlatform::enableSharing() {
  Lock lock(mutex_);
  sharing_ = true;
}

ClientId FakePlatform::connectClient(SharedPort port, std::string peer) {
  Lock lock(mutex_);
  const ClientId id = clients_.nextId_++;
  clients_.clients_[id].port = port;
  clients_.arrivals_.push_back({ClientInput::Kind::Connected, id, {}, port, std::move(peer)});
  notifyInputLocked();
  return id;
}

void FakePlatform::clientSends(ClientId client, std::string_view text) {
  Lock lock(mutex_);
  const auto it = clients_.clients_.find(client);
  const SharedPort port = it == clients_.clients_.end() ? kRigctlPort : it->second.port;
  clients_.arrivals_.push_back({ClientInput::Kind::Received, client, std::string(text), port});
  notifyInputLocked();
}

void FakePlatform::clientEndsInput(ClientId client) {
  Lock lock(mutex_);
  auto it = clients_.clients_.find(client);
  if (it == clients_.clients_.end() || it->second.gone) return;
  clients_.arrivals_.push_back({ClientInput::Kind::InputEnded, client, {}, it->second.port});
  notifyInputLocked();
}

void FakePlatform::disconnectClient(ClientId client) {
  Lock lock(mutex_);
  auto it = clients_.clients_.find(client);
  if (it == clients_.clients_.end() || it->second.gone) return;
  it->second.gone = true;
  if (!it->second.closedByProgram) {
    clients_.arrivals_.push_back({ClientInput::Kind::Closed, client, {}, it->second.port});
  }
  notifyInputLocked();
}

std::string FakePlatform::takeClientAnswer(ClientId client) {
  Lock lock(mutex_);
  auto it = clients_.clients_.find(client);
  if (it == clients_.clients_.end()) return {};
  std::string out;
  out.swap(it->second.sent);
  return out;
}

std::optional<std::chrono::steady_clock::time_point> FakePlatform::lastAnsweredAt(
    ClientId client) const {
  Lock lock(mutex_);
  auto it = clients_.clients_.find(client);
  if (it == clients_.clients_.end()) return std::nullopt;
  return it->second.lastSentAt;
}

bool FakePlatform::clientClosed(ClientId client) const {
  Lock lock(mutex_);
  auto it = clients_.clients_.find(client);
  return it != clients_.clients_.end() && it->second.closedByProgram;
}

std::optional<std::chrono::steady_clock::time_point> FakePlatform::lastRadioWriteAt() const {
  Lock lock(mutex_);
  return lastRadioWriteAt_;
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

std::vector<std::string> FakePlatform::takeSerialNotes() {
  Lock lock(mutex_);
  return std::exchange(serialNotes_, {});
}

void FakePlatform::refusePort(int port, std::string reason) {
  Lock lock(mutex_);
  refusedPorts_[port] = std::move(reason);
}

void FakePlatform::setReadsFail(bool fail) {
  Lock lock(mutex_);
  readsFail_ = fail;
}

void FakePlatform::sendSignal(int signal) {
  Lock lock(mutex_);
  pendingSignal_ = signal;
  notifyInputLocked();
}

std::optional<TerminationRequest> FakePlatform::termination() const {
  Lock lock(mutex_);
  return termination_;
}

void FakePlatform::hangUp(std::string reason) {
  Lock lock(mutex_);
  hangUpReason_ = std::move(reason);
  notifyInputLocked();
}

void FakePlatform::throwHangUpLocked() const {
  throw Failure(FailureCode::DeviceIoError, hangUpReason_, FailureOrigin::SerialPort);
}

void FakePlatform::advanceClock(std::chrono::milliseconds by) {
  Lock lock(mutex_);
  clock_ += by;
  notifyInputLocked();
}

bool FakePlatform::idleTimeOverLocked() const {
  return idleUntil_ && clock_ >= *idleUntil_;
}

void FakePlatform::setClearToSend(bool clear) {
  Lock lock(mutex_);
  clearToSend_ = clear;
}

Screen FakePlatform::shownScreen() const {
  Lock lock(mutex_);
  if (consoleRows_ >= Screen::kRows) return shown_;
  Screen picture = shortPicture_ != nullptr ? shortPicture_(shown_) : shown_;
  picture.writeAt(Screen::kRows, 1, 7, 0, std::string(Screen::kCols, ' '));
  return picture;
}

void FakePlatform::setConsoleRows(int rows) {
  Lock lock(mutex_);
  consoleRows_ = rows;
}

void FakePlatform::setShortConsolePicture(ShortConsolePicture picture) {
  Lock lock(mutex_);
  shortPicture_ = picture;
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
  if (pendingSignal_ != 0) return true;
  const auto bits = static_cast<unsigned>(what);
  if ((bits & static_cast<unsigned>(WaitFor::Keys)) && !keys_.empty()) return true;
  if ((bits & static_cast<unsigned>(WaitFor::Radio)) && serial_.openPort_ != 0 &&
      (!radioToProgram_.empty() || !hangUpReason_.empty())) {
    return true;
  }
  if ((bits & static_cast<unsigned>(WaitFor::Clients)) && sharing_ && !clients_.arrivals_.empty()) {
    return true;
  }
  return false;
}

void FakePlatform::wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) {
  Lock lock(mutex_);
  if (stopping_) throw Stop{};
  if (const int signal = std::exchange(pendingSignal_, 0); signal != 0) {
    throw TerminationRequest{signal};
  }
  if (!holding_ && inputReadyLocked(what)) return;
  const bool keys = (static_cast<unsigned>(what) & static_cast<unsigned>(WaitFor::Keys)) != 0;
  if (timeout && !keys) {
    // Nothing is scheduled in virtual time: the pause simply runs out.
    clock_ += *timeout;
    return;
  }
  // A wait for the user: it lasts until a key comes, the radio sends, or the test moves the
  // clock past its time-out.
  idle_ = true;
  idleWhat_ = what;
  idleUntil_.reset();
  if (timeout) idleUntil_ = clock_ + *timeout;
  cv_.notify_all();
  cv_.wait(lock, [&] {
    return stopping_ || (!holding_ && inputReadyLocked(what)) || idleTimeOverLocked();
  });
  idle_ = false;
  idleUntil_.reset();
  if (stopping_) throw Stop{};
  if (const int signal = std::exchange(pendingSignal_, 0); signal != 0) {
    throw TerminationRequest{signal};
  }
}

std::chrono::steady_clock::time_point FakePlatform::now() {
  Lock lock(mutex_);
  return clock_;
}

void FakePlatform::setLocalDateTime(LocalDateTime when) {
  Lock lock(mutex_);
  localDateTime_ = when;
}

LocalDateTime FakePlatform::localDateTime() {
  Lock lock(mutex_);
  return localDateTime_;
}

void FakePlatform::runShell() {}

}  // namespace quorvan::testing
