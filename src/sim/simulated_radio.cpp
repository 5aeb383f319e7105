// Feeding commands to the state, stepping the scan, and sending auto-information on changes.
#include "sim/simulated_radio.hpp"

#include "sim/cat_answers.hpp"
#include "sim/cat_commands.hpp"
#include "sim/scanner.hpp"

namespace quorvan::sim {

namespace {

// Catching up after a long pause steps the scan at most this often in one go.
constexpr int kMaxCatchUpSteps = 100;

// Switching auto-information on or off does not count as a change by itself. When the flag
// differs, it is levelled in a copy of the old state, so the comparison sees only the other
// fields.
bool changedApartFromAutoInformation(const RadioState& before, const RadioState& after) {
  if (before.autoInformation == after.autoInformation) return before != after;
  RadioState comparable = before;
  comparable.autoInformation = after.autoInformation;
  return comparable != after;
}

void append(SimulatedRadio::Answers& to, SimulatedRadio::Answers&& from) {
  for (std::string& text : from) to.push_back(std::move(text));
}

}  // namespace

SimulatedRadio::SimulatedRadio(std::uint32_t seed) : state_(startState()), meters_(seed) {}

SimulatedRadio::Answers SimulatedRadio::receive(std::string_view bytes, TimePoint now) {
  Answers answers;
  Answers autoInformation;
  for (const FramedCommand& command : framer_.feed(bytes)) {
    // An overlong command gets the refusal without being executed, so it cannot change the state.
    if (command.overlong) {
      answers.emplace_back(kRefusal);
      continue;
    }
    // The copy is taken for each command, so two commands in one piece that both change something
    // give two reports.
    const RadioState before = state_;
    if (auto answer = executeCommand(state_, command.text, meters_.read(state_, now))) {
      answers.push_back(std::move(*answer));
    }
    noteChange(before, now, autoInformation);
  }
  // Reports are collected apart and added at the end, which keeps them behind all direct answers
  // to these bytes.
  append(answers, std::move(autoInformation));
  return answers;
}

SimulatedRadio::Answers SimulatedRadio::advance(TimePoint now) {
  Answers autoInformation;
  // Step times advance from the planned time, not from now, so late calls do not slow the scan. If
  // now is 2.5 intervals past the due time, three steps run and the next is due half an interval
  // later.
  for (int step = 0; nextScanStep_ && *nextScanStep_ <= now; ++step) {
    if (step == kMaxCatchUpSteps) {
      // After 100 steps the remaining backlog is given up and the scan goes on one interval from
      // now.
      nextScanStep_ = now + kScanStepInterval;
      break;
    }
    const RadioState before = state_;
    stepScan(state_);
    *nextScanStep_ += kScanStepInterval;
    // Comes after the step time has been moved on, because it clears nextScanStep_ when the scan
    // has stopped.
    noteChange(before, now, autoInformation);
  }
  return autoInformation;
}

std::optional<SimulatedRadio::TimePoint> SimulatedRadio::nextEventTime() const {
  return nextScanStep_;
}

void SimulatedRadio::noteChange(const RadioState& before, TimePoint now, Answers& autoInformation) {
  // Only the start of a scan sets the time; other commands during a scan leave its rhythm alone.
  if (state_.scanning && !before.scanning) nextScanStep_ = now + kScanStepInterval;
  reportChange(before, autoInformation);
}

void SimulatedRadio::reportChange(const RadioState& before, Answers& autoInformation) {
  if (!state_.scanning) nextScanStep_.reset();
  if (state_.autoInformation && changedApartFromAutoInformation(before, state_)) {
    autoInformation.push_back(informationAnswer(state_));
  }
}

// Front-panel changes carry no time, so they go straight to reportChange(): they can cancel a
// scan's steps but do not schedule any.
template <typename Change>
SimulatedRadio::Answers SimulatedRadio::changeOnFrontPanel(Change change) {
  const RadioState before = state_;
  change(state_);
  Answers autoInformation;
  reportChange(before, autoInformation);
  return autoInformation;
}

SimulatedRadio::Answers SimulatedRadio::setVfoAFrequency(std::uint64_t hz) {
  return changeOnFrontPanel([hz](RadioState& s) { s.vfoAFrequency = hz; });
}

SimulatedRadio::Answers SimulatedRadio::setVfoBFrequency(std::uint64_t hz) {
  return changeOnFrontPanel([hz](RadioState& s) { s.vfoBFrequency = hz; });
}

SimulatedRadio::Answers SimulatedRadio::setMode(Mode mode) {
  return changeOnFrontPanel([mode](RadioState& s) { setReceiveMode(s, mode); });
}

SimulatedRadio::Answers SimulatedRadio::setReceiveFunction(Function function) {
  // The sim:: prefix is needed because the member function of the same name hides the free one.
  return changeOnFrontPanel([function](RadioState& s) { sim::setReceiveFunction(s, function); });
}

SimulatedRadio::Answers SimulatedRadio::selectMemoryChannel(int channel) {
  // A channel outside 0 to kChannelCount - 1 changes nothing and gives no report.
  if (channel < 0 || channel >= kChannelCount) return {};
  return changeOnFrontPanel([channel](RadioState& s) { selectChannel(s, channel); });
}

SimulatedRadio::Answers SimulatedRadio::setTransmitting(bool transmitting) {
  return changeOnFrontPanel([transmitting](RadioState& s) {
    s.transmitting = transmitting;
    // Transmitting ends a scan; reportChange() then sees the cleared flag and drops the pending
    // step.
    if (transmitting) s.scanning = false;
  });
}

}  // namespace quorvan::sim
