// fork, exec and wait for the shell; an exec failure comes back through a close-on-exec pipe.
#include "terminal/shell_runner.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "base/failure.hpp"

namespace quorvan {

namespace {

// Starts a shell as a child process, waits for it, and puts the terminal and signals back as they
// were. The parent ignores SIGINT and SIGQUIT before forking, and the child undoes that before
// exec. A pipe tells the parent whether exec worked: end of file means the shell is running, an
// errno value means it failed. These signals are listed because an ignored signal stays ignored
// across exec.
constexpr std::array<int, 10> kResetInChild = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGWINCH,
                                               SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD};

// Ignores a signal for the lifetime of the object.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int signal) : signal_(signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(signal_, &ignore, &previous_);
  }
  ~IgnoredSignal() { ::sigaction(signal_, &previous_, nullptr); }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int signal_;
  struct sigaction previous_ {};
};

[[noreturn]] void execInChild(const char* shell, int reportFd) {
  for (int signal : kResetInChild) ::signal(signal, SIG_DFL);
  // The signal mask also survives exec, so a blocked signal would stay blocked in the shell.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  char* const argv[] = {const_cast<char*>(shell), nullptr};
  ::execv(shell, argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &error, sizeof error);
  ::_exit(127);
}

// The shell may have left another process group in the terminal's foreground.
void takeForegroundBack() {
  if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
  // Calling tcsetpgrp from a background group raises SIGTTOU, which would by default stop this
  // process.
  IgnoredSignal quietly(SIGTTOU);
  tcsetpgrp(STDIN_FILENO, getpgrp());
}

}  // namespace

std::string chooseShell(const char* shellVariable) {
  if (shellVariable != nullptr && shellVariable[0] == '/') {
    struct stat info {};
    // Directories can pass the X_OK test too, hence the check for a regular file.
    if (::stat(shellVariable, &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(shellVariable, X_OK) == 0) {
      return shellVariable;
    }
  }
  return "/bin/sh";
}

void runInteractiveShell(const std::string& shell) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    throw Failure(FailureCode::Other, std::string("cannot start a shell: ") + std::strerror(errno));
  }
  IgnoredSignal noInterrupt(SIGINT);
  IgnoredSignal noQuit(SIGQUIT);
  const pid_t child = ::fork();
  if (child == 0) execInChild(shell.c_str(), report[1]);
  // Saved at once, since close() may overwrite errno.
  const int forkError = errno;
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    throw Failure(FailureCode::Other,
                  std::string("cannot start a shell: ") + std::strerror(forkError));
  }

  int execError = 0;
  ssize_t got;
  // Blocks until exec closes the child's write end or the child reports an error. The parent's own
  // write end must be closed first, or end of file would never come.
  do {
    got = ::read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Comes before the throw, so a failed exec gets the terminal back too.
  takeForegroundBack();
  if (got == static_cast<ssize_t>(sizeof execError)) {
    throw Failure(FailureCode::Other, shell + ": " + std::strerror(execError));
  }
}

}  // namespace quorvan
