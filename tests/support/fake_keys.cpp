/*
 * Queues the test's keys in the order typed and hands them to the program from the front, waking
 * the machine's waits whenever keys are added.
 */
#include "support/fake_keys.hpp"

namespace quorvan::testing {

using Lock = FakeMachine::Lock;

void FakeKeys::type(std::string_view text) {
  Lock lock(machine_.mutex);
  for (char c : text) keys_.push_back(KeyCode::plain(c));
  machine_.changed.notify_all();
}

void FakeKeys::press(const KeyCode& key) {
  Lock lock(machine_.mutex);
  keys_.push_back(key);
  machine_.changed.notify_all();
}

void FakeKeys::press(std::span<const KeyCode> keys) {
  Lock lock(machine_.mutex);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  machine_.changed.notify_all();
}

void FakeKeys::clear() {
  Lock lock(machine_.mutex);
  keys_.clear();
}

std::optional<KeyCode> FakeKeys::lastTaken() const {
  Lock lock(machine_.mutex);
  return lastTaken_;
}

std::optional<KeyCode> FakeKeys::readKey() {
  KeyCode key;
  {
    Lock lock(machine_.mutex);
    if (keys_.empty()) return std::nullopt;
    key = keys_.front();
    keys_.pop_front();
    lastTaken_ = key;
  }
  // The hook runs after the lock is released, as the mutex is not recursive: a hook that types
  // more keys would otherwise block itself.
  if (onTaken) onTaken(key);
  return key;
}

}  // namespace quorvan::testing
