// Virtual time: the monotonic clock moves only when the test (or a fake, for the time a step of
// its takes) moves it; the wall clock says what the test sets, at first 03-15-2025 14:05:09.
#pragma once

#include <chrono>

#include "platform/clocks.hpp"
#include "support/fake_machine.hpp"

namespace quorvan::testing {

class FakeClocks : public Clocks {
 public:
  explicit FakeClocks(FakeMachine& machine) : machine_(machine) {}

  // --- the test's side ---
  // Moves the clock on; a wait whose time-out has then passed ends.
  void advance(std::chrono::milliseconds by) {
    FakeMachine::Lock lock(machine_.mutex);
    now_ += by;
    machine_.changed.notify_all();
  }
  void setLocalDateTime(LocalDateTime when) {
    FakeMachine::Lock lock(machine_.mutex);
    local_ = when;
  }

  // --- the program's side ---
  std::chrono::steady_clock::time_point now() override {
    FakeMachine::Lock lock(machine_.mutex);
    return now_;
  }
  LocalDateTime localDateTime() override {
    FakeMachine::Lock lock(machine_.mutex);
    return local_;
  }

  // --- for the other fakes, with the machine's lock held ---
  std::chrono::steady_clock::time_point nowLocked() const { return now_; }
  void advanceLocked(std::chrono::milliseconds by) { now_ += by; }

 private:
  FakeMachine& machine_;
  std::chrono::steady_clock::time_point now_{};
  LocalDateTime local_{2025, 3, 15, 14, 5, 9};
};

}  // namespace quorvan::testing
