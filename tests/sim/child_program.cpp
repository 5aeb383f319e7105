// Running and watching a child program in tests.
#include "child_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

namespace quorvan::sim::testing {

namespace {

// Appends what arrives on fd to text until stop says so, the fd closes or the time passes.
template <typename Stop>
void readInto(int fd, std::string& text, std::chrono::milliseconds timeout, Stop stop) {
  // Fixed once, so a child that keeps sending small pieces cannot stretch the wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Asked before the first read: text that already satisfies stop returns without waiting.
  while (!stop(text)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{fd, POLLIN, 0};
    // On a timeout or an interrupted poll the loop goes round and the deadline decides.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) return;
    if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace

ChildProgram::ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                           Input input) {
  // Without an input pipe both ends stay -1, which the checks below rely on. O_CLOEXEC closes the
  // child's original pipe ends at exec, while the dup2 copies stay open; otherwise the child would
  // hold the write end of its own input and never see it end.
  int out[2], err[2], in[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 ||
      (input == Input::Pipe && ::pipe2(in, O_CLOEXEC) != 0)) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  // Built before the fork, so the child needs no allocation before execv. The pointers borrow from
  // path and arguments.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    if (in[0] >= 0) ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The parent's write ends are closed by now, so reading reports the end once the child's side is
  // closed.
  output_.reset(out[0]);
  errors_.reset(err[0]);
  if (in[0] >= 0) {
    ::close(in[0]);
    input_.reset(in[1]);
  }
}

void ChildProgram::writeInput(std::string_view text) {
  // A pipe may take just part of the text, so the rest is sent in further rounds.
  while (!text.empty()) {
    const ssize_t written = ::write(input_.get(), text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::system_error(errno, std::generic_category(), "write to child");
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

ChildProgram::~ChildProgram() {
  // wait sets pid_ to -1 once it has collected the child, so a number the system may have reused
  // is not killed.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<std::string> ChildProgram::readLine(std::chrono::milliseconds timeout) {
  readInto(output_.get(), pendingOutput_, timeout,
           [](const std::string& text) { return text.find('\n') != std::string::npos; });
  const std::size_t end = pendingOutput_.find('\n');
  // On a timeout or a closed pipe an unfinished line stays pending for a later readLine or
  // readRestOfOutput.
  if (end == std::string::npos) return std::nullopt;
  std::string line = pendingOutput_.substr(0, end);
  // Text after the newline is kept: "a\nb" returns "a" and leaves "b".
  pendingOutput_.erase(0, end + 1);
  return line;
}

std::string ChildProgram::readRestOfOutput(std::chrono::milliseconds timeout) {
  // This stop never agrees, so reading lasts until the output closes or the time is up.
  readInto(output_.get(), pendingOutput_, timeout, [](const std::string&) { return false; });
  return std::exchange(pendingOutput_, {});
}

std::string ChildProgram::readErrors(std::chrono::milliseconds timeout) {
  std::string text;
  readInto(errors_.get(), text, timeout, [](const std::string&) { return false; });
  return text;
}

void ChildProgram::signal(int number) const {
  ::kill(pid_, number);
}

std::optional<int> ChildProgram::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    // Checked before the deadline, so even a zero timeout notices a child that has already ended.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      // A child ended by a signal gives nullopt, the same as a timeout.
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

std::string simulatorBinary() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Two levels up from the test binary: /b/tests/x leads to /b/src/ts450-sim. An empty result
  // means it was not found.
  const auto binary = self.parent_path().parent_path() / "src" / "ts450-sim";
  return std::filesystem::exists(binary, error) ? binary.string() : std::string();
}

}  // namespace quorvan::sim::testing
