#include "protocol/memory_report.hpp"

#include <algorithm>
#include <string>

#include "protocol/answer_values.hpp"

namespace quorvan {

namespace {

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long long valueOf(std::string_view digits) {
  long long value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<MemoryReport> readMemoryReport(std::string_view t) {
  using namespace mr_field;
  if (t.size() != kMrAnswerLength || t.substr(0, 2) != "MR") return std::nullopt;
  const std::string_view part = t.substr(kPartAt - 1, 1);
  const std::string_view channel = t.substr(kChannelAt - 1, 2);
  const std::string_view frequency = t.substr(kFrequencyAt - 1, kFrequencyLength);
  if (!allDigits(part) || !allDigits(channel) || !allDigits(frequency)) return std::nullopt;
  // Judged as the radio sent it: stored, each blank is a "*".
  std::string sent(t);
  std::replace(sent.begin(), sent.end(), '*', ' ');
  if (valueFault(sent)) return std::nullopt;
  MemoryReport r;
  r.transmitPart = part == "1";
  r.channel = static_cast<int>(valueOf(channel));
  r.hertz = valueOf(frequency);
  r.modeDigit = t[kModeAt - 1];
  return r;
}

}  // namespace quorvan
