// What this radio can do, in the terms of Hamlib's rigctl protocol: the modes with their CAT
// digits, the VFOs, functions, levels and operations the server offers, the names Hamlib knows
// that this radio lacks, Hamlib's numbers and units for the radio's meters and pitches, and the
// capability blocks that a NET rigctl client reads (\dump_state, \dump_caps). The radio's own
// facts (its dial, filters, meters) are in protocol/radio_facts. Data only; the server decides
// what to do with a request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/radio_facts.hpp"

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
// Whether the name is one of Hamlib's data modes on a sideband (PKTUSB, PKTLSB).
bool isDataMode(std::string_view name);
// Hamlib's data mode on the sideband of the mode digit ("PKTUSB" for USB's '2'); empty for the
// other modes.
std::string_view dataModeName(char sidebandDigit);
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

// How long a NET rigctl client is told to wait for an answer (it adds its own margin).
inline constexpr int kAnswerTimeoutMs = 2000;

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

// The CW pitch code for a pitch in hertz as Hamlib's Kenwood backend gives it (hertz / 50 - 8, the
// step below when between two); none outside the radio's range.
std::optional<int> pitchCodeFor(long hertz);

// Hamlib's number for a meter the radio's RM command selects (RIG_METER_SWR 1, _COMP 2, _ALC 4,
// none 0).
int hamlibMeterOf(RadioMeter meter);
// The meter a client names: Hamlib's number or its name (SWR, COMP, ALC); none when the radio
// has no such meter.
std::optional<RadioMeter> meterNamed(std::string_view text);

// The \dump_state block, from its protocol version line to "done" (no final line end).
std::string dumpStateText();

// The \dump_caps text, in rigctld's layout, from "Caps dump for model" to its warnings line
// (no final line end).
std::string dumpCapsText(std::string_view version);

// The CRC-32 that \get_rig_info ends with.
std::uint32_t crc32Of(std::string_view text);

}  // namespace quorvan::share
