#include "protocol/if_parsing.hpp"

#include "base/basic_text.hpp"
#include "base/number_text.hpp"

namespace quorvan {

std::string functionDigitOf(std::string_view t) {
  return fieldFromEnd(t, 7, 1);
}
std::string freqDigitsOf(std::string_view t) {
  return fieldAt(t, 6, 7);
}
std::string channelDigitsOf(std::string_view t) {
  return fieldFromEnd(t, 11, 2);
}
long channelIndexOf(std::string_view t) {
  return leadingNumber(fieldAt(t, 27, 2));
}
std::string modeDigitOf(std::string_view t) {
  return fieldFromEnd(t, 8, 1);
}
std::string splitDigitOf(std::string_view t) {
  return fieldFromEnd(t, 5, 1);
}
std::string toneDigitsOf(std::string_view t) {
  return fieldFromEnd(t, 3, 2);
}
std::string ritDigitOf(std::string_view t) {
  return fieldFromEnd(t, 14, 1);
}
std::string xitDigitOf(std::string_view t) {
  return fieldFromEnd(t, 13, 1);
}
std::string scanDigitOf(std::string_view t) {
  return fieldFromEnd(t, 6, 1);
}
std::string txRxDigitOf(std::string_view t) {
  return fieldFromEnd(t, 9, 1);
}
std::string toneFlagOf(std::string_view t) {
  return charAt(t, 34);
}
bool reportsZeroFrequency(std::string_view t) {
  return fieldAt(t, 4, 8) == "00000000";
}

bool reportsEmptyChannel(std::string_view t) {
  return fieldAt(lastChars(t, kIfAnswerLength), 1, 10) == "IF00000000";
}

std::string ritOffsetTextOf(std::string_view t) {
  const std::string o = fieldFromEnd(t, 19, 4);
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
