// The user's shell, which returns at once: the test counts the runs, and may act as the shell
// runs (or make it fail to start, by throwing the failure).
#pragma once

#include <functional>

#include "platform/shell.hpp"
#include "support/fake_machine.hpp"

namespace quorvan::testing {

class FakeShell : public Shell {
 public:
  explicit FakeShell(FakeMachine& machine) : machine_(machine) {}

  // --- the test's side ---
  int runs() const {
    FakeMachine::Lock lock(machine_.mutex);
    return runs_;
  }
  // Runs while the shell runs, on the program's thread.
  std::function<void()> onRun;

  // --- the program's side ---
  void run() override {
    {
      FakeMachine::Lock lock(machine_.mutex);
      ++runs_;
    }
    if (onRun) onRun();
  }

 private:
  FakeMachine& machine_;
  int runs_ = 0;
};

}  // namespace quorvan::testing
