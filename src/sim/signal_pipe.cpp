// The signal handler that writes into the pipe, and installing it.
#include "sim/signal_pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace quorvan::sim {

namespace {

// Turns signals into bytes on a pipe, so a loop that waits on descriptors can notice them. The
// handler reaches the pipe only through this global, which is why one SignalPipe can exist at a
// time. The constructor sets it before installing the handlers, so the first signal already finds
// an open pipe.
volatile sig_atomic_t gSignalWriteFd = -1;

extern "C" void writeSignalByte(int signal) {
  // The write may change errno while the interrupted code has yet to read its own.
  const int savedErrno = errno;
  const char byte = static_cast<char>(signal);
  // The pipe is non-blocking, so a full one drops the byte instead of hanging the handler; the
  // bytes already waiting still wake the reader.
  [[maybe_unused]] const ssize_t written = ::write(gSignalWriteFd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> signals) {
  if (gSignalWriteFd >= 0) throw std::logic_error("only one SignalPipe at a time");
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  read_.reset(fds[0]);
  write_.reset(fds[1]);
  gSignalWriteFd = write_.get();
  for (const int signal : signals) {
    struct sigaction action {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    Previous previous{signal, {}};
    if (::sigaction(signal, &action, &previous.action) != 0) {
      const int error = errno;
      // The destructor does not run when a constructor throws, so the handlers installed so far
      // are put back here.
      restoreHandlers();
      throw std::system_error(error, std::generic_category(), "sigaction");
    }
    previous_.push_back(previous);
  }
  // A parent may have left them blocked (for signalfd, say); they must reach the handler.
  sigset_t unblock;
  sigemptyset(&unblock);
  for (const int signal : signals) sigaddset(&unblock, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
}

SignalPipe::~SignalPipe() {
  restoreHandlers();
}

void SignalPipe::restoreHandlers() {
  // In reverse order, a signal listed twice ends up with the action it had before the first
  // installation.
  for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) {
    ::sigaction(it->signal, &it->action, nullptr);
  }
  previous_.clear();
  gSignalWriteFd = -1;
}

}  // namespace quorvan::sim
