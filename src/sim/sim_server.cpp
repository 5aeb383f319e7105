// The pseudo-terminal server's poll loop.
#include "sim/sim_server.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <vector>

#include "sim/front_panel.hpp"

namespace quorvan::sim {

namespace {

// Runs the radio, the answer schedule and the pseudo-terminal from one thread. Each turn of run()
// steps the radio, writes what is due and then sleeps in ppoll() until a descriptor is ready or
// nextWakeTime() comes. Input from the program goes through the radio into the schedule with the
// answer delay added, while scan and front-panel answers are due at once. Due text moves from the
// schedule to unsent_ and from there to the device. The state of the device is kept in
// masterBlocked_ and masterRetryAt_, which decide what the next turn polls for.
constexpr std::size_t kUnsentLimit = AnswerSchedule::kDefaultLimit;
// After the master reports a hang-up (nobody holds the device), how long to wait before looking
// again; the server's own slave descriptor normally prevents it.
constexpr std::chrono::milliseconds kHangUpRetry{100};

timespec timeoutUntil(std::chrono::steady_clock::time_point deadline,
                      std::chrono::steady_clock::time_point now) {
  // A deadline already past gives zero, since ppoll() rejects a negative time. The wait is then
  // split as timespec needs: 2.5 s becomes 2 s and 500000000 ns.
  const auto wait = std::max(std::chrono::nanoseconds::zero(),
                             std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
  return timespec{static_cast<time_t>(seconds.count()),
                  static_cast<long>((wait - seconds).count())};
}

void earliest(std::optional<std::chrono::steady_clock::time_point>& wake,
              std::optional<std::chrono::steady_clock::time_point> candidate) {
  // An empty candidate never replaces a time, and an empty wake takes the first one offered.
  if (candidate && (!wake || *candidate < *wake)) wake = candidate;
}

}  // namespace

SimServer::SimServer(const SimServerOptions& options)
    : radio_(options.seed), schedule_(options.paced), answerDelay_(options.answerDelay) {
  if (options.link) link_ = std::make_unique<DeviceLink>(*options.link, terminal_.devicePath());
}

// Members are destroyed in reverse order, so link_ goes while terminal_ still exists.
SimServer::~SimServer() = default;

void SimServer::run(std::span<const int> stopFds) {
  // The stop descriptors come first, then one entry for the master and one for the panel.
  std::vector<pollfd> fds(stopFds.size() + 2);
  for (;;) {
    const auto now = Clock::now();
    queueAnswers(radio_.advance(now), now);
    writeOutput(now);
    // A retry time that has passed must be cleared before nextWakeTime(), or it would give a zero
    // timeout on every turn.
    if (masterRetryAt_ && *masterRetryAt_ <= now) masterRetryAt_.reset();

    for (std::size_t i = 0; i < stopFds.size(); ++i) fds[i] = {stopFds[i], POLLIN, 0};
    pollfd& master = fds[stopFds.size()];
    pollfd& panel = fds[stopFds.size() + 1];
    panel = {panelFd_, POLLIN, 0};
    // ppoll() skips an entry with descriptor -1, which silences a hung-up master until its retry
    // time. POLLOUT is asked for only while output is blocked, because a writable device would
    // otherwise end every sleep at once.
    master = {masterRetryAt_ ? -1 : terminal_.masterFd(),
              static_cast<short>(POLLIN | (masterBlocked_ ? POLLOUT : 0)), 0};

    const auto wake = nextWakeTime();
    timespec timeout{};
    if (wake) timeout = timeoutUntil(*wake, now);
    // With no wake time the null timeout sleeps until a descriptor is ready.
    const int ready = ::ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "ppoll");
    }
    for (std::size_t i = 0; i < stopFds.size(); ++i) {
      // Tests for any event, because a closed pipe may report only POLLHUP.
      if (fds[i].revents != 0) return;
    }
    if (panel.revents != 0) readPanel(Clock::now());
    if (master.revents & POLLOUT) masterBlocked_ = false;
    // Input is read before a hang-up is considered, so bytes sent just before the device was
    // closed still reach the radio.
    if (master.revents & POLLIN) {
      readInput(Clock::now());
    } else if (master.revents & (POLLHUP | POLLERR)) {
      masterRetryAt_ = Clock::now() + kHangUpRetry;
    }
  }
}

void SimServer::readInput(Clock::time_point now) {
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t count = ::read(terminal_.masterFd(), buffer.data(), buffer.size());
    if (count > 0) {
      const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
      // The delay counts from the time the input was noticed, and the same time serves for all
      // pieces read in this call.
      queueAnswers(radio_.receive(bytes, now), now + answerDelay_);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      masterRetryAt_ = now + kHangUpRetry;  // EIO: nobody holds the device just now
    }
    return;
  }
}

void SimServer::setFrontPanel(int inputFd, int replyFd) {
  panelFd_ = inputFd;
  panelReplyFd_ = replyFd;
}

void SimServer::readPanel(Clock::time_point now) {
  std::array<char, 1024> buffer{};
  // Reads once per turn, since a second read could block when the panel input is a terminal or
  // pipe in blocking mode.
  const ssize_t count = ::read(panelFd_, buffer.data(), buffer.size());
  if (count < 0 && errno == EINTR) return;
  if (count <= 0) {
    panelFd_ = -1;  // the panel is gone; the radio goes on
    return;
  }
  panelLine_.append(buffer.data(), static_cast<std::size_t>(count));
  // Handles the complete lines and keeps the rest: after "tx\nmo" the line "tx" is carried out and
  // "mo" waits for more.
  for (std::size_t nl = panelLine_.find('\n'); nl != std::string::npos;
       nl = panelLine_.find('\n')) {
    const std::string line = panelLine_.substr(0, nl);
    panelLine_.erase(0, nl + 1);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    PanelResult result = applyPanelLine(radio_, line);
    queueAnswers(result.answers, now);
    if (panelReplyFd_ >= 0) {
      const std::string reply = result.reply + "\n";
      [[maybe_unused]] const ssize_t ignored = ::write(panelReplyFd_, reply.data(), reply.size());
    }
  }
  // Only an unfinished line is left here, so the limit bounds the memory that input without
  // newlines can take.
  if (panelLine_.size() > 1024) panelLine_.clear();
}

void SimServer::queueAnswers(const SimulatedRadio::Answers& answers, Clock::time_point readyAt) {
  for (const std::string& answer : answers) schedule_.add(answer, readyAt);
}

void SimServer::writeOutput(Clock::time_point now) {
  const std::string due = schedule_.takeDue(now);
  // Due text is taken whole or dropped whole, so the limit never cuts an answer in the middle.
  if (unsent_.size() + due.size() <= kUnsentLimit) unsent_ += due;
  // While the device is blocked, text only collects here; POLLOUT in run() clears the flag and the
  // next turn writes again.
  while (!unsent_.empty() && !masterBlocked_) {
    const ssize_t written = ::write(terminal_.masterFd(), unsent_.data(), unsent_.size());
    if (written > 0) {
      unsent_.erase(0, static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      masterBlocked_ = true;  // wait until the master takes output again
    } else {
      unsent_.clear();  // the device failed: what it did not take is lost, as on a real line
    }
  }
}

// Blocked output needs no time of its own, because POLLOUT ends the sleep.
std::optional<SimServer::Clock::time_point> SimServer::nextWakeTime() const {
  std::optional<Clock::time_point> wake;
  earliest(wake, radio_.nextEventTime());
  earliest(wake, schedule_.nextDueTime());
  earliest(wake, masterRetryAt_);
  return wake;
}

}  // namespace quorvan::sim
