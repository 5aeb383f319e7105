// The radio's MR answer read in one place: a memory channel's stored contents as the radio
// reports them ("MR", the part, the bank, the channel, the frequency, the mode and tone fields),
// positions named here once. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "protocol/radio_codes.hpp"

namespace quorvan {

// A complete MR answer as stored, without ";".
inline constexpr std::size_t kMrAnswerLength = 23;

namespace mr_field {
inline constexpr std::size_t kPartAt = 3;  // "0" receive, "1" transmit
inline constexpr std::size_t kChannelAt = 5;
inline constexpr std::size_t kChannelLength = 2;
inline constexpr std::size_t kFrequencyAt = 7;  // 11 digits in hertz
inline constexpr std::size_t kFrequencyLength = 11;
inline constexpr std::size_t kModeAt = 18;
inline constexpr std::size_t kToneNumberAt = 21;  // two digits, or two blanks
inline constexpr std::size_t kToneNumberLength = 2;
}  // namespace mr_field

struct MemoryReport {
  bool transmitPart = false;
  int channel = 0;
  long long hertz = 0;  // 0: the channel is empty
  Mode mode = Mode::None;
  std::optional<int> toneNumber;  // none: left blank, as some radios do

  bool operator==(const MemoryReport&) const = default;
};

// The reading of a complete MR answer in the radio's layout (protocol/answer_layouts), as
// stored (blanks as "*"); reads nothing outside the text, but gives meaningless values for a
// text that is not one.
MemoryReport readMemoryReport(std::string_view mrText);

}  // namespace quorvan
