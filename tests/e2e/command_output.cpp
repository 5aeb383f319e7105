/*
 * Runs a shell command through a pipe, drains its output to the end before pclose collects the
 * wait status, and turns that into an exit code; the one-argument form discards the code.
 */
#include "command_output.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

namespace quorvan::e2e {

std::string commandOutput(const std::string& command) {
  int status = 0;
  return commandOutput(command, status);
}

std::string commandOutput(const std::string& command, int& status) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int raw = ::pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

}  // namespace quorvan::e2e
