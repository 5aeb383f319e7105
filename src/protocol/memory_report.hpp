// The radio's MR answer read in one place: a memory channel's stored contents as the radio
// reports them ("MR", the part, the bank, the channel, the frequency, the mode and tone fields),
// positions named here once. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvan {

// A complete MR answer as stored, without ";".
inline constexpr std::size_t kMrAnswerLength = 23;

namespace mr_field {
inline constexpr std::size_t kPartAt = 3;  // "0" receive, "1" transmit
inline constexpr std::size_t kChannelAt = 5;
inline constexpr std::size_t kFrequencyAt = 7;  // 11 digits in hertz
inline constexpr std::size_t kFrequencyLength = 11;
inline constexpr std::size_t kModeAt = 18;
inline constexpr std::size_t kToneNumberAt = 21;  // two digits
}  // namespace mr_field

struct MemoryReport {
  bool transmitPart = false;
  int channel = 0;
  long long hertz = 0;  // 0: the channel is empty
  char modeDigit = '0';
};

// None when the text (as stored, blanks as "*") is not a whole MR answer with digits where the
// layout has them, or holds a value no TS-450S reports (protocol/answer_values).
std::optional<MemoryReport> readMemoryReport(std::string_view mrText);

}  // namespace quorvan
