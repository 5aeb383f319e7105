// The value rules, head by head. Each runs on an answer whose shape has been checked, so its
// fields stand at their places and hold digits where the layout has digits.
#include "protocol/answer_values.hpp"

#include "base/basic_text.hpp"
#include "protocol/if_report.hpp"
#include "protocol/memory_report.hpp"
#include "protocol/radio_facts.hpp"

namespace quorvan {

namespace {

// FA and FB: the head, then the VFO's frequency in 11 digits.
constexpr std::size_t kVfoFrequencyAt = 3;
constexpr std::size_t kFrequencyDigits = 11;
// TN: the head, then the tone number in 2 digits.
constexpr std::size_t kToneAnswerNumberAt = 3;
constexpr std::size_t kToneNumberDigits = 2;

std::string_view fieldOf(std::string_view answer, std::size_t position, std::size_t length) {
  return answer.substr(position - 1, length);
}

std::string head(std::string_view answer) {
  return std::string(answer.substr(0, 2));
}

// A frequency off the dial, in words; none when the dial reaches it.
std::optional<std::string> dialFault(std::string_view answer, long long hertz) {
  const std::string frequency = head(answer) + " frequency " + std::to_string(hertz) + " Hz";
  if (hertz > kDialHighestHz) {
    return frequency + " is beyond the radio's dial (" +
           std::to_string(kDialHighestHz / 1'000'000) + " MHz at most)";
  }
  if (hertz < kDialLowestHz) {
    return frequency + " is below the radio's dial (" + std::to_string(kDialLowestHz / 1'000) +
           " kHz at least)";
  }
  return std::nullopt;
}

std::optional<std::string> toneFault(std::string_view answer, std::string_view digits) {
  if (digitsValue(digits) <= kHighestToneNumber) return std::nullopt;
  return head(answer) + " tone number " + std::string(digits) +
         " is not one of the radio's tones (00 to " + std::to_string(kHighestToneNumber) + ")";
}

std::string_view functionName(char digit) {
  return digit == '0' ? "VFO A" : digit == '1' ? "VFO B" : "a memory channel";
}

std::optional<std::string> ifFault(std::string_view answer) {
  using namespace if_field;
  const long long hertz = digitsValue(fieldOf(answer, kFrequencyAt, kFrequencyLength));
  const char function = answer[kFunctionAt - 1];
  const char mode = answer[kModeAt - 1];
  // The radio's word on a memory channel that holds nothing: 0 Hz, and perhaps no mode.
  const bool emptyChannel = function == '2' && hertz == 0;
  if (!emptyChannel) {
    if (hertz == 0) {
      return "IF frequency 0 Hz on " + std::string(functionName(function)) +
             ": only an empty memory channel reports 0 Hz";
    }
    if (auto fault = dialFault(answer, hertz)) return fault;
    if (mode == '0')
      return std::string("IF mode digit 0 (no mode) comes only with an empty memory channel");
  }
  return toneFault(answer, fieldOf(answer, kToneNumberAt, kToneNumberLength));
}

std::optional<std::string> memoryFault(std::string_view answer) {
  using namespace mr_field;
  const long long hertz = digitsValue(fieldOf(answer, kFrequencyAt, kFrequencyLength));
  // 0 Hz: the channel holds nothing.
  if (hertz != 0) {
    if (auto fault = dialFault(answer, hertz)) return fault;
  }
  const std::string_view tone = fieldOf(answer, kToneNumberAt, kToneNumberDigits);
  if (tone == "  ") return std::nullopt;  // left blank by some radios
  if (tone.find(' ') != std::string_view::npos) {
    return "MR tone number \"" + std::string(tone) + "\" is neither two digits nor two blanks";
  }
  return toneFault(answer, tone);
}

}  // namespace

std::optional<std::string> valueFault(std::string_view answer) {
  const std::string_view h = answer.substr(0, 2);
  if (h == "IF") return ifFault(answer);
  if (h == "MR") return memoryFault(answer);
  if (h == "FA" || h == "FB") {
    return dialFault(answer, digitsValue(fieldOf(answer, kVfoFrequencyAt, kFrequencyDigits)));
  }
  if (h == "TN") return toneFault(answer, fieldOf(answer, kToneAnswerNumberAt, kToneNumberDigits));
  return std::nullopt;
}

}  // namespace quorvan
