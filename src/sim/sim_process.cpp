// Forking, reporting and stopping the simulator child.
#include "sim/sim_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "sim/signal_pipe.hpp"

namespace quorvan::sim {

namespace {

// Forks a child that runs a SimServer and ties it to the parent with two pipes. The report pipe
// carries one line, "OK" with the device path or "ERR" with a reason, which decides whether
// startSimulatorProcess() returns or throws. The other pipe carries no data: the parent holds its
// write end, and closing it, by stop() or by the parent's death, tells the child to end. The
// returned SimulatorProcess owns the pid and that write end until stop() has reaped the child.
constexpr int kReportTimeoutMs = 5000;
constexpr std::chrono::milliseconds kStopGrace{2000};

// Continues after partial writes and interruptions. Any other failure is dropped silently, as the
// child has nobody left to tell.
void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Closes every descriptor from 3 up except the ones to keep.
void closeOtherDescriptors(std::array<int, 2> keep) {
  std::sort(keep.begin(), keep.end());
  unsigned first = 3;
  for (const int fd : keep) {
    // With 5 and 8 to keep, this closes 3 to 4, then 6 to 7, and the call after the loop closes
    // everything from 9. The test avoids an empty range when a kept descriptor is the next one in
    // line.
    if (static_cast<unsigned>(fd) > first) ::close_range(first, static_cast<unsigned>(fd) - 1, 0);
    first = std::max(first, static_cast<unsigned>(fd) + 1);
  }
  ::close_range(first, ~0U, 0);
}

void leadStandardStreamsToNull() {
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) return;
  for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
  // If descriptors 0 to 2 were not all open, null may itself be one of them and must then stay
  // open.
  if (null > 2) ::close(null);
}

// The child: reports "OK <device>\n" or "ERR <reason>\n" on report, then serves until the
// parent-alive pipe ends or a termination signal comes. Never returns.
[[noreturn]] void runChild(const SimServerOptions& options, pid_t parent, int report,
                           int parentAlive) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The death signal only covers a parent that dies after prctl(), so a changed parent id reveals
  // one that died earlier.
  if (::getppid() != parent) ::_exit(0);  // the parent went before the death signal was set
  ::setsid();
  leadStandardStreamsToNull();
  // This also closes the inherited write end of the parent-alive pipe; while the child held it,
  // end of file could never arrive. It must come before SignalPipe and SimServer open descriptors
  // of their own.
  closeOtherDescriptors({report, parentAlive});
  int status = 0;
  try {
    ::signal(SIGPIPE, SIG_IGN);
    // Set up before the server, so a signal that arrives while the device is being made waits in
    // the pipe and ends run() in the normal way, with destructors run.
    SignalPipe signals({SIGTERM, SIGINT, SIGHUP});
    SimServer server(options);
    writeAll(report, "OK " + server.devicePath() + "\n");
    ::close(report);
    // Marks the report as sent, so a later exception does not write to a closed descriptor.
    report = -1;
    const std::array<int, 2> stopFds{parentAlive, signals.readFd()};
    server.run(stopFds);
  } catch (const std::exception& error) {
    if (report >= 0) writeAll(report, std::string("ERR ") + error.what() + "\n");
    status = 1;
  }
  ::_exit(status);
}

// The deadline covers the whole report, not each read. Returns whatever has arrived on timeout,
// error or end of file, so the caller must check for the newline itself.
std::string readReport(int fd) {
  std::string text;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kReportTimeoutMs);
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

void reap(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

SimulatorProcess::SimulatorProcess(pid_t pid, std::string devicePath, UniqueFd parentAlive)
    : pid_(pid), devicePath_(std::move(devicePath)), parentAlive_(std::move(parentAlive)) {}

SimulatorProcess::SimulatorProcess(SimulatorProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      devicePath_(std::move(other.devicePath_)),
      parentAlive_(std::move(other.parentAlive_)) {}

SimulatorProcess& SimulatorProcess::operator=(SimulatorProcess&& other) noexcept {
  if (this != &other) {
    // Ends the child this object already runs before its pid is overwritten; otherwise it would be
    // left unreaped.
    stop();
    pid_ = std::exchange(other.pid_, -1);
    devicePath_ = std::move(other.devicePath_);
    parentAlive_ = std::move(other.parentAlive_);
  }
  return *this;
}

void SimulatorProcess::stop() noexcept {
  // Besides skipping an empty object, this keeps -1 away from waitpid() and kill(), where it means
  // any child and every process that may be signalled.
  if (pid_ <= 0) return;
  parentAlive_.reset();  // the child sees end of file and ends by itself
  const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
  for (;;) {
    const pid_t done = ::waitpid(pid_, nullptr, WNOHANG);
    // waitpid() gives 0 while the child still runs. An error other than EINTR means there is no
    // child left to wait for.
    if (done == pid_ || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      reap(pid_);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
}

SimulatorProcess startSimulatorProcess(const SimServerOptions& options) {
  int reportFds[2];
  int aliveFds[2];
  // Close-on-exec keeps programs the parent starts later from holding a write end open, which
  // would hide the end of file.
  if (::pipe2(reportFds, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  UniqueFd reportRead(reportFds[0]), reportWrite(reportFds[1]);
  if (::pipe2(aliveFds, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  UniqueFd aliveRead(aliveFds[0]), aliveWrite(aliveFds[1]);

  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) runChild(options, parent, reportWrite.get(), aliveRead.get());

  // The parent must drop its copy of the write end, or a child that dies without reporting would
  // only be noticed at the timeout.
  reportWrite.reset();
  aliveRead.reset();
  const std::string report = readReport(reportRead.get());
  const std::size_t lineEnd = report.find('\n');
  if (report.starts_with("OK ") && lineEnd != std::string::npos) {
    // For "OK /dev/pts/7" the newline is at index 13, so 10 characters from index 3 form the path.
    return SimulatorProcess(pid, report.substr(3, lineEnd - 3), std::move(aliveWrite));
  }
  // The temporary object takes over the child to close its pipe and reap it before the exception
  // leaves.
  SimulatorProcess(pid, {}, std::move(aliveWrite)).stop();
  const std::string reason = report.starts_with("ERR ") && lineEnd != std::string::npos
                                 ? report.substr(4, lineEnd - 4)
                                 : "no report from the simulator";
  throw std::runtime_error("the simulated radio did not start: " + reason);
}

}  // namespace quorvan::sim
