// The poll() loop of the waits.
#include "linux/event_waiter.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/failure.hpp"

namespace quorvan {

namespace {

using Clock = std::chrono::steady_clock;

bool has(WaitFor what, WaitFor part) {
  return (static_cast<unsigned>(what) & static_cast<unsigned>(part)) != 0;
}

// poll()'s time-out for a deadline, rounded up so the wait never ends just short of it.
int pollTimeout(std::optional<Clock::time_point> deadline, Clock::time_point now) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count();
  return static_cast<int>(std::min<long long>(left, 1'000'000'000));
}

std::optional<Clock::time_point> earliest(std::optional<Clock::time_point> a,
                                          std::optional<Clock::time_point> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

void pollOrThrow(pollfd* fds, std::size_t count, int timeout) {
  if (::poll(fds, count, timeout) < 0 && errno != EINTR) {
    throw std::runtime_error(std::string("poll failed: ") + std::strerror(errno));
  }
}

}  // namespace

bool EventWaiter::handleSignals() {
  const SignalEvents::Arrivals arrived = signals_.collect();
  if (arrived.termination != 0) throw TerminationRequest{arrived.termination};
  if (arrived.resized && onResize_) onResize_();
  return arrived.resized;
}

bool EventWaiter::serialHasNews() {
  try {
    return serial_.waiting() > 0;
  } catch (const Failure&) {
    return true;  // the caller's own look at the port reports it
  }
}

void EventWaiter::wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) {
  const bool keys = has(what, WaitFor::Keys);
  const bool radio = has(what, WaitFor::Radio);
  const bool clients = has(what, WaitFor::Clients) && clients_ != nullptr;
  const auto start = Clock::now();
  const std::optional<Clock::time_point> deadline =
      timeout ? std::optional(start + *timeout) : std::nullopt;
  // A port that wakes poll() with nothing to report is left out of the rest of this wait
  // rather than waking it again and again.
  bool serialUsable = true;

  for (;;) {
    handleSignals();
    const bool refused = keysRefused_ && keysRefused_();
    if (refused) throwAwayKeys();
    const bool takesKeys = keys && !refused;
    const auto now = Clock::now();
    if (takesKeys) {
      keyboard_.releaseDue(now);
      if (keyboard_.hasKey()) return;
    }
    if (radio && serialHasNews()) return;
    if (deadline && now >= *deadline) return;

    std::vector<pollfd> fds;
    fds.push_back({signals_.fd(), POLLIN, 0});
    const std::size_t keyboardSlot = fds.size();
    const bool readsKeyboard = keys || refused;
    if (readsKeyboard) fds.push_back({keyboard_.fd(), POLLIN, 0});
    const bool pollSerial = radio && serial_.isOpen() && serialUsable;
    const std::size_t serialSlot = fds.size();
    if (pollSerial) fds.push_back({serial_.fd(), POLLIN, 0});
    const std::size_t clientsSlot = fds.size();
    if (clients) clients_->addPollFds(fds);

    const auto wakeAt = earliest(deadline, takesKeys ? keyboard_.releaseDeadline() : std::nullopt);
    pollOrThrow(fds.data(), fds.size(), pollTimeout(wakeAt, now));

    // What was typed while keys were refused is thrown away, whatever came meanwhile.
    if (readsKeyboard && fds[keyboardSlot].revents != 0) {
      if (refused) {
        throwAwayKeys();
      } else {
        keyboard_.readAvailable(Clock::now());
      }
    }
    if (pollSerial && fds[serialSlot].revents != 0 && !serialHasNews()) serialUsable = false;
    if (clients && clients_->afterPoll(fds, clientsSlot)) return;
  }
}

void EventWaiter::throwAwayKeys() {
  const std::string typed = keyboard_.readAvailable(Clock::now());
  keyboard_.forgetKeys();
  if (typed.find('\x03') != std::string::npos) throw TerminationRequest{SIGINT};
}

}  // namespace quorvan
