// The start state of the simulated TS-450S and the readings derived from its state.
#include "sim/radio_state.hpp"

#include <algorithm>
#include <array>

namespace quorvan::sim {

// These functions work out what a plain RadioState means at the moment and make the changes that
// touch several fields. The functions set for receive and transmit, together with the transmitting
// flag, decide which frequency and mode apply. For memory, the frequency is read from the current
// channel, while the mode normally comes from memoryMode, a working copy refreshed when a channel
// is recalled. The current channel number indexes the array directly, so it must stay within 0-99.
std::optional<Mode> operatingModeFromDigit(char digit) {
  // Mode's values equal the digits, so '3' casts straight to Cw; '0' and '8' are refused, and None
  // never results.
  if ((digit >= '1' && digit <= '7') || digit == '9') return static_cast<Mode>(digit - '0');
  return std::nullopt;
}

char modeDigit(Mode mode) {
  return static_cast<char>('0' + static_cast<int>(mode));
}

bool tunable(std::uint64_t hz) {
  return hz >= kLowestFrequency && hz <= kHighestFrequency;
}

bool knownFilterCode(int code) {
  constexpr std::array kCodes = {0, 2, 3, 5, 7, 9, 10};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

namespace {

MemoryChannel filledChannel(std::uint64_t frequency, Mode mode) {
  MemoryChannel channel;
  channel.frequency = frequency;
  channel.mode = mode;
  channel.toneNumber = 8;
  return channel;
}

}  // namespace

RadioState startState() {
  RadioState state;
  state.channels[0] = filledChannel(3'573'000, Mode::Usb);
  state.channels[1] = filledChannel(7'074'000, Mode::Usb);
  state.channels[5] = filledChannel(14'195'000, Mode::Usb);
  state.channels[10] = filledChannel(29'620'000, Mode::Fm);  // a 10 m FM repeater
  state.channels[10].toneOn = true;
  // Channel 00 is current here without having been recalled, so the working mode is matched to it
  // by hand.
  state.memoryMode = state.channels[0].mode;
  return state;
}

// Split is not stored anywhere; it follows from the two functions differing, so setting both alike
// ends it.
bool splitOn(const RadioState& state) {
  return state.transmitFunction != state.receiveFunction;
}

bool toneInUse(const RadioState& state) {
  if (shownFunction(state) == Function::Memory) return state.channels[state.channel].toneOn;
  return state.toneOn;
}

int toneNumberInUse(const RadioState& state) {
  if (shownFunction(state) == Function::Memory) return state.channels[state.channel].toneNumber;
  return state.toneNumber;
}

std::uint64_t frequencyOf(const RadioState& state, Function function) {
  switch (function) {
    case Function::VfoA:
      return state.vfoAFrequency;
    case Function::VfoB:
      return state.vfoBFrequency;
    case Function::Memory:
      break;
  }
  // An empty channel yields 0, which callers must take as no frequency.
  return state.channels[state.channel].frequency;
}

std::uint64_t receiveFrequency(const RadioState& state) {
  return frequencyOf(state, state.receiveFunction);
}

Function shownFunction(const RadioState& state) {
  // In split the radio transmits on the other VFO, and its display shows that one meanwhile.
  return state.transmitting ? state.transmitFunction : state.receiveFunction;
}

Mode modeOf(const RadioState& state, Function function) {
  switch (function) {
    case Function::VfoA:
      return state.vfoAMode;
    case Function::VfoB:
      return state.vfoBMode;
    case Function::Memory:
      break;
  }
  return state.memoryMode;
}

Mode receiveMode(const RadioState& state) {
  return modeOf(state, state.receiveFunction);
}

Mode transmitMode(const RadioState& state) {
  // Transmitting on the memory channel while receiving on a VFO, the channel is used as stored.
  const MemoryChannel& channel = state.channels[state.channel];
  // With both functions on memory the working mode applies instead, so a mode set through
  // setReceiveMode also holds on transmit. An empty channel has no mode to offer and falls back to
  // the working mode too.
  if (state.transmitFunction == Function::Memory && state.receiveFunction != Function::Memory &&
      !channel.empty()) {
    return channel.mode;
  }
  return modeOf(state, state.transmitFunction);
}

Mode shownMode(const RadioState& state) {
  return state.transmitting ? transmitMode(state) : receiveMode(state);
}

std::uint64_t listeningFrequency(const RadioState& state) {
  const std::uint64_t frequency = receiveFrequency(state);
  if (!state.ritOn || frequency == 0) return frequency;
  // Without this check a negative offset larger than the frequency would wrap to a huge unsigned
  // value.
  if (state.offsetHz < 0 && frequency < static_cast<std::uint64_t>(-state.offsetHz)) return 0;
  // Converted to unsigned, a negative offset adds modulo 2^64 and so subtracts: 7,050,000 with
  // offset -100 gives 7,049,900.
  return frequency + static_cast<std::uint64_t>(static_cast<std::int64_t>(state.offsetHz));
}

void setReceiveMode(RadioState& state, Mode mode) {
  switch (state.receiveFunction) {
    case Function::VfoA:
      state.vfoAMode = mode;
      return;
    case Function::VfoB:
      state.vfoBMode = mode;
      return;
    case Function::Memory:
      state.memoryMode = mode;
      return;
  }
}

namespace {

void recallChannelMode(RadioState& state) {
  const MemoryChannel& channel = state.channels[state.channel];
  // An empty channel leaves the earlier working mode standing, so recalling one does not set it to
  // None.
  if (!channel.empty()) state.memoryMode = channel.mode;
}

}  // namespace

void selectChannel(RadioState& state, int channel) {
  state.channel = channel;
  // The recall reads state.channel, so the new number has to be stored first.
  if (state.receiveFunction == Function::Memory) recallChannelMode(state);
}

void setReceiveFunction(RadioState& state, Function function) {
  // This must be worked out before receiveFunction is overwritten. Choosing memory while already
  // on it recalls nothing, so a working mode changed since the last recall survives.
  const bool recall = function == Function::Memory && state.receiveFunction != Function::Memory;
  state.receiveFunction = function;
  state.transmitFunction = function;
  if (recall) recallChannelMode(state);
}

std::uint64_t& vfoFrequency(RadioState& state, Function vfo) {
  return vfo == Function::VfoB ? state.vfoBFrequency : state.vfoAFrequency;
}

}  // namespace quorvan::sim
