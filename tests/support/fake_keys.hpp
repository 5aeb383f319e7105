// The keys typed, in memory: the test types them, the program takes them one at a time.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "platform/key_input.hpp"
#include "support/fake_machine.hpp"

namespace quorvan::testing {

class FakeKeys : public KeyInput {
 public:
  explicit FakeKeys(FakeMachine& machine) : machine_(machine) {}

  // --- the test's side ---
  // Each character of text is one key.
  void type(std::string_view text);
  void press(const KeyCode& key);
  // Keys typed together: they are all waiting before the program looks again.
  void press(std::initializer_list<KeyCode> keys) { press(std::span(keys.begin(), keys.size())); }
  void press(std::span<const KeyCode> keys);
  // Forgets the keys the program has not taken.
  void clear();
  // Whether keys wait for the program to take them.
  bool waiting() const {
    FakeMachine::Lock lock(machine_.mutex);
    return !keys_.empty();
  }
  // The key the program took last, if any.
  std::optional<KeyCode> lastTaken() const;
  // Each key as the program takes it, on the program's thread.
  std::function<void(const KeyCode&)> onTaken;

  // --- the program's side ---
  std::optional<KeyCode> readKey() override;

  // --- for a wait, with the machine's lock held ---
  bool waitingLocked() const { return !keys_.empty(); }

 private:
  FakeMachine& machine_;
  std::deque<KeyCode> keys_;
  std::optional<KeyCode> lastTaken_;
};

}  // namespace quorvan::testing
