// What the fakes of one platform share: one lock over all their state, so that the program's
// thread and the test's see every change whole, and the word that something changed (input
// arrived, the program settled or ended), on which a wait sleeps. A fake never calls out (to a
// hook of the test's) with the lock held.
#pragma once

#include <condition_variable>
#include <mutex>

namespace quorvan::testing {

struct FakeMachine {
  using Lock = std::unique_lock<std::mutex>;

  std::mutex mutex;
  std::condition_variable changed;
};

}  // namespace quorvan::testing
