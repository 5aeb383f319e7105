// The two long answers of the TS-450S: IF (the whole operating state, also sent unasked as
// auto-information) and MR (one memory channel). Both end in ';'.
#pragma once

#include <string>

#include "sim/radio_state.hpp"

namespace quorvan::sim {

// Characters of the IF answer before its ';'.
inline constexpr std::size_t kInformationLength = 37;
// Characters of the MR answer before its ';'.
inline constexpr std::size_t kMemoryReadLength = 23;

// "IF" + frequency (11) + five spaces + offset (sign and 4 digits) + RIT + XIT + '0' + channel (2)
// + transmitting + mode + function + scan + split + tone + tone number (2) + '0' + ';'. The
// frequency, mode, function and tone are those the display shows: while transmitting in split,
// the transmit function's (Hamlib's TS-450S backend reads the answer so).
std::string informationAnswer(const RadioState& state);

// "MR" + part digit + ' ' + channel (2) + frequency (11) + mode + lockout + tone + tone number (2)
// + ' ' + ';'. The transmit part of a channel that is not split reads as its receive part.
std::string memoryReadAnswer(const MemoryChannel& channel, int number, bool transmitPart);

}  // namespace quorvan::sim
