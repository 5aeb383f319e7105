// A TS-450S's reports as the flrig methods read them: the state of the radio in a few fields,
// turned into the IF, FL, FA, FB, SM and RM answers it would give, and into the facts a call sees
// (the mode of each VFO with them).
#pragma once

#include <cstdio>
#include <string>

#include "share/flrig_methods.hpp"

namespace quorvan::testing_support {

struct FlrigRadio {
  long long hertz = 14'195'000;  // the VFO in use
  char function = '0';           // 0 VFO A, 1 VFO B, 2 memory
  char mode = '1';               // LSB
  char split = '0';
  char transmit = '0';
  std::string filters = "007009";  // 8.83 MHz and 455 kHz filter codes
  long long vfoA = 14'195'000;
  long long vfoB = 7'050'000;
  // The mode of the VFO not in use, as the radio reported it while that one was in use (LSB, as
  // ts450-sim starts VFO B); 0: not known as of the call.
  char otherVfoMode = '1';
  int smeter = 22;                // 0..30
  std::string meter = "RM10000";  // the RM report of the meter selected on the radio

  // The IF answer without its ";", 37 characters, as ts450-sim sends it.
  std::string ifReport() const {
    char text[64];
    std::snprintf(text, sizeof text, "IF%011lld     +000000000%c%c%c0%c0080", hertz, transmit, mode,
                  function, split);
    return text;
  }

  share::FlrigFacts facts() const {
    share::FlrigFacts f;
    f.set(share::Fact::Status, ifReport());
    f.set(share::Fact::Filters, "FL" + filters);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%011lld", vfoA);
    f.set(share::Fact::VfoA, digits);
    std::snprintf(digits, sizeof digits, "%011lld", vfoB);
    f.set(share::Fact::VfoB, digits);
    std::snprintf(digits, sizeof digits, "SM%04d", smeter);
    f.set(share::Fact::SMeter, digits);
    f.set(share::Fact::Meter, meter);
    if (function == '0' || function == '1') {
      f.setVfoMode(function, mode, true);
      if (otherVfoMode != 0) f.setVfoMode(function == '0' ? '1' : '0', otherVfoMode, true);
    }
    return f;
  }
};

}  // namespace quorvan::testing_support
