// quorvan --probe: the link check a user runs before anything else and quotes in a bug report.
// It opens the port as the program does, reads the modem lines, sends the read-only commands
// ID; and IF; (nothing that changes the radio), shows every piece that comes back with its
// time, and ends with a verdict and the likely cause. Plain lines on an output stream, written
// as they happen; no terminal screen. The machine's side (the port, its waits, the clock) comes
// from the caller.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "link/probe_judgement.hpp"
#include "platform/serial_port.hpp"

namespace quorvan {

// How long the radio has to begin and end its reply to one command (it often needs more than
// a second), and how much longer the probe listens once the reply is there, for what follows.
inline constexpr std::chrono::milliseconds kProbeAnswerTime{3000};
inline constexpr std::chrono::milliseconds kProbeListenAfterReply{300};

struct ProbeLink {
  SerialPort& port;  // the device probed is its port 1
  // Returns when the port has input (or has failed), or when the time has passed.
  std::function<void(std::chrono::milliseconds)> waitForInput;
  std::function<std::chrono::steady_clock::time_point()> now;
};

struct ProbeTarget {
  std::string device;    // as the user named it
  std::string lineText;  // how the port is set up, in words
};

ProbeVerdict runLinkProbe(const ProbeLink& link, const ProbeTarget& target, std::ostream& out);

}  // namespace quorvan
