/*
 * Reads a stored MR answer into a MemoryReport by 1-based field positions; fields that a short
 * text lacks come out empty.
 */
#include "protocol/memory_report.hpp"

#include "base/basic_text.hpp"

namespace quorvan {

MemoryReport readMemoryReport(std::string_view t) {
  using namespace mr_field;
  const auto field = [&](std::size_t position, std::size_t length) {
    return position <= t.size() ? t.substr(position - 1, length) : std::string_view();
  };
  MemoryReport r;
  r.transmitPart = field(kPartAt, 1) == "1";
  r.channel = static_cast<int>(digitsValue(field(kChannelAt, kChannelLength)));
  r.hertz = digitsValue(field(kFrequencyAt, kFrequencyLength));
  const std::string_view mode = field(kModeAt, 1);
  r.mode = mode.empty() ? Mode::None : static_cast<Mode>(mode[0]);
  const std::string_view tone = field(kToneNumberAt, kToneNumberLength);
  // Blanks are stored as '*', so a blank tone number "**" skips the conversion and toneNumber
  // keeps its default.
  if (tone.size() == kToneNumberLength && tone[0] != '*') {
    r.toneNumber = static_cast<int>(digitsValue(tone));
  }
  return r;
}

}  // namespace quorvan
