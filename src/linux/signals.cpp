// The self-pipe behind SignalEvents.
#include "linux/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace quorvan {

namespace {

std::atomic<int> gWakeFd{-1};
std::atomic<int> gTermination{0};
std::atomic<bool> gResized{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

extern "C" void noteSignal(int signal) {
  // The write below can change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  if (signal == SIGWINCH) {
    gResized.store(true);
  } else {
    // A later signal replaces an earlier one: SIGTERM then SIGINT before a collect() reports
    // SIGINT alone.
    gTermination.store(signal);
  }
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t ignored = ::write(gWakeFd.load(), &byte, 1);
  errno = savedErrno;
}

}  // namespace

SignalEvents::SignalEvents() {
  int fds[2];
  // Non-blocking at both ends: collect()'s drain stops at an empty pipe, and a full one fails the
  // handler's write instead of stalling it, with the flag already stored.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot create the signal pipe: ") + std::strerror(errno));
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  gTermination.store(0);
  gResized.store(false);
  gWakeFd.store(writeFd_);

  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigset_t ours;
  sigemptyset(&ours);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    const int signal = kSignals[i];
    ::sigaction(signal, nullptr, &previous_[i]);
    // A hang-up or interrupt ignored by whoever started the program (nohup) stays ignored.
    if (previous_[i].sa_handler == SIG_IGN && signal != SIGWINCH) continue;
    ::sigaction(signal, &action, nullptr);
    sigaddset(&ours, signal);
  }
  ::pthread_sigmask(SIG_UNBLOCK, &ours, nullptr);
}

SignalEvents::~SignalEvents() {
  // Handlers go back before the pipe closes, so noteSignal is no longer installed when its
  // descriptor goes.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  gWakeFd.store(-1);
  ::close(readFd_);
  ::close(writeFd_);
}

SignalEvents::Arrivals SignalEvents::collect() {
  char buffer[64];
  // Drained before the flags are taken: a signal landing in between costs one empty wake-up,
  // whereas the other order could swallow its byte and leave the flag unseen while poll() sleeps.
  while (::read(readFd_, buffer, sizeof buffer) > 0) {
  }
  return Arrivals{gTermination.exchange(0), gResized.exchange(false)};
}

}  // namespace quorvan
