/*
 * Cuts a stored IF report into typed values at the 1-based positions of if_field, checking only
 * that a position lies within the text.
 */
#include "protocol/if_report.hpp"

#include "base/basic_text.hpp"

namespace quorvan {

IfReport readIfReport(std::string_view t) {
  using namespace if_field;
  const auto at = [&](std::size_t position) {
    return position <= t.size() ? t[position - 1] : '\0';
  };
  const auto field = [&](std::size_t position, std::size_t length) {
    // substr throws when it starts beyond the end, so a short text gives an empty field instead.
    return position <= t.size() ? t.substr(position - 1, length) : std::string_view();
  };
  IfReport r;
  r.hertz = digitsValue(field(kFrequencyAt, kFrequencyLength));
  r.offsetNegative = at(kOffsetAt) == '-';
  // Sign and digits are read apart: "-0120" gives magnitude 120 and offsetHz -120.
  const long magnitude = static_cast<long>(digitsValue(field(kOffsetAt + 1, kOffsetLength - 1)));
  r.offsetHz = r.offsetNegative ? -magnitude : magnitude;
  r.rit = at(kRitAt) == '1';
  r.xit = at(kXitAt) == '1';
  r.channel = static_cast<int>(digitsValue(field(kChannelAt, kChannelLength)));
  r.transmitting = at(kTxRxAt) == '1';
  // The character code itself becomes the enum value, '\0' if the text is too short.
  r.mode = static_cast<Mode>(at(kModeAt));
  r.function = static_cast<RadioFunction>(at(kFunctionAt));
  r.scan = at(kScanAt) == '1';
  r.split = at(kSplitAt) == '1';
  r.tone = at(kToneFlagAt) == '1';
  r.toneNumber = static_cast<int>(digitsValue(field(kToneNumberAt, kToneNumberLength)));
  return r;
}

}  // namespace quorvan
