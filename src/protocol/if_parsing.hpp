// Reading the fields of the IF answer for the panel. Some fields are counted from the start of
// the stored text and some from its end; both agree for a complete answer of 37 characters, and
// neither reads outside a shorter one. The positions are the IF report's own (if_report).
#pragma once

#include <string>
#include <string_view>

#include "protocol/if_report.hpp"
#include "protocol/if_status.hpp"

namespace quorvan {

std::string functionDigitOf(std::string_view ifText);
std::string freqDigitsOf(std::string_view ifText);
// The frequency as shown on the panel, from its value in units of 10 Hz.
std::string freqTextOf(float freqValue);
std::string channelDigitsOf(std::string_view ifText);
// The memory-table index of the channel (positions 27-28 from the start).
long channelIndexOf(std::string_view ifText);
std::string modeDigitOf(std::string_view ifText);
std::string splitDigitOf(std::string_view ifText);
std::string toneDigitsOf(std::string_view ifText);
std::string ritDigitOf(std::string_view ifText);
std::string xitDigitOf(std::string_view ifText);
// Position 32: scan on "1" / off "0".
std::string scanDigitOf(std::string_view ifText);
std::string ritOffsetTextOf(std::string_view ifText);
std::string txRxDigitOf(std::string_view ifText);
// The radio reports a frequency below 1 kHz: an empty memory channel.
bool reportsEmptyChannel(std::string_view ifText);
// Position 34: the tone encode flag.
std::string toneFlagOf(std::string_view ifText);
// Positions 4-11 are "00000000".
bool reportsZeroFrequency(std::string_view ifText);

// Fills freqDigits, freqValue and freqText.
void takeFrequency(IfStatus& status, std::string_view ifText);

}  // namespace quorvan
