// The simulated Kenwood TS-450S as a pure, deterministic state machine: bytes from the program
// and the time go in, answer texts come out. No I/O, no sleeping, no clock of its own; the same
// seed, bytes and times always give the same answers.
//
// While auto-information is on (AI1), every change of state (a set command that changes
// something, a scan step, a change on the front panel) produces an IF answer unasked, queued
// after the answers to the same bytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/command_framer.hpp"
#include "sim/meter_model.hpp"
#include "sim/radio_state.hpp"

namespace quorvan::sim {

class SimulatedRadio {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Answers = std::vector<std::string>;

  explicit SimulatedRadio(std::uint32_t seed = 1);

  // Takes bytes received from the program, in any pieces; returns the answers produced, each
  // ending in ';', auto-information last.
  Answers receive(std::string_view bytes, TimePoint now);

  // Carries out what is due by now (scan steps); returns the auto-information they produce.
  Answers advance(TimePoint now);

  // When advance() next has something to do; nothing while no scan runs.
  std::optional<TimePoint> nextEventTime() const;

  // Changes made on the front panel rather than over CAT (the dial lock does not stop them).
  Answers setVfoAFrequency(std::uint64_t hz);
  Answers setVfoBFrequency(std::uint64_t hz);
  Answers setMode(Mode mode);  // the mode of the receive function
  Answers setReceiveFunction(Function function);
  Answers selectMemoryChannel(int channel);
  Answers setTransmitting(bool transmitting);

  const RadioState& state() const { return state_; }
  MeterReadings meters(TimePoint now) const { return meters_.read(state_, now); }

 private:
  template <typename Change>
  Answers changeOnFrontPanel(Change change);
  // Follows up a change from before: schedules the steps of a scan that started now, then
  // reports the change.
  void noteChange(const RadioState& before, TimePoint now, Answers& autoInformation);
  // Cancels the steps of a stopped scan and adds the IF answer to autoInformation when something
  // changed and auto-information is on.
  void reportChange(const RadioState& before, Answers& autoInformation);

  RadioState state_;
  MeterModel meters_;
  CommandFramer framer_;
  std::optional<TimePoint> nextScanStep_;
};

}  // namespace quorvan::sim
