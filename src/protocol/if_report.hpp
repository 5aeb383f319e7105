// The radio's IF report read in one place: the positions of its fields (named here once, as the
// radio lays them out) and a typed reading of a complete report. The panel's field readers
// (if_parsing) take their positions from here; the shared radio port reads the typed report.
// Pure: text in, values out.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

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

// The same position counted from the end of a complete report (1 = its last character), for
// the fields the panel reads from the end.
constexpr std::size_t fromEnd(std::size_t position) {
  return kIfAnswerLength - position + 1;
}
}  // namespace if_field

// The report's fields as values. The digits keep the radio's codes; a field that holds no
// digits where the layout has them reads as 0.
struct IfReport {
  long long hertz = 0;
  long offsetHz = 0;  // the RIT/XIT offset, signed
  bool rit = false;
  bool xit = false;
  int channel = 0;
  bool transmitting = false;
  char modeDigit = '0';      // "1" LSB ... "9" FSK-R
  char functionDigit = '0';  // "0" VFO A, "1" VFO B, "2" memory
  bool split = false;
  bool tone = false;  // the CTCSS tone switched on (for a memory channel: the channel's)
};

// The typed reading of a complete report; none when the text is not one (its head or its
// length) or holds a value no TS-450S reports (protocol/answer_values).
std::optional<IfReport> readIfReport(std::string_view ifText);

}  // namespace quorvan
