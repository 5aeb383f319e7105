// Fatal-signal and terminate handlers around a pre-built reset sequence.
#include "terminal/terminal_rescue.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace quorvan {

namespace {

// Arming copies the descriptor, terminal modes and reset bytes into globals, so a dying process
// can restore the terminal without allocating. Fatal signals, std::terminate and exit all lead to
// rescueTerminal, which takes the armed flag first and so acts at most once per arming. Disarming
// clears only that flag; the handlers stay installed.
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<bool> gArmed{false};
int gFd = -1;
termios gOriginal{};
char gSequence[256];
std::size_t gSequenceLength = 0;
std::array<struct sigaction, kFatalSignals.size()> gPrevious{};
std::terminate_handler gPreviousTerminate = nullptr;
bool gHandlersInstalled = false;

extern "C" void rescueOnFatalSignal(int signal) {
  rescueTerminal();
  // Hand the signal on to whoever had it before (by default: end the process).
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    // The signal stays blocked while this handler runs, so the one raised below reaches the
    // restored action after the return.
    if (kFatalSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
  }
  ::raise(signal);
}

[[noreturn]] void rescueOnTerminate() {
  rescueTerminal();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

extern "C" void rescueAtExit() {
  rescueTerminal();
}

void installHandlers() {
  // Installing twice would save these handlers as the previous ones, and they would then hand over
  // to themselves.
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  struct sigaction action {};
  action.sa_handler = rescueOnFatalSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    ::sigaction(kFatalSignals[i], &action, &gPrevious[i]);
  }
  gPreviousTerminate = std::set_terminate(rescueOnTerminate);
  std::atexit(rescueAtExit);
}

}  // namespace

void armTerminalRescue(int fd, const termios& original, std::string_view resetSequence) {
  // Disarmed during the copying, so that a signal arriving midway does not send a half-written
  // sequence.
  gArmed.store(false);
  gFd = fd;
  gOriginal = original;
  gSequenceLength = std::min(resetSequence.size(), sizeof gSequence);
  std::memcpy(gSequence, resetSequence.data(), gSequenceLength);
  installHandlers();
  gArmed.store(true);
}

void disarmTerminalRescue() {
  gArmed.store(false);
}

void rescueTerminal() noexcept {
  if (!gArmed.exchange(false)) return;
  std::size_t sent = 0;
  while (sent < gSequenceLength) {
    const ssize_t n = ::write(gFd, gSequence + sent, gSequenceLength - sent);
    // A failed write gives up the remaining bytes, but the modes are still put back.
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::tcsetattr(gFd, TCSANOW, &gOriginal);
}

}  // namespace quorvan
