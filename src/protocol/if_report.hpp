// The radio's IF report read in one place: the positions of its fields (named here once, as the
// radio lays them out) and their values. The panel, the operations and the shared ports all read
// the report from here. Pure: text in, values out.
#pragma once

#include <cstddef>
#include <string_view>

#include "protocol/radio_codes.hpp"

namespace quorvan {

// A complete IF report as stored: "IF" and 35 characters, without ";", spaces as "*".
inline constexpr std::size_t kIfAnswerLength = 37;

// Where each field stands in a complete report (1-based, the head "IF" at 1-2).
namespace if_field {
inline constexpr std::size_t kFrequencyAt = 3;  // 11 digits in hertz
inline constexpr std::size_t kFrequencyLength = 11;
inline constexpr std::size_t kOffsetAt = 19;  // sign and four digits, in hertz
inline constexpr std::size_t kOffsetLength = 5;
inline constexpr std::size_t kRitAt = 24;
inline constexpr std::size_t kXitAt = 25;
inline constexpr std::size_t kChannelAt = 27;  // two digits
inline constexpr std::size_t kChannelLength = 2;
inline constexpr std::size_t kTxRxAt = 29;
inline constexpr std::size_t kModeAt = 30;
inline constexpr std::size_t kFunctionAt = 31;
inline constexpr std::size_t kScanAt = 32;
inline constexpr std::size_t kSplitAt = 33;
inline constexpr std::size_t kToneFlagAt = 34;
inline constexpr std::size_t kToneNumberAt = 35;  // two digits
inline constexpr std::size_t kToneNumberLength = 2;
}  // namespace if_field

// The report's fields as values.
struct IfReport {
  long long hertz = 0;  // 0: an empty memory channel
  long offsetHz = 0;    // the RIT/XIT offset, signed
  // The offset's sign as the radio sent it: a zero offset may come as "-0000", and the panel
  // shows it so ("-0.00 KHZ").
  bool offsetNegative = false;
  bool rit = false;
  bool xit = false;
  int channel = 0;  // the memory channel selected, 0 to 99
  bool transmitting = false;
  Mode mode = Mode::None;
  RadioFunction function = RadioFunction::VfoA;
  bool scan = false;
  bool split = false;
  bool tone = false;   // the CTCSS tone switched on (for a memory channel: the channel's)
  int toneNumber = 0;  // 1 to 38 name a tone; 0: none

  bool operator==(const IfReport&) const = default;
};

// The reading of a complete report in the radio's layout (protocol/answer_layouts); reads
// nothing outside the text, but gives meaningless values for a text that is not one.
IfReport readIfReport(std::string_view ifText);

}  // namespace quorvan
