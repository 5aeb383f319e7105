// The radio's status as read from its latest IF answer, recomputed at every completed answer.
// Operations read these fields between answers; a few overwrite some of them for their own use
// until the next answer arrives.
#pragma once

#include <string>

namespace quorvan {

struct IfStatus {
  std::string freqDigits;  // the frequency from the 10 MHz digit to the 10 Hz digit
  float freqValue = 0;     // the same in units of 10 Hz
  std::string freqText;    // as shown, e.g. "  7.050.00"
  std::string channelDigits;
  std::string modeDigit;
  std::string functionDigit;  // "0" VFO A, "1" VFO B, "2" memory
  std::string splitDigit;
  std::string toneDigits;
  float toneNumber = 0;
  std::string ritDigit;
  std::string xitDigit;
  std::string ritOffsetText;  // e.g. "+0.12 KHZ"
  std::string txRxDigit;      // "0" receiving, "1" transmitting
};

}  // namespace quorvan
