// The radio's status in its own digits, as the operations' commands carry it (the memory write,
// the memory channel read): the latest IF report under what the keyed-in dialogue put in its
// place (context/status_in_use). Each field is empty before the first IF report.
#pragma once

#include <string>

namespace quorvan {

struct ProgramState;

std::string splitDigit(const ProgramState& state);       // "0" or "1"
std::string channelDigits(const ProgramState& state);    // two digits
std::string frequencyDigits(const ProgramState& state);  // seven: the 10 MHz to the 10 Hz digit
std::string modeDigit(const ProgramState& state);
// The tone number in the form the tone area took it: two digits, or an MR answer's blank one as
// the program keeps the blanks of an answer, "**"; empty before the area first took one.
std::string toneDigits(const ProgramState& state);

}  // namespace quorvan
