// Test helper: a SimServer serving on its own thread until the helper goes (or stop()).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "sim/sim_server.hpp"
#include "sim/unique_fd.hpp"

namespace quorvan::sim::testing {

inline SimServerOptions immediateAnswers() {
  SimServerOptions options;
  options.answerDelay = std::chrono::milliseconds(0);
  return options;
}

class RunningServer {
 public:
  explicit RunningServer(const SimServerOptions& options = immediateAnswers()) : server(options) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
      stopRead_.reset(fds[0]);
      stopWrite_.reset(fds[1]);
    }
    thread_ = std::thread([this] { server.run(stopRead_.get()); });
  }
  ~RunningServer() { stop(); }

  // Ends the loop by closing the stop pipe's write end, and waits for it.
  void stop() {
    stopWrite_.reset();
    if (thread_.joinable()) thread_.join();
  }
  std::thread& thread() { return thread_; }

  SimServer server;

 private:
  UniqueFd stopRead_;
  UniqueFd stopWrite_;
  std::thread thread_;
};

}  // namespace quorvan::sim::testing
