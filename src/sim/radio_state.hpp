// Everything the simulated TS-450S remembers: the two VFOs, the memory channels, the switches and
// the settings the CAT commands read and change. Plain data with a few derived readings; the
// commands that change it live in cat_commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quorvan::sim {

// The receive and transmit functions, numbered as in FR/FT and in the IF answer.
enum class Function : std::uint8_t { VfoA = 0, VfoB = 1, Memory = 2 };

// Operating modes, numbered as in MD, MR/MW and the IF answer; None only in empty channels.
enum class Mode : std::uint8_t {
  None = 0,
  Lsb = 1,
  Usb = 2,
  Cw = 3,
  Fm = 4,
  Am = 5,
  Fsk = 6,
  CwReverse = 7,
  FskReverse = 9,
};

// The mode a digit names, when it names one the radio can operate in (1-7, 9).
std::optional<Mode> operatingModeFromDigit(char digit);
char modeDigit(Mode mode);

// The frequencies the radio tunes: its receive range, 500 kHz to 30 MHz. A VFO or memory
// frequency outside it is refused with "?;", as the radio refuses what it cannot carry out.
inline constexpr std::uint64_t kLowestFrequency = 500'000;
inline constexpr std::uint64_t kHighestFrequency = 30'000'000;
bool tunable(std::uint64_t hz);

// The IF filter codes of the FL command, for either IF: 000 (none selected), 002 (FM wide,
// 12 kHz), 003 (FM narrow), 005 (AM, 6 kHz), 007 (SSB, 2.7 kHz), 009 (CW, 500 Hz) and 010 (CW
// narrow, 270 Hz). Any other code is refused.
bool knownFilterCode(int code);

inline constexpr int kChannelCount = 100;
inline constexpr int kLowestToneNumber = 1;
inline constexpr int kHighestToneNumber = 38;
// RU/RD move the RIT/XIT offset by this much and no further than the limit.
inline constexpr int kOffsetStepHz = 10;
inline constexpr int kOffsetStepLimitHz = 9990;

struct MemoryChannel {
  std::uint64_t frequency = 0;  // Hz; 0 means the channel is empty
  Mode mode = Mode::None;
  std::uint64_t transmitFrequency = 0;  // Hz; 0 means the channel is not split
  Mode transmitMode = Mode::None;
  bool lockout = false;  // skipped by the memory scan
  bool toneOn = false;
  int toneNumber = 0;

  bool empty() const { return frequency == 0; }
  bool split() const { return transmitFrequency != 0; }
  bool operator==(const MemoryChannel&) const = default;
};

struct RadioState {
  std::uint64_t vfoAFrequency = 14'195'000;
  Mode vfoAMode = Mode::Usb;
  std::uint64_t vfoBFrequency = 7'050'000;
  Mode vfoBMode = Mode::Lsb;
  // The working mode while receiving on a memory channel: loaded from the channel when it is
  // recalled, changed by MD without rewriting the channel.
  Mode memoryMode = Mode::Usb;

  Function receiveFunction = Function::VfoA;
  Function transmitFunction = Function::VfoA;

  bool ritOn = false;
  bool xitOn = false;
  int offsetHz = 0;  // shared by RIT and XIT, -9999..+9999

  std::array<MemoryChannel, kChannelCount> channels{};
  int channel = 0;

  int toneNumber = 8;   // 1-38
  bool toneOn = false;  // the tone switch, used while on a VFO

  bool aip = false;       // MX
  bool locked = false;    // LK: frequency lock
  bool fineStep = false;  // FS
  bool scanning = false;  // SC
  int filterCode1 = 7;    // FL, first three digits
  int filterCode2 = 9;    // FL, last three digits
  int cwPitch = 6;        // PT, 00-12
  int slopeLow = 0;       // SL
  int slopeHigh = 0;      // SH
  bool transmitting = false;
  bool autoInformation = false;
  int meter = 1;  // RM: 0 none, 1 SWR, 2 COMP, 3 ALC

  bool operator==(const RadioState&) const = default;
};

// The state after switching on: VFO A 14.195 MHz USB, VFO B 7.050 MHz LSB, channels 00, 01, 05
// and 10 filled (10 with 29.620 MHz FM and its tone on), channel 00 selected.
RadioState startState();

bool splitOn(const RadioState& state);
// Whether the tone is on for the function shown: the channel's own tone on memory, the tone
// switch on a VFO. The IF answer and the "TO;" answer both report this.
bool toneInUse(const RadioState& state);
// The tone number in use, taken the same way.
int toneNumberInUse(const RadioState& state);
// The frequency of VFO A, VFO B or the memory channel.
std::uint64_t frequencyOf(const RadioState& state, Function function);
std::uint64_t receiveFrequency(const RadioState& state);
// The function the display shows, and the IF answer with it: the transmit function while
// transmitting in split, the receive function otherwise.
Function shownFunction(const RadioState& state);
// The working mode of VFO A, VFO B or the memory channel.
Mode modeOf(const RadioState& state, Function function);
Mode receiveMode(const RadioState& state);
Mode transmitMode(const RadioState& state);
// The mode of the function shown (see shownFunction).
Mode shownMode(const RadioState& state);
// The frequency the S-meter listens on: the receive frequency moved by the RIT offset.
std::uint64_t listeningFrequency(const RadioState& state);

void setReceiveMode(RadioState& state, Mode mode);
// Makes the channel current; when receiving on memory, recalls its mode.
void selectChannel(RadioState& state, int channel);
// FR: receive and transmit on the function (split ends); recalls the channel's mode for memory.
void setReceiveFunction(RadioState& state, Function function);
// The frequency of VFO A or VFO B (function must not be Memory).
std::uint64_t& vfoFrequency(RadioState& state, Function vfo);

}  // namespace quorvan::sim
