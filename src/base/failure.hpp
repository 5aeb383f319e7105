// The one failure type: thrown where a step fails, caught where the program decides how to go on
// (start-up, the main loop, the file operations). The codes are the ones the failure routing
// tells apart.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvan {

enum class FailureCode : int {
  IllegalFunctionCall = 5,  // an answer that cannot be interpreted (no IF answer yet)
  DeviceTimeout = 24,       // the radio held clear-to-send off for 1000 ms
  FileNotFound = 53,
  DeviceIoError = 57,
  DiskFull = 61,
  DiskNotReady = 71,
  Other = 0,
};

// Where a failure came from, where the code alone does not tell (a device I/O error of the
// serial port is routed unlike one of a file).
enum class FailureOrigin { Program, SerialPort, File };

class Failure : public std::runtime_error {
 public:
  // detail: the system's own words, shown where a screen has room for them (may be empty).
  Failure(FailureCode code, std::string detail = {}, FailureOrigin origin = FailureOrigin::Program)
      : std::runtime_error(detail.empty() ? "failure " + std::to_string(static_cast<int>(code))
                                          : detail),
        code_(code),
        detail_(std::move(detail)),
        origin_(origin) {}
  FailureCode code() const { return code_; }
  const std::string& detail() const { return detail_; }
  FailureOrigin origin() const { return origin_; }

 private:
  FailureCode code_;
  std::string detail_;
  FailureOrigin origin_;
};

// Control-flow signals that end the current run of the program. They are not failures and are
// never routed.
struct RestartRequest {};    // run the start-up again from its first step
struct QuitRequest {};       // end the program normally
struct TerminationRequest {  // a signal (SIGTERM, SIGHUP, SIGINT) asked the program to end
  explicit TerminationRequest(int endingSignal = 0) : signal(endingSignal) {}
  int signal = 0;
  std::string note;  // what went wrong on the way out, told once the terminal is given back
};

}  // namespace quorvan
