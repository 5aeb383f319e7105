// The values the radio's answers can hold, beyond their shape: the frequencies its dial reaches,
// the zero frequency that only an empty memory channel reports, the tones it has. An answer in
// the radio's shape with a value no TS-450S can report (a digit changed on the line, a wrong
// speed that still gave digits) is as little the radio's word as a garbled one. Only values with
// a plain rule are checked: a filter code, a pitch or a reading the panel's tables do not know
// may still be the radio's, and is shown as it came. Pure: no state, no I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvan {

// The frequencies the radio's dial reaches, in hertz, both ends included. The top is where the
// TS-450S's dial stops: 30 MHz itself is on it (Hamlib gives the range as 500 kHz to 30 MHz, both
// ends included, and the shared port lets a client set 30 000 000 Hz), 30 000 001 Hz is not; a
// report past it is a digit changed on the line (114 195 000 Hz for 14 195 000). The bottom is
// generous: the radio is specified from 500 kHz, but a dial of this family goes lower, and
// nothing below 30 kHz is ever on it.
inline constexpr long long kDialLowestHz = 30'000;
inline constexpr long long kDialHighestHz = 30'000'000;

// The radio's CTCSS tones are numbered 1 to 38; a report without a tone may say 00.
inline constexpr int kHighestToneNumber = 38;

// Why an answer whose shape is the radio's (its head, its length, digits where it has digits)
// holds a value the radio cannot report, in words ("IF frequency 145000000 Hz is beyond the
// radio's dial (30 MHz at most)"); none when every value is one the radio gives. The answer is
// as the radio sent it, without ";".
std::optional<std::string> valueFault(std::string_view answer);

}  // namespace quorvan
