// The CAT commands the program builds, for its own keys and for what a client asks, the same for
// every protocol the hub serves: frequencies, the mode with the IF filter nearest the passband
// asked for, the mode of the VFO not in use (set the way the radio allows: by selecting it for a
// moment, as the copy key does), the RIT/XIT offset in the radio's 10 Hz steps, the memory
// channel and its read-out, the VFO selections, the meter, the CW pitch; and the commands a text
// written to the radio holds. Pure: text in, text out. Built in upper case; the keys send most
// of theirs in lower case (lowerCase), which the radio takes alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/if_report.hpp"

namespace quorvan {

// The commands of a text written to the radio, without their ";" and in upper case; the empty
// command that ends a channel selection is left out.
std::vector<std::string> commandsOf(std::string_view text);

// Whether one of those commands keys the transmitter ("TX"), or releases it ("RX").
bool keysTransmitter(std::string_view command);
bool releasesTransmitter(std::string_view command);
// Whether one of them moves the RIT/XIT offset ("RU", "RD", "RC").
bool movesOffset(std::string_view command);

// The same command text in lower case: "md2;" for "MD2;".
std::string lowerCase(std::string command);

// "FA00014250000;" or "FB...".
std::string frequencyCommand(char vfoLetter, long long hertz);

// Reception ("FR0;" VFO A, "FR1;" VFO B, "FR2;" memory) and transmission ("FT1;") from a
// function digit.
std::string selectCommand(char functionDigit);
std::string transmitCommand(char functionDigit);

// "MD2;".
std::string modeSetCommand(char modeDigit);

// One of the on/off functions by its two letters, in either case: "RT1;" for RIT on.
std::string switchCommand(std::string_view code, bool on);

// The two IF filters by their codes, the 8.83 MHz filter's first: "FL007009;".
std::string filtersCommand(std::string_view codes);

// The meter the RM command reads out ('0' none, '1' SWR, '2' COMP, '3' ALC): "RM1;".
std::string meterCommand(char meter);

// The CW pitch by its code: "PT06;".
std::string pitchCommand(int code);

// The filters for a passband in hertz: the narrowest of the radio's IF filters that is at least
// as wide (the widest when none is), as the FL command sets them; "FL007007;" for 2400 Hz.
// 0 asks for the mode's usual passband; below 0 for no change (empty).
std::string filterCommand(char modeDigit, long passbandHz);

// The mode of the VFO in use, then its filters: "MD2;FL007007;".
std::string modeCommand(char modeDigit, long passbandHz);

// The mode of the other VFO (from VFO A: VFO B, and back), for every protocol the hub serves:
// it is selected, given the mode and reported (the filters' answer before the report dates it),
// and the VFO in use selected again; split, which selecting a VFO ends, is set again as it was
// (or switched on, when asked): "FR1;MD2;FL;IF;FR0;FT1;". None on a memory channel.
std::optional<std::string> otherVfoModeCommand(const IfReport& status, char modeDigit,
                                               bool splitAfter);

// Reading the other VFO's mode the same way: "FR1;FL;IF;FR0;" (and the split again).
std::optional<std::string> otherVfoModeQuery(const IfReport& status);

// From the offset the radio holds to the one asked for (both in hertz, a multiple of 10 within
// the radio's range): "RC;" to clear, or the 10 Hz steps up or down, whichever is fewer
// commands. Empty when they are the same.
std::string offsetCommand(long fromHz, long toHz);

// "MC 05;".
std::string memoryChannelCommand(int channel);

// The tone number (1 to 38): "TN08;".
std::string toneNumberCommand(int number);

// The contents of a memory channel (0 to 99), read out: "MR0 05;".
std::string memoryReadCommand(int channel);

}  // namespace quorvan
