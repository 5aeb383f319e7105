/*
 * Turns one stored answer into a value of the RadioAnswer variant. readAnswer takes the first two
 * characters as the head, looks them up in a constant table and calls the reader listed there; the
 * reader cuts its parameters out by fixed position and wraps them in a report struct. The readers
 * do not check the values they take, so the layout check has to come first. Nothing is kept
 * between calls.
 */
#include "protocol/radio_answer.hpp"

#include <array>

#include "base/basic_text.hpp"

namespace quorvan {

namespace {

// The parameters of an answer, counted from 0 after its two letters; empty past the end.
std::string_view paramAt(std::string_view t, std::size_t from, std::size_t length) {
  // Skips the two head letters. The test is needed because substr throws when its start lies past
  // the end; a field that starts inside the text but runs over the end comes back shortened.
  return from + 2 <= t.size() ? t.substr(from + 2, length) : std::string_view();
}
int numberAt(std::string_view t, std::size_t from, std::size_t length) {
  return static_cast<int>(digitsValue(paramAt(t, from, length)));
}
// A parameter that is not there gives a zero character, so a switch answer without its digit reads
// as off.
char codeAt(std::string_view t, std::size_t from) {
  const std::string_view c = paramAt(t, from, 1);
  return c.empty() ? '\0' : c[0];
}

// Each answer's parameters as the radio lays them out (protocol/answer_layouts).
template <RadioSwitch which>
RadioAnswer readSwitch(std::string_view t) {
  return SwitchReport{which, codeAt(t, 0) == '1'};
}
template <Vfo vfo>
RadioAnswer readVfo(std::string_view t) {
  return VfoFrequency{vfo, digitsValue(paramAt(t, 0, 11))};
}
template <bool transmit>
RadioAnswer readFunction(std::string_view t) {
  // The cast is unchecked: a character other than '0' to '2' gives a RadioFunction that matches no
  // enumerator.
  return FunctionReport{transmit, static_cast<RadioFunction>(codeAt(t, 0))};
}
template <bool high>
RadioAnswer readSlope(std::string_view t) {
  return SlopeReport{high, numberAt(t, 0, 2)};
}
RadioAnswer readFilters(std::string_view t) {
  return FilterReport{numberAt(t, 0, 3), numberAt(t, 3, 3)};
}
RadioAnswer readModel(std::string_view t) {
  return ModelReport{numberAt(t, 0, 3)};
}
RadioAnswer readStatus(std::string_view t) {
  return readIfReport(t);
}
// A place the radio does not use, then the channel's two digits.
RadioAnswer readChannel(std::string_view t) {
  return ChannelReport{numberAt(t, 1, 2)};
}
RadioAnswer readMode(std::string_view t) {
  return ModeReport{static_cast<Mode>(codeAt(t, 0))};
}
RadioAnswer readMemory(std::string_view t) {
  // Passes on the whole text, head included, because the positions in mr_field count from its
  // start.
  return readMemoryReport(t);
}
RadioAnswer readPitch(std::string_view t) {
  return PitchReport{numberAt(t, 0, 2)};
}
RadioAnswer readMeter(std::string_view t) {
  return MeterReport{numberAt(t, 0, 1), numberAt(t, 1, 4)};
}
RadioAnswer readSMeter(std::string_view t) {
  return SMeterReport{numberAt(t, 0, 4)};
}
RadioAnswer readTone(std::string_view t) {
  return ToneReport{numberAt(t, 0, 2)};
}

struct Reader {
  std::string_view head;
  RadioAnswer (*read)(std::string_view stored);
};

constexpr auto kReaders = std::to_array<Reader>({
    {"AI", readSwitch<RadioSwitch::AutoInformation>},
    {"FA", readVfo<Vfo::A>},
    {"FB", readVfo<Vfo::B>},
    {"FL", readFilters},
    {"FR", readFunction<false>},
    {"FS", readSwitch<RadioSwitch::FineStep>},
    {"FT", readFunction<true>},
    {"ID", readModel},
    {"IF", readStatus},
    {"LK", readSwitch<RadioSwitch::Lock>},
    {"MC", readChannel},
    {"MD", readMode},
    {"MR", readMemory},
    {"MX", readSwitch<RadioSwitch::Aip>},
    {"PT", readPitch},
    {"RM", readMeter},
    {"RT", readSwitch<RadioSwitch::Rit>},
    {"SC", readSwitch<RadioSwitch::Scan>},
    {"SH", readSlope<true>},
    {"SL", readSlope<false>},
    {"SM", readSMeter},
    {"TN", readTone},
    {"TO", readSwitch<RadioSwitch::ToneEncode>},
    {"XT", readSwitch<RadioSwitch::Xit>},
});

}  // namespace

RadioAnswer readAnswer(std::string_view stored) {
  // Tested before the length, since "?" is a single character and would otherwise pass for an
  // empty answer.
  if (stored == "?") return Refusal{};
  if (stored.size() < 2) return std::monostate{};
  const std::string_view head = stored.substr(0, 2);
  for (const Reader& reader : kReaders) {
    if (reader.head == head) return reader.read(stored);
  }
  return std::monostate{};
}

}  // namespace quorvan
