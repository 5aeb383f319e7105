// What this radio can do, in the terms of Hamlib's rigctl protocol: the modes with their CAT
// digits, the VFOs, functions, levels and operations the server offers, the names Hamlib knows
// that this radio lacks, and the capability block that a NET rigctl client reads when it opens
// the connection (\dump_state). Data only; the server decides what to do with a request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/radio_answer.hpp"

namespace quorvan::share {

// One operating mode: its Hamlib name, the digit of the radio's MD command and IF answer, and
// its Hamlib mode bit.
struct ModeRow {
  std::string_view name;
  char digit;
  std::uint64_t bit;
};
const ModeRow* modeByName(std::string_view name);
const ModeRow* modeByDigit(char digit);
// The mode a set asks for: the radio's own, or Hamlib's data mode on a sideband (PKTUSB,
// PKTLSB), which on this radio is that sideband's mode.
const ModeRow* modeToSet(std::string_view name);
// A mode Hamlib knows, whether or not this radio has it.
bool isHamlibMode(std::string_view name);

// The receive and transmit source, as the radio's function digit ("0" VFO A, "1" VFO B, "2"
// memory).
enum class VfoToken { A, B, Memory, Current, Unsupported, Unknown };
VfoToken vfoByName(std::string_view name);
std::string_view vfoName(char functionDigit);  // "VFOA", "VFOB", "MEM", or empty

enum class Function { Lock, Aip, Rit, Xit, Tone, Unsupported, Unknown };
Function functionByName(std::string_view name);

enum class Level { Strength, RawStrength, CwPitch, RfPower, Meter, Swr, Alc, Unsupported, Unknown };
Level levelByName(std::string_view name);
// Whether a client may set the level (the others are only read).
bool levelSettable(Level level);

enum class VfoOperation { Up, Down, Unsupported, Unknown };
VfoOperation vfoOperationByName(std::string_view name);

// The frequencies the radio receives, in hertz.
inline constexpr long long kLowestFrequency = 500'000;
inline constexpr long long kHighestFrequency = 30'000'000;
// The RIT/XIT offset the radio can show, in hertz either way.
inline constexpr long kMaxOffset = 9990;
// How long a NET rigctl client is told to wait for an answer (it adds its own margin).
inline constexpr int kAnswerTimeoutMs = 2000;

// The passband in hertz that the two IF filters of an FL report let through; none when the
// report names no filter this table knows.
std::optional<int> passbandOf(const FilterReport& filters);
// The FL command's six digits for a passband: the narrowest of the radio's filters at least as
// wide as asked (the widest when none is), with both IFs set as the panel's filter menus can
// set them.
std::string_view filterCodesFor(long passbandHz);
// The usual passband of a mode (its widest filter but for FM's and AM's own), and the ones
// either side of it; 0 when there is none.
int normalPassbandOf(char modeDigit);
int narrowPassbandOf(char modeDigit);
int widePassbandOf(char modeDigit);

// The listings of what the radio offers, as rigctld writes them (names in Hamlib's bit order,
// each followed by a space, but for the modes, which end without one): modes, VFOs, the
// functions and levels read and set, the VFO operations.
std::string modeListText();
std::string vfoListText();
std::string functionListText();
std::string readLevelListText();
std::string setLevelListText();
std::string vfoOperationListText();
// \get_modes: the mode names with Hamlib's other spellings, then the bandwidths of each mode.
std::string modesAndBandwidthsText();
// \get_mode_bandwidths MODE: empty for a mode the radio lacks.
std::string modeBandwidthsText(std::string_view modeName);
// Hamlib's frequency text: "2.7000 kHz", "500.0 Hz".
std::string hamlibFrequencyText(long long hertz);

// The signal strength in dB relative to S9 for the S-meter reading 0..30 of an SM answer.
int strengthOf(int meterReading);

// The CW pitch: the PT command's code 0..12 and the pitch in hertz, 400 to 1000 in steps of 50.
inline constexpr int kLowestPitchHz = 400;
inline constexpr int kHighestPitchHz = 1000;
int pitchHertzOf(int pitchCode);
// The code for a pitch in hertz as Hamlib's Kenwood backend gives it (hertz / 50 - 8, the
// step below when between two); none outside the radio's range.
std::optional<int> pitchCodeFor(long hertz);

// The meters the radio's RM command selects and reads, in Hamlib's meter numbers: "0" none,
// "1" SWR, "2" COMP, "3" ALC.
enum class MeterChoice { None, Swr, Comp, Alc };
// Hamlib's number for a meter (RIG_METER_SWR 1, _COMP 2, _ALC 4, none 0).
int hamlibMeterOf(MeterChoice meter);
// The meter a client names: Hamlib's number or its name (SWR, COMP, ALC); none when the radio
// has no such meter.
std::optional<MeterChoice> meterNamed(std::string_view text);
// The RM command's digit for a meter, and the meter of an RM answer's digit.
char meterDigitOf(MeterChoice meter);
std::optional<MeterChoice> meterOfDigit(char digit);
// The meters' readings 0..30 in Hamlib's units: the standing-wave ratio (1 at 0, 150 for the
// end of the scale), ALC and the relative output power as 0..1.
double swrOf(int meterReading);
double fractionOf(int meterReading);

// The \dump_state block, from its protocol version line to "done" (no final line end).
std::string dumpStateText();

// The \dump_caps text, in rigctld's layout, from "Caps dump for model" to its warnings line
// (no final line end).
std::string dumpCapsText(std::string_view version);

// The CRC-32 that \get_rig_info ends with.
std::uint32_t crc32Of(std::string_view text);

}  // namespace quorvan::share
