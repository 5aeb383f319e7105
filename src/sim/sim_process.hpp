// Runs the simulated radio in a child process, for `quorvan --simulator`: the child makes the
// pseudo-terminal, reports its device path, and serves until the parent stops it or dies. The
// child never touches the terminal (its standard streams lead to /dev/null, it has its own
// session and keeps none of the parent's descriptors).
#pragma once

#include <sys/types.h>

#include <string>

#include "sim/sim_server.hpp"
#include "sim/unique_fd.hpp"

namespace quorvan::sim {

class SimulatorProcess {
 public:
  SimulatorProcess() = default;
  SimulatorProcess(pid_t pid, std::string devicePath, UniqueFd parentAlive);
  SimulatorProcess(SimulatorProcess&& other) noexcept;
  SimulatorProcess& operator=(SimulatorProcess&& other) noexcept;
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;
  ~SimulatorProcess() { stop(); }

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The device the program opens as its serial port (for COM1 and COM2 alike).
  const std::string& devicePath() const { return devicePath_; }

  // Ends the child and reaps it: it gets about two seconds to end by itself (removing its
  // link) before it is killed. Does nothing when no child runs.
  void stop() noexcept;

 private:
  pid_t pid_ = -1;
  std::string devicePath_;
  UniqueFd parentAlive_;  // the child serves until this pipe's other end reaches end of file
};

// Forks the child and waits (up to five seconds) for it to report its device. Throws
// std::runtime_error with the child's reason when it cannot start serving. Call it from a thread
// that lives as long as the process (the main thread): the child is told to end when the thread
// that forked it ends.
SimulatorProcess startSimulatorProcess(const SimServerOptions& options);

}  // namespace quorvan::sim
