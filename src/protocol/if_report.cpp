#include "protocol/if_report.hpp"

#include "base/basic_text.hpp"
#include "protocol/answer_values.hpp"

namespace quorvan {

std::optional<IfReport> readIfReport(std::string_view t) {
  using namespace if_field;
  if (t.size() != kIfAnswerLength || t.substr(0, 2) != "IF") return std::nullopt;
  // No frequency off the radio's dial, no 0 Hz but an empty channel's, no tone it has not. The
  // value rules read no place that may hold a blank, so they take the stored form as it is.
  if (valueFault(t)) return std::nullopt;
  const auto at = [&](std::size_t position) { return t[position - 1]; };
  const auto field = [&](std::size_t position, std::size_t length) {
    return t.substr(position - 1, length);
  };
  IfReport r;
  r.hertz = digitsValue(field(kFrequencyAt, kFrequencyLength));
  const long magnitude = static_cast<long>(digitsValue(field(kOffsetAt + 1, kOffsetLength - 1)));
  r.offsetHz = at(kOffsetAt) == '-' ? -magnitude : magnitude;
  r.rit = at(kRitAt) == '1';
  r.xit = at(kXitAt) == '1';
  r.channel = static_cast<int>(digitsValue(field(kChannelAt, kChannelLength)));
  r.transmitting = at(kTxRxAt) == '1';
  r.modeDigit = at(kModeAt);
  r.functionDigit = at(kFunctionAt);
  r.split = at(kSplitAt) == '1';
  r.tone = at(kToneFlagAt) == '1';
  return r;
}

}  // namespace quorvan
