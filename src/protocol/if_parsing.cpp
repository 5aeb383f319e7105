#include "protocol/if_parsing.hpp"

#include "base/basic_text.hpp"
#include "base/number_text.hpp"

namespace quorvan {

using namespace if_field;

namespace {

// A position counted from the end of a complete report (1 = its last character).
constexpr std::size_t fromEnd(std::size_t position) {
  return kIfAnswerLength - position + 1;
}

// The frequency as the panel reads it: from the 10 MHz digit to the 10 Hz digit.
constexpr std::size_t kShownDigitsAt = kFrequencyAt + 3;
constexpr std::size_t kShownDigitsLength = kFrequencyLength - 4;
// The tone area's test: the digits from the 1 GHz digit to the 100 Hz digit.
constexpr std::size_t kHighDigitsAt = kFrequencyAt + 1;
constexpr std::size_t kHighDigitsLength = kFrequencyLength - 3;
// The empty-channel test: the head and the digits from the 10 GHz digit to the 1 kHz digit.
constexpr std::size_t kBelowKilohertzTestLength = kFrequencyAt - 1 + kFrequencyLength - 3;

}  // namespace

std::string functionDigitOf(std::string_view t) {
  return fieldFromEnd(t, fromEnd(kFunctionAt), 1);
}
std::string freqDigitsOf(std::string_view t) {
  return fieldAt(t, kShownDigitsAt, kShownDigitsLength);
}
std::string channelDigitsOf(std::string_view t) {
  return fieldFromEnd(t, fromEnd(kChannelAt), kChannelLength);
}
long channelIndexOf(std::string_view t) {
  return leadingNumber(fieldAt(t, kChannelAt, kChannelLength));
}
std::string modeDigitOf(std::string_view t) {
  return fieldFromEnd(t, fromEnd(kModeAt), 1);
}
std::string splitDigitOf(std::string_view t) {
  return fieldFromEnd(t, fromEnd(kSplitAt), 1);
}
std::string toneDigitsOf(std::string_view t) {
  return fieldFromEnd(t, fromEnd(kToneNumberAt), kToneNumberLength);
}
std::string ritDigitOf(std::string_view t) {
  return fieldFromEnd(t, fromEnd(kRitAt), 1);
}
std::string xitDigitOf(std::string_view t) {
  return fieldFromEnd(t, fromEnd(kXitAt), 1);
}
std::string scanDigitOf(std::string_view t) {
  return fieldFromEnd(t, 6, 1);
}
std::string txRxDigitOf(std::string_view t) {
  return fieldFromEnd(t, fromEnd(kTxRxAt), 1);
}
std::string toneFlagOf(std::string_view t) {
  return charAt(t, kToneFlagAt);
}
bool reportsZeroFrequency(std::string_view t) {
  return fieldAt(t, kHighDigitsAt, kHighDigitsLength) == "00000000";
}

bool reportsEmptyChannel(std::string_view t) {
  return fieldAt(lastChars(t, kIfAnswerLength), 1, kBelowKilohertzTestLength) == "IF00000000";
}

std::string ritOffsetTextOf(std::string_view t) {
  // The sign and the first three digits: the last one (1 Hz) is not shown.
  const std::string o = fieldFromEnd(t, fromEnd(kOffsetAt), kOffsetLength - 1);
  return fieldAt(o, 1, 2) + "." + fieldAt(o, 3, 2) + " KHZ";
}

std::string freqTextOf(float freqValue) {
  const std::string s = numberText(freqValue);
  switch (s.size()) {
    case 8:
      return s.substr(0, 3) + "." + s.substr(3, 3) + "." + s.substr(6, 2);
    case 7:
      return " " + s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 2);
    case 6:
      return "   ." + s.substr(1, 3) + "." + s.substr(4, 2);
    default:
      return s;
  }
}

void takeFrequency(IfStatus& status, std::string_view ifText) {
  status.freqDigits = freqDigitsOf(ifText);
  status.freqValue = static_cast<float>(leadingNumber(status.freqDigits));
  status.freqText = freqTextOf(status.freqValue);
}

}  // namespace quorvan
