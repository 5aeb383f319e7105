// The TS-450S as flrig presents it to its XML-RPC clients: its mode names with the radio's MD
// digits and their sidebands, its bandwidth names with the 455 kHz IF filter each stands for,
// its meter scales (the S-meter as 0 to 100, in dBm and in S units), and the values flrig gives
// for the controls this radio lacks. Data only, and the conversions that read it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/radio_answer.hpp"

namespace quorvan::share {

struct FlrigModeRow {
  std::string_view name;  // as rig.get_modes lists it
  char digit;             // of the MD command and the IF report
  char sideband;          // rig.get_sideband: 'U' or 'L'
};
std::span<const FlrigModeRow> flrigModes();
const FlrigModeRow* flrigModeByName(std::string_view name);
const FlrigModeRow* flrigModeByDigit(char digit);
// The data mode on a sideband as flrig names it ("USB-D" on USB's digit); none on the other
// modes. Whether a row is one.
const FlrigModeRow* flrigDataModeByDigit(char digit);
bool isFlrigDataMode(const FlrigModeRow& row);

struct FlrigBandwidthRow {
  std::string_view name;    // as rig.get_bws lists it
  std::string_view filter;  // the 455 kHz IF filter code of the FL command
  bool nearestChoice;       // offered when a client asks for a passband in hertz
};
std::span<const FlrigBandwidthRow> flrigBandwidths();
// The row of the 455 kHz filter that an FL report names, if the table knows it.
const FlrigBandwidthRow* flrigBandwidthOfReport(const FilterReport& filters);
// An FL code in the command's three digits.
std::string flrigFilterCode(int code);
// The filter whose passband is nearest to the one asked for (ties go to the narrower).
const FlrigBandwidthRow& flrigBandwidthNearest(long hertz);

// The S-meter of an SM report (0 to 30) on flrig's scale of 0 to 100; while transmitting the
// same reading is the power meter's.
int flrigSmeterOf(const SMeterReport& sm);
// The SWR meter of an RM report on the same scale; none when the report is of another meter
// (COMP, ALC, or none selected on the radio).
std::optional<int> flrigSwrOf(const MeterReport& rm);
int flrigDbmOf(int smeter);
std::string flrigSunitsOf(int smeter);

// What flrig answers for the controls a TS-450S does not have, as it starts.
inline constexpr int kFlrigVolume = 20;
inline constexpr int kFlrigRfGain = 250;
inline constexpr int kFlrigMicGain = 10;
inline constexpr int kFlrigCwWpm = 20;
// The lines of rig.get_info and rig.get_update for those controls.
inline constexpr std::string_view kFlrigControlLines = "Vol:0\nMic:0\nRfg:15\n";

// The radio's name as flrig gives it, and the flrig release whose answers these are (clients
// choose the methods they call by it).
inline constexpr std::string_view kFlrigRadioName = "TS-450S";
inline constexpr std::string_view kFlrigVersion = "1.4.7";

}  // namespace quorvan::share
