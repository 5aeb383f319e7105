// The signals the program reacts to while it runs: SIGTERM, SIGHUP and SIGINT ask it to end,
// SIGWINCH says the terminal changed size. The handlers only note the signal and write a byte
// to a pipe, so a poll() on fd() wakes; the waits turn what arrived into a TerminationRequest or
// a redraw. Signals ignored when the program starts (nohup) stay ignored; the others are
// unblocked. One instance at a time; it puts the earlier handlers back when it goes.
#pragma once

#include <signal.h>

#include <array>

namespace quorvan {

class SignalEvents {
 public:
  SignalEvents();
  ~SignalEvents();
  SignalEvents(const SignalEvents&) = delete;
  SignalEvents& operator=(const SignalEvents&) = delete;

  // Readable when a signal has arrived since the last collect().
  int fd() const { return readFd_; }

  struct Arrivals {
    int termination = 0;  // the signal that asked the program to end, or 0
    bool resized = false;
  };
  // What arrived since the last call; each signal is reported once.
  Arrivals collect();

 private:
  static constexpr std::array<int, 4> kSignals = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
  int readFd_ = -1;
  int writeFd_ = -1;
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace quorvan
