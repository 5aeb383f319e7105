// What a TS-450S is, for the panel and for the protocols of the shared ports alike: the
// frequencies its dial reaches and those it is specified for, the bands it transmits on and its
// power, its RIT/XIT range and tuning steps, its IF filters (by the codes of the FL command, and
// by mode), its CW pitches, its CTCSS tones, its meters and what their readings mean. The radio's
// facts alone: how a peer's protocol names or scales them (Hamlib's mode names and bits, flrig's
// bandwidth names) is that protocol's. Pure: no state, no I/O.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "protocol/radio_answer.hpp"

namespace quorvan {

// --- frequencies ------------------------------------------------------------------------------

// The frequencies the radio's dial reaches, in hertz, both ends included. The top is where the
// TS-450S's dial stops: 30 MHz itself is on it (Hamlib gives the range as 500 kHz to 30 MHz, both
// ends included, and the shared port lets a client set 30 000 000 Hz), 30 000 001 Hz is not; a
// report past it is a digit changed on the line (114 195 000 Hz for 14 195 000). The bottom is
// generous: the radio is specified from 500 kHz, but a dial of this family goes lower, and
// nothing below 30 kHz is ever on it.
inline constexpr long long kDialLowestHz = 30'000;
inline constexpr long long kDialHighestHz = 30'000'000;
// Where the radio is specified to receive from: a client of the shared ports tunes it from here
// to the top of the dial.
inline constexpr long long kReceiveLowestHz = 500'000;

// The amateur bands the radio transmits on, in hertz, both ends included.
struct TransmitBand {
  long long lowHz;
  long long highHz;
};
inline constexpr std::array kTransmitBands = {
    TransmitBand{1'810'000, 2'000'000},   TransmitBand{3'500'000, 3'800'000},
    TransmitBand{7'000'000, 7'200'000},   TransmitBand{10'100'000, 10'150'000},
    TransmitBand{14'000'000, 14'350'000}, TransmitBand{18'068'000, 18'168'000},
    TransmitBand{21'000'000, 21'450'000}, TransmitBand{24'890'000, 24'990'000},
    TransmitBand{28'000'000, 29'700'000},
};
// Its output power in milliwatts, lowest and highest; AM (the carrier) at reduced power.
inline constexpr int kLowestPowerMw = 5'000;
inline constexpr int kHighestPowerMw = 100'000;
inline constexpr int kLowestAmPowerMw = 2'000;
inline constexpr int kHighestAmPowerMw = 40'000;

// The steps the radio tunes in, in hertz.
inline constexpr std::array kTuningStepsHz = {1, 10};

// The RIT/XIT offset the radio can show, in hertz either way; it moves in 10 Hz steps.
inline constexpr long kMaxOffsetHz = 9'990;

// --- filters ----------------------------------------------------------------------------------

// The passband in hertz that the two IF filters of an FL report (7 and 9) let through: the
// narrower of the two; none when the report names no filter the radio has.
std::optional<int> passbandOf(const FilterReport& filters);
// The FL command's six digits for a passband: the narrowest of the radio's filters at least as
// wide as asked (the widest when none is), with both IFs set as the panel's filter menus can
// set them.
std::string_view filterCodesFor(long passbandHz);
// The widths in hertz of the 455 kHz IF's filter that an FL code names; none for a code the
// radio has no filter for.
std::optional<int> if455WidthOf(int code);

// The radio's filters, widest first, each with the modes it serves (the digits of the MD command
// and the IF report); a mode's first filter is its usual one.
struct ModeFilter {
  int hertz;
  std::string_view modeDigits;
};
std::span<const ModeFilter> modeFilters();
// The usual passband of a mode (its widest filter but for FM's and AM's own), and the ones
// either side of it; 0 when there is none.
int normalPassbandOf(char modeDigit);
int narrowPassbandOf(char modeDigit);
int widePassbandOf(char modeDigit);

// --- CW pitch ---------------------------------------------------------------------------------

// The PT command's codes 0 to 12 are the pitches from 400 Hz to 1000 Hz in steps of 50.
inline constexpr int kLowestPitchHz = 400;
inline constexpr int kHighestPitchHz = 1000;
inline constexpr int kPitchStepHz = 50;
int pitchHertzOf(int pitchCode);

// --- CTCSS tones ------------------------------------------------------------------------------

// The radio's CTCSS tones are numbered 1 to 38; a report without a tone may say 00.
inline constexpr int kHighestToneNumber = 38;
// The tone frequencies in hertz by number, 0 standing for no tone: 38 tones and the one for none.
inline constexpr std::array<float, kHighestToneNumber + 1> kToneTable = {
    0.0f,   67.0f,  71.9f,  74.4f,  77.0f,  79.7f,  82.5f,  85.4f,  88.5f,  91.5f,
    94.8f,  97.4f,  100.0f, 103.5f, 107.2f, 110.9f, 114.8f, 118.8f, 123.0f, 127.3f,
    131.8f, 136.5f, 141.3f, 146.2f, 151.4f, 156.7f, 162.2f, 167.9f, 173.8f, 179.9f,
    186.2f, 192.8f, 203.5f, 210.7f, 218.1f, 225.7f, 233.6f, 241.8f, 250.3f};
// The tone frequency of a tone number, or 0 for a number outside 1 to 38.
inline float toneFrequency(float toneNumber) {
  if (toneNumber < 1 || toneNumber > kHighestToneNumber) return 0.0f;
  return kToneTable[static_cast<std::size_t>(toneNumber)];
}

// --- meters -----------------------------------------------------------------------------------

// The meters the RM command selects and reads: "0" none, "1" SWR, "2" COMP, "3" ALC.
enum class RadioMeter { None, Swr, Comp, Alc };
char meterDigitOf(RadioMeter meter);
std::optional<RadioMeter> meterOfDigit(char digit);

// The meters' readings (SM's and RM's) run from 0 to 30.
inline constexpr int kMeterFullScale = 30;
// The signal strength in dB relative to S9 for an S-meter reading: S0 at 0, S9 at 15 (6 dB an S
// unit), S9+60 dB at 30.
int strengthOf(int meterReading);
// The standing-wave ratio for the SWR meter's reading: 1 at 0, 150 for the end of the scale.
double swrOf(int meterReading);
// The reading as a share of the full scale, 0 to 1 (ALC, and the output power while
// transmitting).
double fractionOf(int meterReading);

}  // namespace quorvan
