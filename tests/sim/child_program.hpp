// Test helper: runs a program as a child with its standard output and error in pipes, so a test
// can read its first line, signal it and collect its exit status; on request its standard input
// is a pipe too, for a program that reads commands.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/unique_fd.hpp"

namespace quorvan::sim::testing {

class ChildProgram {
 public:
  enum class Input { None, Pipe };
  ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
               Input input = Input::None);
  ~ChildProgram();  // kills and reaps a child still running
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t pid() const { return pid_; }
  // The read end of its standard output, for a test that waits on it beside other descriptors.
  int outputFd() const { return output_.get(); }
  // Writes to its standard input (Input::Pipe); closing it is the end of the input.
  void writeInput(std::string_view text);
  void closeInput() { input_.reset(); }
  // The next line of standard output without its line end; nothing when none comes in time.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Everything on standard output or error until the child closes it (or the time-out).
  std::string readRestOfOutput(std::chrono::milliseconds timeout);
  std::string readErrors(std::chrono::milliseconds timeout);
  void signal(int number) const;
  // The exit status, or nothing when the child has not exited in time (or was killed).
  std::optional<int> wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  UniqueFd input_;
  UniqueFd output_;
  UniqueFd errors_;
  std::string pendingOutput_;
};

// The ts450-sim binary of the build this test binary belongs to; empty when it is not there.
std::string simulatorBinary();

}  // namespace quorvan::sim::testing
