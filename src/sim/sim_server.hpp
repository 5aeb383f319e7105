// Serves the simulated TS-450S on a pseudo-terminal: the program opens devicePath() as its serial
// port. A poll loop sleeps until input arrives, a delayed answer falls due or a scan step comes;
// an idle simulator uses no CPU. Output that the device does not take at once stays queued (up
// to 64 KiB; more is dropped), so a slow or absent reader never blocks the radio.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "sim/answer_schedule.hpp"
#include "sim/device_link.hpp"
#include "sim/pseudo_terminal.hpp"
#include "sim/simulated_radio.hpp"

namespace quorvan::sim {

// The built-in radio's time between a command's ';' and the start of its answer.
inline constexpr std::chrono::milliseconds kDefaultAnswerDelay{300};

struct SimServerOptions {
  std::uint32_t seed = 1;
  std::chrono::milliseconds answerDelay = kDefaultAnswerDelay;
  bool paced = false;                         // send answers no faster than 4800 baud 8N2
  std::optional<std::filesystem::path> link;  // a symbolic link to make to the device
};

class SimServer {
 public:
  // Creates the pseudo-terminal (and the link). Throws std::system_error or std::runtime_error.
  explicit SimServer(const SimServerOptions& options = {});
  ~SimServer();
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;

  const std::string& devicePath() const { return terminal_.devicePath(); }

  // Serves until one of the stop descriptors becomes readable or reaches end of file (or fails).
  void run(std::span<const int> stopFds);
  void run(int stopFd) { run(std::span<const int>(&stopFd, 1)); }

  // Reads front-panel lines (see front_panel.hpp) from inputFd while running and writes a reply
  // line for each to replyFd (-1: none). End of input stops the panel, not the radio.
  void setFrontPanel(int inputFd, int replyFd);

  // The radio itself, for setting it up before run() (not while running).
  SimulatedRadio& radio() { return radio_; }

 private:
  using Clock = std::chrono::steady_clock;

  void readInput(Clock::time_point now);
  void readPanel(Clock::time_point now);
  void queueAnswers(const SimulatedRadio::Answers& answers, Clock::time_point readyAt);
  void writeOutput(Clock::time_point now);
  std::optional<Clock::time_point> nextWakeTime() const;

  PseudoTerminal terminal_;
  std::unique_ptr<DeviceLink> link_;
  SimulatedRadio radio_;
  AnswerSchedule schedule_;
  std::chrono::milliseconds answerDelay_;
  std::string unsent_;  // due output the device has not taken yet
  bool masterBlocked_ = false;
  std::optional<Clock::time_point> masterRetryAt_;  // after a hang-up, when to look again
  int panelFd_ = -1;
  int panelReplyFd_ = -1;
  std::string panelLine_;  // a front-panel line still being typed
};

}  // namespace quorvan::sim
