// The one wait of the program: for keys, the radio, the shared ports' clients, or a time.
#pragma once

#include <chrono>
#include <optional>

namespace quorvan {

enum class WaitFor : unsigned {
  Nothing = 0,  // only the time-out ends the wait
  Keys = 1,
  Radio = 2,
  KeysAndRadio = 3,
  Clients = 4,  // a client connected, sent something or went away
};

constexpr WaitFor operator|(WaitFor a, WaitFor b) {
  return static_cast<WaitFor>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool waitsFor(WaitFor what, WaitFor part) {
  return (static_cast<unsigned>(what) & static_cast<unsigned>(part)) != 0;
}

class Waiter {
 public:
  virtual ~Waiter() = default;

  // Blocks until one of the named sources has something waiting, or the time-out passes (no
  // time-out: only input ends the wait). Returns at once when something is already waiting. A
  // failed radio link counts as something waiting: the port's waiting() then reports it.
  // Throws TerminationRequest when the program is asked to end by a signal.
  virtual void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) = 0;
};

}  // namespace quorvan
