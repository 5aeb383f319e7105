/*
 * Runs the program on its own thread and keeps it in step with the test through one mutex, one
 * condition and the flags they guard. start() launches the thread and then settles; the program's
 * wait() marks itself idle and sleeps, which is what settle() looks for. Input, a signal or a
 * passed time-out ends that sleep, and the test calls settle() again to let the program catch up.
 * Whichever way the program finishes, its outcome is stored before ended_ is set.
 */
#include "support/fake_platform.hpp"

#include <utility>

#include "flow/program.hpp"

namespace quorvan::testing {

using Lock = FakeMachine::Lock;

FakePlatform::FakePlatform() = default;

FakePlatform::~FakePlatform() {
  {
    Lock lock(machine_.mutex);
    stopping_ = true;
  }
  // A sleeping wait() wakes and throws Stop, which unwinds the program and lets join() return.
  machine_.changed.notify_all();
  if (thread_.joinable()) thread_.join();
}

void FakePlatform::start() {
  {
    Lock lock(machine_.mutex);
    started_ = true;
  }
  thread_ = std::thread([this] { runProgramThread(); });
  settle();
}

void FakePlatform::runProgramThread() {
  try {
    const int status = program_ ? program_(*this) : runProgram(*this);
    Lock lock(machine_.mutex);
    exitStatus_ = status;
  } catch (const Stop&) {
  } catch (const TerminationRequest& request) {
    Lock lock(machine_.mutex);
    termination_ = request;
  } catch (...) {
    Lock lock(machine_.mutex);
    programError_ = std::current_exception();
  }
  Lock lock(machine_.mutex);
  ended_ = true;
  machine_.changed.notify_all();
}

void FakePlatform::settle() {
  Lock lock(machine_.mutex);
  machine_.changed.wait(lock, [this] {
    // idle_ stays true until the program's thread has really woken. If it waits for keys and the
    // test types one, the key still in the queue makes this false, so settle() cannot return
    // before the program has taken it.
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
    Lock lock(machine_.mutex);
    holding_ = true;
  }
  arrivals();
  Lock lock(machine_.mutex);
  holding_ = false;
  // Arrivals notified while holding_ was set, when the wait could not end on them, so it must be
  // woken once more.
  machine_.changed.notify_all();
}

void FakePlatform::sendSignal(int signal) {
  Lock lock(machine_.mutex);
  pendingSignal_ = signal;
  machine_.changed.notify_all();
}

std::optional<TerminationRequest> FakePlatform::termination() const {
  Lock lock(machine_.mutex);
  return termination_;
}

bool FakePlatform::ended() const {
  Lock lock(machine_.mutex);
  return ended_;
}

std::optional<int> FakePlatform::exitStatus() const {
  Lock lock(machine_.mutex);
  return exitStatus_;
}

void FakePlatform::enableSharing() {
  Lock lock(machine_.mutex);
  sharing_ = true;
}

ClientLinks* FakePlatform::clients() {
  Lock lock(machine_.mutex);
  return sharing_ ? &clients_ : nullptr;
}

bool FakePlatform::idleTimeOverLocked() const {
  // With a wait of 500 ms begun at 0, the clock at 499 keeps it idle and at 500 ends it.
  return idleUntil_ && clocks_.nowLocked() >= *idleUntil_;
}

bool FakePlatform::inputReadyLocked(WaitFor what) const {
  if (pendingSignal_ != 0) return true;
  if (waitsFor(what, WaitFor::Keys) && keys_.waitingLocked()) return true;
  if (waitsFor(what, WaitFor::Radio) && serial_.hasNewsLocked()) return true;
  return waitsFor(what, WaitFor::Clients) && sharing_ && clients_.waitingLocked();
}

void FakePlatform::wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) {
  if (onWait) onWait(what, timeout);
  Lock lock(machine_.mutex);
  if (stopping_) throw Stop{};
  // The signal is cleared as it is thrown, so one sendSignal() ends one wait, ahead of any input.
  if (const int signal = std::exchange(pendingSignal_, 0); signal != 0) {
    throw TerminationRequest{signal};
  }
  if (!holding_ && inputReadyLocked(what)) return;
  if (timeout && !waitsFor(what, WaitFor::Keys)) {
    // Nothing is scheduled in virtual time: the pause simply runs out.
    clocks_.advanceLocked(*timeout);
    return;
  }
  // A wait for the user: it lasts until a key comes, the radio sends, or the test moves the
  // clock past its time-out.
  idle_ = true;
  idleWhat_ = what;
  idleUntil_.reset();
  if (timeout) idleUntil_ = clocks_.nowLocked() + *timeout;
  machine_.changed.notify_all();
  machine_.changed.wait(lock, [&] {
    return stopping_ || (!holding_ && inputReadyLocked(what)) || idleTimeOverLocked();
  });
  idle_ = false;
  idleUntil_.reset();
  if (stopping_) throw Stop{};
  if (const int signal = std::exchange(pendingSignal_, 0); signal != 0) {
    throw TerminationRequest{signal};
  }
}

}  // namespace quorvan::testing
