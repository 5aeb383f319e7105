// Turns termination signals into a readable pipe, so a poll loop can end cleanly on them: while
// the SignalPipe lives, each of the signals writes one byte into the pipe instead of killing the
// process; they are unblocked for the calling thread. One SignalPipe at a time in a process.
#pragma once

#include <initializer_list>
#include <vector>

#include <signal.h>

#include "sim/unique_fd.hpp"

namespace quorvan::sim {

class SignalPipe {
 public:
  // Throws std::system_error when the pipe or a handler cannot be set up, std::logic_error when
  // another SignalPipe lives.
  explicit SignalPipe(std::initializer_list<int> signals);
  ~SignalPipe();  // puts the previous handlers back
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // Readable once one of the signals has arrived.
  int readFd() const { return read_.get(); }

 private:
  struct Previous {
    int signal;
    struct sigaction action;
  };

  void restoreHandlers();

  UniqueFd read_;
  UniqueFd write_;
  std::vector<Previous> previous_;
};

}  // namespace quorvan::sim
