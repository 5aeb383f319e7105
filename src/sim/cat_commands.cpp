// One handler per CAT command, found by the command's two letters.
#include "sim/cat_commands.hpp"

#include <algorithm>
#include <array>

#include "sim/cat_answers.hpp"
#include "sim/cat_fields.hpp"
#include "sim/memory_records.hpp"

namespace quorvan::sim {

namespace {

using Answer = std::optional<std::string>;
using Handler = Answer (*)(RadioState&, std::string_view params, const MeterReadings&);

constexpr std::size_t kMaxFrequencyDigits = 11;

// A refusal is an answer like any other and is sent as text, while taken() below returns an empty
// optional, meaning that nothing is sent.
Answer refused() {
  return std::string(kRefusal);
}
Answer taken() {
  return std::nullopt;
}
Answer answer(std::string_view head, std::string_view value) {
  std::string text(head);
  text += value;
  text += ';';
  return text;
}
std::string flagText(bool on) {
  return on ? "1" : "0";
}

// A command that is a switch: "XX;" reads it, "XX0;"/"XX1;" sets it.
Answer switchCommand(std::string_view head, bool& field, std::string_view params) {
  if (params.empty()) return answer(head, flagText(field));
  // Only 0 and 1 parse, so AI2 is refused and the field keeps its value.
  const auto value = parseSwitch(params);
  if (!value) return refused();
  field = *value;
  return taken();
}

// A command holding a number of width digits in low..high.
Answer numberCommand(std::string_view head, int& field, std::string_view params, std::size_t width,
                     int low, int high) {
  // The field must not be negative: the cast would wrap it to a huge number, of which zeroPadded
  // would keep the lowest digits.
  if (params.empty()) return answer(head, zeroPadded(static_cast<std::uint64_t>(field), width));
  // The width is exact: with a width of 2, PT05 is taken but PT5 is refused.
  const auto value = parseNumber(params, width, low, high);
  if (!value) return refused();
  field = *value;
  return taken();
}

// A command that only acts and takes no parameters.
template <typename Action>
Answer actionCommand(std::string_view params, Action action) {
  // Parameters are checked before the action runs, so a refused command changes nothing.
  if (!params.empty()) return refused();
  action();
  return taken();
}

Answer vfoFrequencyCommand(std::string_view head, RadioState& state, Function vfo,
                           std::string_view params) {
  std::uint64_t& frequency = vfoFrequency(state, vfo);
  if (params.empty()) return answer(head, zeroPadded(frequency, kMaxFrequencyDigits));
  // Fewer than 11 digits are accepted, so FA14074000 means the same as FA00014074000. The length
  // is checked here because parseDigits alone would take up to 18 digits.
  const auto value = params.size() <= kMaxFrequencyDigits ? parseDigits(params) : std::nullopt;
  if (!value || !tunable(*value)) return refused();
  // A locked radio takes a valid frequency silently and stays where it is. The range check comes
  // first, so a frequency outside it is refused whether locked or not.
  if (!state.locked) frequency = *value;
  return taken();
}

// "FR;"/"FT;" read a function; "FR0;" to "FR2;" choose one.
template <typename Apply>
Answer functionCommand(std::string_view head, Function current, std::string_view params,
                       Apply apply) {
  if (params.empty()) return answer(head, zeroPadded(static_cast<std::uint64_t>(current), 1));
  const auto value = parseNumber(params, 1, 0, 2);
  if (!value) return refused();
  // The number is 0, 1 or 2 here. The caller's apply decides how the choice is stored, which is
  // where FR and FT differ.
  apply(static_cast<Function>(*value));
  return taken();
}

// UP/DN: a VFO moves by 10 Hz, memory moves to the neighbouring channel.
void stepDial(RadioState& state, int direction) {
  if (state.locked) return;
  if (state.receiveFunction == Function::Memory) {
    // Adding kChannelCount keeps the left side from going negative, as the remainder would then be
    // negative too. One step down from channel 0 gives kChannelCount - 1, and one step up from the
    // last channel gives 0.
    selectChannel(state, (state.channel + direction + kChannelCount) % kChannelCount);
    return;
  }
  // The dial stops at the ends of the radio's range.
  constexpr std::uint64_t kDialStepHz = 10;
  // The memory case has returned above, so this asks for a VFO's frequency, and the reference lets
  // the step change it in place.
  std::uint64_t& frequency = vfoFrequency(state, state.receiveFunction);
  if (direction > 0) {
    frequency = std::min(frequency + kDialStepHz, kHighestFrequency);
  } else {
    // The subtraction is unsigned, so it relies on the frequency being at least kDialStepHz; a
    // smaller one would wrap and become the larger of the two.
    frequency = std::max(frequency - kDialStepHz, kLowestFrequency);
  }
}

Answer handleAi(RadioState& s, std::string_view p, const MeterReadings&) {
  return switchCommand("AI", s.autoInformation, p);
}
// With the dial locked, DN and UP are still taken without an answer, because stepDial simply
// returns.
Answer handleDn(RadioState& s, std::string_view p, const MeterReadings&) {
  return actionCommand(p, [&] { stepDial(s, -1); });
}
Answer handleUp(RadioState& s, std::string_view p, const MeterReadings&) {
  return actionCommand(p, [&] { stepDial(s, +1); });
}
Answer handleFa(RadioState& s, std::string_view p, const MeterReadings&) {
  return vfoFrequencyCommand("FA", s, Function::VfoA, p);
}
Answer handleFb(RadioState& s, std::string_view p, const MeterReadings&) {
  return vfoFrequencyCommand("FB", s, Function::VfoB, p);
}

// Reads or sets both filter codes as one six-digit field, three digits each.
Answer handleFl(RadioState& s, std::string_view p, const MeterReadings&) {
  if (p.empty()) {
    return answer("FL", zeroPadded(static_cast<std::uint64_t>(s.filterCode1), 3) +
                            zeroPadded(static_cast<std::uint64_t>(s.filterCode2), 3));
  }
  const auto first = parseNumber(p.substr(0, 3), 3, 0, 999);
  // The size is tested before the second substr, which throws when its start lies past the end of
  // the text, as it would for a one-digit parameter.
  const auto second = p.size() == 6 ? parseNumber(p.substr(3), 3, 0, 999) : std::nullopt;
  // Both codes are checked before either is stored, so a bad second code leaves the first setting
  // as it was.
  if (!first || !second || !knownFilterCode(*first) || !knownFilterCode(*second)) {
    return refused();
  }
  s.filterCode1 = *first;
  s.filterCode2 = *second;
  return taken();
}

// Receiving changes through setReceiveFunction, whereas FT below writes its field directly. Both
// read back the stored function as one digit.
Answer handleFr(RadioState& s, std::string_view p, const MeterReadings&) {
  return functionCommand("FR", s.receiveFunction, p, [&](Function f) { setReceiveFunction(s, f); });
}
Answer handleFt(RadioState& s, std::string_view p, const MeterReadings&) {
  return functionCommand("FT", s.transmitFunction, p, [&](Function f) { s.transmitFunction = f; });
}
Answer handleFs(RadioState& s, std::string_view p, const MeterReadings&) {
  return switchCommand("FS", s.fineStep, p);
}

Answer handleId(RadioState&, std::string_view p, const MeterReadings&) {
  return p.empty() ? answer("ID", "010") : refused();
}
Answer handleIf(RadioState& s, std::string_view p, const MeterReadings&) {
  return p.empty() ? Answer(informationAnswer(s)) : refused();
}
Answer handleLk(RadioState& s, std::string_view p, const MeterReadings&) {
  return switchCommand("LK", s.locked, p);
}

// "MC 05", "MC005" and "MC05" select channel 05; "MC" reads it as "MC 05".
Answer handleMc(RadioState& s, std::string_view p, const MeterReadings&) {
  if (p.empty()) return answer("MC", " " + zeroPadded(static_cast<std::uint64_t>(s.channel), 2));
  // One leading space or zero is dropped from a three-character parameter. Anything else of that
  // length, such as 105, keeps all three characters and fails the two-digit check, as does a lone
  // 5.
  if (p.size() == 3 && (p[0] == ' ' || p[0] == '0')) p.remove_prefix(1);
  const auto channel = parseNumber(p, 2, 0, kChannelCount - 1);
  if (!channel) return refused();
  selectChannel(s, *channel);
  return taken();
}

// Reads and sets the mode of the receive function, while the IF answer reports the mode shown, so
// the two can differ during split transmission.
Answer handleMd(RadioState& s, std::string_view p, const MeterReadings&) {
  if (p.empty()) return answer("MD", std::string(1, modeDigit(receiveMode(s))));
  // The size test comes first so that p[0] is read only when there is exactly one character.
  const auto mode = p.size() == 1 ? operatingModeFromDigit(p[0]) : std::nullopt;
  if (!mode) return refused();
  setReceiveMode(s, *mode);
  return taken();
}

Answer handleMr(RadioState& s, std::string_view p, const MeterReadings&) {
  const auto address = parseMemoryAddress(p);
  if (!address) return refused();
  // The channel is used directly as an index, so parseMemoryAddress has to return only numbers
  // that exist in channels. The answer repeats the requested channel and part.
  return memoryReadAnswer(s.channels[address->channel], address->channel, address->transmitPart);
}

// The parser sorts the parameters into three kinds: a blank write is taken but stores nothing, an
// invalid one is refused, and only a record goes on to change a channel.
Answer handleMw(RadioState& s, std::string_view p, const MeterReadings&) {
  const MemoryWrite write = parseMemoryWrite(p);
  switch (write.kind) {
    case MemoryWrite::Kind::Blank:
      return taken();
    case MemoryWrite::Kind::Invalid:
      return refused();
    case MemoryWrite::Kind::Record:
      break;
  }
  const int number = write.record.address.channel;
  storeMemoryRecord(s.channels[number], write.record);
  if (number == s.channel) selectChannel(s, number);  // a rewritten current channel is recalled
  return taken();
}

Answer handleMx(RadioState& s, std::string_view p, const MeterReadings&) {
  return switchCommand("MX", s.aip, p);
}
Answer handlePt(RadioState& s, std::string_view p, const MeterReadings&) {
  return numberCommand("PT", s.cwPitch, p, 2, 0, 12);
}

// Clears the offset alone; the RIT and XIT switches keep their state.
Answer handleRc(RadioState& s, std::string_view p, const MeterReadings&) {
  return actionCommand(p, [&] { s.offsetHz = 0; });
}
Answer handleRd(RadioState& s, std::string_view p, const MeterReadings&) {
  return actionCommand(p, [&] {
    // Without this test, an offset already below the step limit would be pulled up to it by
    // std::max, so a step down would raise it. Within the limit, std::max shortens the last step
    // to end exactly on it.
    if (s.offsetHz > -kOffsetStepLimitHz) {
      s.offsetHz = std::max(s.offsetHz - kOffsetStepHz, -kOffsetStepLimitHz);
    }
  });
}
Answer handleRu(RadioState& s, std::string_view p, const MeterReadings&) {
  return actionCommand(p, [&] {
    // The mirror image of RD: an offset above the step limit is left alone instead of being pulled
    // down by std::min.
    if (s.offsetHz < kOffsetStepLimitHz) {
      s.offsetHz = std::min(s.offsetHz + kOffsetStepHz, kOffsetStepLimitHz);
    }
  });
}

// With a digit it selects a meter and answers nothing; without one it reads the selected meter.
// The answer is the meter digit and then four digits of reading: meter 1 with an SWR reading of 7
// gives RM10007;.
Answer handleRm(RadioState& s, std::string_view p, const MeterReadings& meters) {
  if (!p.empty()) return numberCommand("RM", s.meter, p, 1, 0, 3);
  // The position in this array is the meter number, so the order matters, and meter has to stay
  // within 0 to 3, the range the set form enforces. Meter 0 reads as 0.
  const std::array<int, 4> readings{0, meters.swr, meters.comp, meters.alc};
  return answer("RM", zeroPadded(static_cast<std::uint64_t>(s.meter), 1) +
                          zeroPadded(static_cast<std::uint64_t>(readings[s.meter]), 4));
}

Answer handleRt(RadioState& s, std::string_view p, const MeterReadings&) {
  return switchCommand("RT", s.ritOn, p);
}
Answer handleRx(RadioState& s, std::string_view p, const MeterReadings&) {
  // RX and RX0 mean the same; any other parameter is refused and leaves the transmitter as it is.
  if (!p.empty() && p != "0") return refused();
  s.transmitting = false;
  return taken();
}
Answer handleSc(RadioState& s, std::string_view p, const MeterReadings&) {
  return switchCommand("SC", s.scanning, p);
}
Answer handleSh(RadioState& s, std::string_view p, const MeterReadings&) {
  return numberCommand("SH", s.slopeHigh, p, 2, 0, 20);
}
Answer handleSl(RadioState& s, std::string_view p, const MeterReadings&) {
  return numberCommand("SL", s.slopeLow, p, 2, 0, 20);
}
Answer handleSm(RadioState&, std::string_view p, const MeterReadings& meters) {
  if (!p.empty()) return refused();
  return answer("SM", zeroPadded(static_cast<std::uint64_t>(meters.signal), 4));
}
Answer handleTn(RadioState& s, std::string_view p, const MeterReadings&) {
  return numberCommand("TN", s.toneNumber, p, 2, kLowestToneNumber, kHighestToneNumber);
}

// "TO;" reads whether the tone is on, as the IF answer reports it; "TO0;"/"TO1;" work the tone
// switch.
Answer handleTo(RadioState& s, std::string_view p, const MeterReadings&) {
  // The reading comes from toneInUse and the setting goes to toneOn, so a read need not return
  // what was last set. Answering here keeps switchCommand's own read branch, which would report
  // toneOn, from being reached.
  if (p.empty()) return answer("TO", flagText(toneInUse(s)));
  return switchCommand("TO", s.toneOn, p);
}

Answer handleTx(RadioState& s, std::string_view p, const MeterReadings&) {
  if (!p.empty() && p != "0") return refused();
  s.transmitting = true;
  s.scanning = false;  // keying the transmitter stops the scan
  return taken();
}
// Taken without any effect, but refused when it has parameters.
Answer handleVr(RadioState&, std::string_view p, const MeterReadings&) {
  return actionCommand(p, [] {});
}
Answer handleXt(RadioState& s, std::string_view p, const MeterReadings&) {
  return switchCommand("XT", s.xitOn, p);
}

// Ties a command's two letters, in upper case, to its handler.
struct Entry {
  std::string_view head;
  Handler handler;
};

// A new command needs a handler and an entry here. The search runs from the start, so the order
// matters only if two entries share a head: the first would win.
constexpr std::array kCommands{
    Entry{"AI", handleAi}, Entry{"DN", handleDn}, Entry{"FA", handleFa}, Entry{"FB", handleFb},
    Entry{"FL", handleFl}, Entry{"FR", handleFr}, Entry{"FS", handleFs}, Entry{"FT", handleFt},
    Entry{"ID", handleId}, Entry{"IF", handleIf}, Entry{"LK", handleLk}, Entry{"MC", handleMc},
    Entry{"MD", handleMd}, Entry{"MR", handleMr}, Entry{"MW", handleMw}, Entry{"MX", handleMx},
    Entry{"PT", handlePt}, Entry{"RC", handleRc}, Entry{"RD", handleRd}, Entry{"RM", handleRm},
    Entry{"RT", handleRt}, Entry{"RU", handleRu}, Entry{"RX", handleRx}, Entry{"SC", handleSc},
    Entry{"SH", handleSh}, Entry{"SL", handleSl}, Entry{"SM", handleSm}, Entry{"TN", handleTn},
    Entry{"TO", handleTo}, Entry{"TX", handleTx}, Entry{"UP", handleUp}, Entry{"VR", handleVr},
    Entry{"XT", handleXt},
};

}  // namespace

// Finds the handler by the first two letters and passes it the rest as parameters. Too short a
// command or an unknown head is refused before any state is touched.
std::optional<std::string> executeCommand(RadioState& state, std::string_view command,
                                          const MeterReadings& meters) {
  // Handlers receive views into this string, so it has to live until they return. Parameters are
  // made upper case along with the head.
  const std::string text = upperCased(command);
  if (text.size() < 2) return refused();
  const std::string_view head = std::string_view(text).substr(0, 2);
  const auto entry = std::find_if(kCommands.begin(), kCommands.end(),
                                  [&](const Entry& e) { return e.head == head; });
  if (entry == kCommands.end()) return refused();
  // For a command of just two letters this substr is empty, which is how handlers recognise the
  // reading form.
  return entry->handler(state, std::string_view(text).substr(2), meters);
}

}  // namespace quorvan::sim
