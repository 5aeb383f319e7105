// Laying out the IF and MR answers character by character.
#include "sim/cat_answers.hpp"

#include <cstdlib>

#include "sim/cat_fields.hpp"

namespace quorvan::sim {

namespace {

char flag(bool on) {
  return on ? '1' : '0';
}

std::string signedOffset(int offsetHz) {
  // The sign is written apart because zeroPadded takes an unsigned number: -20 gives -0020, and
  // zero gives +0000.
  return (offsetHz < 0 ? "-" : "+") + zeroPadded(static_cast<std::uint64_t>(std::abs(offsetHz)), 4);
}

}  // namespace

std::string informationAnswer(const RadioState& state) {
  // Chosen once, so the frequency and the function digit further on describe the same function.
  const Function shown = shownFunction(state);
  std::string text = "IF";
  text += zeroPadded(frequencyOf(state, shown), 11);
  text += "     ";
  text += signedOffset(state.offsetHz);
  text += flag(state.ritOn);
  text += flag(state.xitOn);
  text += '0';
  text += zeroPadded(static_cast<std::uint64_t>(state.channel), 2);
  text += flag(state.transmitting);
  text += modeDigit(shownMode(state));
  // The function's numeric value becomes its digit, which works only while the values stay within
  // 0 to 9.
  text += static_cast<char>('0' + static_cast<int>(shown));
  text += flag(state.scanning);
  text += flag(splitOn(state));
  text += flag(toneInUse(state));
  text += zeroPadded(static_cast<std::uint64_t>(toneNumberInUse(state)), 2);
  text += "0;";
  return text;
}

std::string memoryReadAnswer(const MemoryChannel& channel, int number, bool transmitPart) {
  // Only the frequency and mode switch to the transmit part. The part digit below still repeats
  // what was asked, so a transmit read of a channel that is not split starts with MR1 but carries
  // receive values.
  const bool readTransmit = transmitPart && channel.split();
  std::string text = "MR";
  text += flag(transmitPart);
  text += ' ';
  text += zeroPadded(static_cast<std::uint64_t>(number), 2);
  text += zeroPadded(readTransmit ? channel.transmitFrequency : channel.frequency, 11);
  text += modeDigit(readTransmit ? channel.transmitMode : channel.mode);
  text += flag(channel.lockout);
  text += flag(channel.toneOn);
  text += zeroPadded(static_cast<std::uint64_t>(channel.toneNumber), 2);
  text += " ;";
  return text;
}

}  // namespace quorvan::sim
