// The texts the panel shows of the radio's status: the frequency, the RIT/XIT offset and the
// names of the modes, made from the radio's values. The contact entry stamps a contact with the
// same frequency text, and the link probe names the modes with the same names.
#pragma once

#include <string>
#include <string_view>

#include "protocol/if_report.hpp"
#include "protocol/radio_codes.hpp"

namespace quorvan {

// The frequency as the panel shows it from column 48: the 10 MHz to the 10 Hz digits of the
// hertz with a dot after the MHz and after the kHz, e.g. " 14.195.00", "  7.050.00", "   .500.00";
// below 100 kHz the digits as they are (" 0" for no frequency).
std::string shownFrequency(long long hertz);

// The RIT/XIT offset in kHz with two decimals, its 1 Hz digit dropped: "+0.12 KHZ", "-1.50 KHZ".
std::string offsetText(const IfReport& status);

// The 5-character name of a mode and its colour; empty text for a mode without one.
struct ModeText {
  std::string_view text;
  int colour;
};
ModeText modeTextOf(Mode mode);

}  // namespace quorvan
