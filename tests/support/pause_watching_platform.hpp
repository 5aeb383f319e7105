// A fake platform that also keeps, for every pause during which received data is not looked at
// (the meter bars' pauses inside the answer handling), the screen the user saw and how long it
// stood.
#pragma once

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "support/fake_platform.hpp"

namespace quorvan::testing {

class PauseWatchingPlatform : public FakePlatform {
 public:
  struct HeldPause {
    Screen shown;
    std::chrono::milliseconds length;
  };

  PauseWatchingPlatform() {
    onWait = [this](WaitFor what, std::optional<std::chrono::milliseconds> timeout) {
      if (what == WaitFor::Nothing && timeout) held_.push_back({shownScreen(), *timeout});
    };
  }
  std::vector<HeldPause> takeHeldPauses() { return std::exchange(held_, {}); }

 private:
  std::vector<HeldPause> held_;
};

}  // namespace quorvan::testing
