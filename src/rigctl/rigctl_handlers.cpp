#include "rigctl/rigctl_handlers.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/basic_text.hpp"
#include "protocol/radio_commands.hpp"
#include "rigctl/rigctl_capabilities.hpp"

#ifndef QUORVAN_VERSION
#define QUORVAN_VERSION "unknown"
#endif

namespace quorvan::share {

namespace rigctl {

namespace {

std::optional<long> integerOf(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A frequency in hertz, whole or with a fraction ("14250000", "14250000.000000").
std::optional<long long> frequencyOf(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  const long long hertz = std::llround(value);
  if (hertz < kReceiveLowestHz || hertz > kDialHighestHz) return std::nullopt;
  return hertz;
}

Outcome answer(std::vector<std::string> values) {
  Outcome o;
  o.reply.values = std::move(values);
  return o;
}
Outcome block(std::string text) {
  Outcome o;
  o.reply.block = std::move(text);
  return o;
}
Outcome failure(RigCode code) {
  Outcome o;
  o.reply.code = code;
  return o;
}
Outcome command(std::string text) {
  Outcome o;
  o.radioCommand = std::move(text);
  return o;
}
Outcome ask(Fact fact) {
  Outcome o;
  o.needs = {fact};
  return o;
}
// A radio command that brings what the request waits for (switching to the other VFO to read
// its mode).
Outcome probe(std::string text) {
  Outcome o;
  o.radioCommand = std::move(text);
  o.needs = {Fact::Status};
  return o;
}
Outcome done() {
  return answer({});
}

// The VFO a request names (in VFO mode), or the one in use.
enum class Target { InUse, A, B, Memory, Transmit, Unsupported, Unknown };

// The VFO a rigctl name stands for ("currVFO" for the one in use).
Target targetNamed(std::string_view name) {
  switch (vfoByName(name)) {
    case VfoToken::A:
      return Target::A;
    case VfoToken::B:
      return Target::B;
    case VfoToken::Memory:
      return Target::Memory;
    case VfoToken::Current:
      return Target::InUse;
    case VfoToken::Unsupported:
      return Target::Unsupported;
    case VfoToken::Unknown:
      break;
  }
  return Target::Unknown;
}

// Whether the VFO named is one this radio has (or the one in use).
bool namesRadioVfo(Target target) {
  return target != Target::Unsupported && target != Target::Unknown;
}

Target targetOf(const Request& request) {
  if (!request.vfoMode || request.vfo == "TX") {
    return request.vfoMode ? Target::Transmit : Target::InUse;
  }
  return targetNamed(request.vfo);
}

char otherVfo(char functionDigit) {
  return functionDigit == '0' ? '1' : '0';
}

// The function digit of the VFO the request names: '0', '1', '2', or none when it names
// nothing this radio has. Needs the status for the VFO in use and the transmit VFO.
std::optional<char> functionOf(const Seen& s, Target target) {
  const IfReport st = s.status();
  switch (target) {
    case Target::InUse:
      return codeOf(st.function);
    case Target::A:
      return '0';
    case Target::B:
      return '1';
    case Target::Memory:
      return '2';
    case Target::Transmit:
      if (!st.split || st.function == RadioFunction::Memory) return codeOf(st.function);
      return otherVfo(codeOf(st.function));
    default:
      return std::nullopt;
  }
}

// The passband the radio's filters give the mode in use.
int passbandNow(const Seen& s, char modeDigit) {
  const FilterReport* filters = s.view().report<FilterReport>(Fact::Filters);
  const auto reported = filters != nullptr ? passbandOf(*filters) : std::nullopt;
  return reported.value_or(normalPassbandOf(modeDigit));
}

std::string modeName(char modeDigit) {
  const ModeRow* mode = modeByDigit(modeDigit);
  return mode != nullptr ? std::string(mode->name) : std::string("None");
}

// The name of a VFO's mode as the radio reports it: the data mode a client set on that sideband
// while it stands.
std::string modeNameOn(const Seen& s, char function, char modeDigit) {
  if (s.sight.inDataMode(function, modeDigit)) return std::string(dataModeName(modeDigit));
  return modeName(modeDigit);
}

// --- frequency ---------------------------------------------------------------------------

// The frequency of a VFO; needs what the radio must be asked first.
std::optional<Outcome> frequencyOfVfo(const Seen& s, char function, long long& hertz) {
  const IfReport st = s.status();
  if (function == codeOf(st.function)) {
    hertz = st.hertz;
    return std::nullopt;
  }
  if (function == '2') return failure(RigCode::InvalidVfo);
  const Fact fact = function == '0' ? Fact::VfoA : Fact::VfoB;
  if (!s.known(fact)) return ask(fact);
  hertz = s.report<VfoFrequency>(fact).hertz;
  return std::nullopt;
}

// The set of a VFO's frequency; the VFO not in use is asked back, so that its row on the panel
// shows what it now holds.
Outcome frequencySet(const Seen& s, char function, long long hertz) {
  if (function != '0' && function != '1') return failure(RigCode::InvalidVfo);
  const char letter = function == '0' ? 'A' : 'B';
  std::string text = frequencyCommand(letter, hertz);
  if (function != codeOf(s.status().function)) text += std::string("F") + letter + ";";
  return command(text);
}

}  // namespace

Outcome setFrequency(const Seen& s) {
  const auto hertz = frequencyOf(s.arg(0));
  if (!hertz) return failure(RigCode::InvalidArgument);
  const Target target = targetOf(s.request);
  if (!namesRadioVfo(target)) return failure(RigCode::InvalidVfo);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  return frequencySet(s, *functionOf(s, target), *hertz);
}

Outcome getFrequency(const Seen& s) {
  const Target target = targetOf(s.request);
  if (!namesRadioVfo(target)) return failure(RigCode::InvalidVfo);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  long long hertz = 0;
  if (auto pending = frequencyOfVfo(s, *functionOf(s, target), hertz)) return *pending;
  return answer({std::to_string(hertz)});
}

// --- mode --------------------------------------------------------------------------------

namespace {

struct ModeWanted {
  char digit = 0;
  long passband = -1;  // below 0: no change
  bool data = false;   // Hamlib's data mode on the sideband
  std::optional<RigCode> fault;
};

// A mode set's outcome; for a data mode, with the set the hub keeps on the VFO it goes to
// (none where that is not known, or is a memory channel).
Outcome modeSet(Outcome o, const ModeWanted& wanted, std::optional<char> function) {
  if (wanted.data && function && (*function == '0' || *function == '1')) {
    o.dataMode = DataModeSet{*function, wanted.digit};
  }
  return o;
}

ModeWanted modeWanted(const Seen& s, std::size_t first) {
  ModeWanted w;
  const ModeRow* mode = modeToSet(s.arg(first));
  if (mode == nullptr) {
    w.fault = isHamlibMode(s.arg(first)) ? RigCode::NotAvailable : RigCode::InvalidArgument;
    return w;
  }
  w.digit = mode->digit;
  w.data = isDataMode(s.arg(first));
  if (s.args() > first + 1) {
    const auto passband = integerOf(s.arg(first + 1));
    if (!passband) {
      w.fault = RigCode::InvalidArgument;
      return w;
    }
    w.passband = *passband;
  }
  return w;
}

// The mode of a VFO; needs what the radio must be asked first (for the VFO not in use, its mode
// as the radio last reported it, when known as of the request; else it is selected for a
// moment, and while transmitting, when that would move the transmitter, the mode last
// reported).
std::optional<Outcome> modeOfVfo(const Seen& s, char function, char& digit, int& passband) {
  const IfReport st = s.status();
  if (function == codeOf(st.function)) {
    if (!s.known(Fact::Filters)) return ask(Fact::Filters);
    digit = codeOf(st.mode);
    passband = passbandNow(s, digit);
    return std::nullopt;
  }
  if (function == '2' || st.function == RadioFunction::Memory) return failure(RigCode::InvalidVfo);
  auto known = s.view().modeOfVfoSince(function, s.sight.since);
  if (!known && st.transmitting) known = s.view().lastModeOf(function);
  if (!known && st.transmitting) return failure(RigCode::Rejected);
  if (!known) return probe(*otherVfoModeQuery(st));
  digit = *known;
  passband = normalPassbandOf(digit);
  return std::nullopt;
}

}  // namespace

Outcome setMode(const Seen& s) {
  if (s.listing()) return block(modeListText());
  const ModeWanted wanted = modeWanted(s, 0);
  if (wanted.fault) return failure(*wanted.fault);
  // A client has locked the mode against the others: taken, and not carried out.
  if (s.sight.hub.modeLocked) return done();
  const Target target = targetOf(s.request);
  // The VFO in use takes it at once: the one the radio is on after what was written to it.
  if (target == Target::InUse) {
    return modeSet(command(modeCommand(wanted.digit, wanted.passband)), wanted,
                   s.view().vfoInUse());
  }
  if (!namesRadioVfo(target)) return failure(RigCode::InvalidVfo);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const IfReport st = s.status();
  const char function = *functionOf(s, target);
  if (function == codeOf(st.function)) {
    return modeSet(command(modeCommand(wanted.digit, wanted.passband)), wanted, function);
  }
  if (st.transmitting) return failure(RigCode::Rejected);
  const auto text = otherVfoModeCommand(st, wanted.digit, false);
  if (!text) return failure(RigCode::InvalidVfo);
  return modeSet(command(*text), wanted, function);
}

Outcome getMode(const Seen& s) {
  const Target target = targetOf(s.request);
  if (!namesRadioVfo(target)) return failure(RigCode::InvalidVfo);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  char digit = 0;
  int passband = 0;
  const char function = *functionOf(s, target);
  if (auto pending = modeOfVfo(s, function, digit, passband)) return *pending;
  return answer({modeNameOn(s, function, digit), std::to_string(passband)});
}

// --- VFO, transmit, split ------------------------------------------------------------------

Outcome setVfo(const Seen& s) {
  if (s.listing()) return block(vfoListText());
  switch (vfoByName(s.arg(0))) {
    case VfoToken::A:
      return command(selectCommand('0'));
    case VfoToken::B:
      return command(selectCommand('1'));
    case VfoToken::Memory:
      return command(selectCommand('2'));
    case VfoToken::Current:
      return done();
    case VfoToken::Unsupported:
      return failure(RigCode::InvalidVfo);
    case VfoToken::Unknown:
      break;
  }
  return failure(RigCode::InvalidArgument);
}

Outcome getVfo(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const std::string_view name = vfoName(codeOf(s.status().function));
  if (name.empty()) return failure(RigCode::ProtocolError);
  return answer({std::string(name)});
}

Outcome setPtt(const Seen& s) {
  const auto ptt = integerOf(s.arg(0));
  if (!ptt || *ptt < 0 || *ptt > 3) return failure(RigCode::InvalidArgument);
  return command(*ptt == 0 ? "RX;" : "TX;");
}

Outcome getPtt(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  return answer({s.status().transmitting ? "1" : "0"});
}

Outcome setSplitVfo(const Seen& s) {
  const auto split = integerOf(s.arg(0));
  if (!split || *split < 0 || *split > 1) return failure(RigCode::InvalidArgument);
  const Target named = targetNamed(s.arg(1));
  if (named == Target::Unknown) return failure(RigCode::InvalidArgument);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const char receive = codeOf(s.status().function);
  // Split off: transmit where the radio receives.
  if (*split == 0) return command(transmitCommand(receive));
  if (named == Target::Unsupported) return failure(RigCode::InvalidVfo);
  const auto transmit = functionOf(s, named);
  if (!transmit || *transmit == receive) return failure(RigCode::Rejected);
  return command(transmitCommand(*transmit));
}

Outcome getSplitVfo(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const IfReport st = s.status();
  if (vfoName(codeOf(st.function)).empty()) return failure(RigCode::ProtocolError);
  if (!st.split) return answer({"0", std::string(vfoName(codeOf(st.function)))});
  if (st.function == RadioFunction::VfoA) return answer({"1", "VFOB"});
  if (st.function == RadioFunction::VfoB) return answer({"1", "VFOA"});
  // On a memory channel the report does not say where the radio transmits.
  if (!s.known(Fact::TxFunction)) return ask(Fact::TxFunction);
  const std::string_view name =
      vfoName(codeOf(s.report<FunctionReport>(Fact::TxFunction).function));
  if (name.empty()) return failure(RigCode::ProtocolError);
  return answer({"1", std::string(name)});
}

namespace {

// The VFO a split transmits on: the one not in use (the radio's split is between its VFOs).
std::optional<char> splitVfoOf(const IfReport& st) {
  if (st.function != RadioFunction::VfoA && st.function != RadioFunction::VfoB) return std::nullopt;
  return otherVfo(codeOf(st.function));
}

}  // namespace

Outcome setSplitFrequency(const Seen& s) {
  const auto hertz = frequencyOf(s.arg(0));
  if (!hertz) return failure(RigCode::InvalidArgument);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const auto transmit = splitVfoOf(s.status());
  if (!transmit) return failure(RigCode::InvalidVfo);
  return frequencySet(s, *transmit, *hertz);
}

Outcome getSplitFrequency(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const auto transmit = splitVfoOf(s.status());
  if (!transmit) return failure(RigCode::InvalidVfo);
  long long hertz = 0;
  if (auto pending = frequencyOfVfo(s, *transmit, hertz)) return *pending;
  return answer({std::to_string(hertz)});
}

namespace {

// The transmit VFO's mode, the way the radio allows: selected for a moment, given the mode,
// and split set on; nothing but split when the VFO holds that mode already.
std::optional<Outcome> splitModeCommand(const Seen& s, char modeDigit, std::string& text) {
  const IfReport st = s.status();
  const auto transmit = splitVfoOf(st);
  if (!transmit) return failure(RigCode::InvalidVfo);
  // Selecting the other VFO while transmitting would move the transmitter.
  if (st.transmitting) return failure(RigCode::Rejected);
  if (s.view().modeOfVfoSince(*transmit, s.sight.since) == modeDigit) {
    if (!st.split) text += transmitCommand(*transmit);
    return std::nullopt;
  }
  text += *otherVfoModeCommand(st, modeDigit, true);
  return std::nullopt;
}

}  // namespace

Outcome setSplitMode(const Seen& s) {
  if (s.listing()) return block(modeListText());
  const ModeWanted wanted = modeWanted(s, 0);
  if (wanted.fault) return failure(*wanted.fault);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  std::string text;
  if (auto refused = splitModeCommand(s, wanted.digit, text)) return *refused;
  return modeSet(text.empty() ? done() : command(text), wanted, splitVfoOf(s.status()));
}

Outcome getSplitMode(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const IfReport st = s.status();
  const char transmit = st.split ? splitVfoOf(st).value_or('2') : codeOf(st.function);
  char digit = 0;
  int passband = 0;
  if (auto pending = modeOfVfo(s, transmit, digit, passband)) return *pending;
  return answer({modeNameOn(s, transmit, digit), std::to_string(passband)});
}

Outcome setSplitFrequencyMode(const Seen& s) {
  if (s.listing()) return block(modeListText());
  const auto hertz = frequencyOf(s.arg(0));
  if (!hertz || s.args() < 2) return failure(RigCode::InvalidArgument);
  const ModeWanted wanted = modeWanted(s, 1);
  if (wanted.fault) return failure(*wanted.fault);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const auto transmit = splitVfoOf(s.status());
  if (!transmit) return failure(RigCode::InvalidVfo);
  std::string text = frequencyCommand(*transmit == '0' ? 'A' : 'B', *hertz);
  if (auto refused = splitModeCommand(s, wanted.digit, text)) return *refused;
  // Without a pass through the VFO, its row is asked back.
  if (text.find("IF;") == std::string::npos) text += *transmit == '0' ? "FA;" : "FB;";
  return modeSet(command(text), wanted, transmit);
}

Outcome getSplitFrequencyMode(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const IfReport st = s.status();
  const char transmit = st.split ? splitVfoOf(st).value_or('2') : codeOf(st.function);
  long long hertz = 0;
  if (auto pending = frequencyOfVfo(s, transmit, hertz)) return *pending;
  char digit = 0;
  int passband = 0;
  if (auto pending = modeOfVfo(s, transmit, digit, passband)) return *pending;
  return answer({std::to_string(hertz), modeNameOn(s, transmit, digit), std::to_string(passband)});
}

// --- offsets, memory -----------------------------------------------------------------------

// RIT and XIT share the radio's one offset, which it clears and moves in 10 Hz steps.
Outcome setOffset(const Seen& s) {
  const auto offset = integerOf(s.arg(0));
  if (!offset || std::labs(*offset) > kMaxOffsetHz) return failure(RigCode::InvalidArgument);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const long wanted = std::lround(static_cast<double>(*offset) / 10.0) * 10;
  // Far from the offset the radio holds, the steps go a slice at a time between the clients'
  // requests, each slice going on from the radio's report after the one before; an earlier
  // run's steps end here, this one's take their place.
  Outcome o = ask(Fact::Status);
  if (s.known(Fact::Status)) {
    const std::string text = offsetCommand(s.status().offsetHz, wanted);
    o = text.empty() ? done() : command(text);
  }
  o.offsetTo = wanted;
  return o;
}

Outcome getOffset(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  return answer({std::to_string(s.status().offsetHz)});
}

Outcome setMemory(const Seen& s) {
  const auto channel = integerOf(s.arg(0));
  if (!channel || *channel < 0 || *channel > 99) return failure(RigCode::InvalidArgument);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  std::string text = memoryChannelCommand(static_cast<int>(*channel));
  // Away from memory the channel's contents are asked for, so that its row shows them; the
  // radio's report first, which the row goes by to tell the new channel's contents from an old
  // one's (the radio answers in order, and may report the change only after the contents).
  if (s.status().function != RadioFunction::Memory) {
    text += "IF;";
    text += memoryReadCommand(static_cast<int>(*channel));
  }
  return command(text);
}

Outcome getMemory(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  return answer({std::to_string(s.status().channel)});
}

// --- levels, functions, operations ---------------------------------------------------------

namespace {

// The meter an RM report is of.
std::optional<RadioMeter> meterOf(const MeterReport& rm) {
  return meterOfDigit(static_cast<char>('0' + rm.meter));
}

// A level in Hamlib's float form, as rigctld writes it.
std::string floatText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// The meters that read only while the radio transmits (0 while it receives, without a question
// to the radio): the output power from the SM reading, SWR and ALC from the reading of the
// meter the radio has selected (0 when another one is: the selection is left as it is).
Outcome transmitMeter(const Seen& s, Level level) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  if (!s.status().transmitting) return answer({floatText(0)});
  if (level == Level::RfPower) {
    if (!s.known(Fact::SMeter)) return ask(Fact::SMeter);
    return answer({floatText(fractionOf(s.report<SMeterReport>(Fact::SMeter).reading))});
  }
  if (!s.known(Fact::Meter)) return ask(Fact::Meter);
  const MeterReport& rm = s.report<MeterReport>(Fact::Meter);
  const auto meter = meterOf(rm);
  const RadioMeter wanted = level == Level::Swr ? RadioMeter::Swr : RadioMeter::Alc;
  if (meter != wanted) return answer({floatText(0)});
  const int reading = rm.reading;
  return answer({floatText(level == Level::Swr ? swrOf(reading) : fractionOf(reading))});
}

}  // namespace

Outcome setLevel(const Seen& s) {
  if (s.listing()) return block(setLevelListText());
  if (s.args() < 2) return failure(RigCode::InvalidArgument);
  const Level level = levelByName(s.arg(0));
  if (level == Level::Unknown) return failure(RigCode::InvalidArgument);
  if (!levelSettable(level)) return failure(RigCode::NotAvailable);
  if (level == Level::Meter) {
    const auto meter = meterNamed(s.arg(1));
    if (!meter) return failure(RigCode::InvalidArgument);
    return command(meterCommand(meterDigitOf(*meter)));
  }
  // The pitch is asked back, so that the panel's pitch field shows what the radio took.
  const auto hertz = integerOf(s.arg(1));
  const auto code = hertz ? pitchCodeFor(*hertz) : std::nullopt;
  if (!code) return failure(RigCode::InvalidArgument);
  return command(pitchCommand(*code) + "PT;");
}

Outcome getLevel(const Seen& s) {
  if (s.listing()) return block(readLevelListText());
  const Level level = levelByName(s.arg(0));
  switch (level) {
    case Level::Strength:
    case Level::RawStrength: {
      if (!s.known(Fact::SMeter)) return ask(Fact::SMeter);
      const int reading = s.report<SMeterReport>(Fact::SMeter).reading;
      return answer({std::to_string(level == Level::Strength ? strengthOf(reading) : reading)});
    }
    case Level::CwPitch:
      if (!s.known(Fact::Pitch)) return ask(Fact::Pitch);
      return answer({std::to_string(pitchHertzOf(s.report<PitchReport>(Fact::Pitch).code))});
    case Level::Meter: {
      // Which meter is selected does not move as its reading does.
      if (!s.view().reportedSince(Fact::Meter, s.sight.since)) return ask(Fact::Meter);
      const auto meter = meterOf(s.report<MeterReport>(Fact::Meter));
      if (!meter) return failure(RigCode::ProtocolError);
      return answer({std::to_string(hamlibMeterOf(*meter))});
    }
    case Level::RfPower:
    case Level::Swr:
    case Level::Alc:
      return transmitMeter(s, level);
    case Level::Unsupported:
      return failure(RigCode::NotAvailable);
    case Level::Unknown:
      break;
  }
  return failure(RigCode::InvalidArgument);
}

Outcome setFunction(const Seen& s) {
  if (s.listing()) return block(functionListText());
  if (s.args() < 2) return failure(RigCode::InvalidArgument);
  const Function function = functionByName(s.arg(0));
  if (function == Function::Unsupported) return failure(RigCode::NotAvailable);
  if (function == Function::Unknown) return failure(RigCode::InvalidArgument);
  const auto status = integerOf(s.arg(1));
  if (!status) return failure(RigCode::InvalidArgument);
  const bool on = *status != 0;
  switch (function) {
    // The radio does not report lock and AIP by itself: the query brings the panel's indicator
    // up to date, as the answers to its own start-up queries do.
    case Function::Lock:
      return command(switchCommand("LK", on) + "LK;");
    case Function::Aip:
      return command(switchCommand("MX", on) + "MX;");
    case Function::Rit:
      return command(switchCommand("RT", on));
    case Function::Xit:
      return command(switchCommand("XT", on));
    case Function::Tone:
      return command(switchCommand("TO", on));
    default:
      return failure(RigCode::NotAvailable);
  }
}

namespace {

Outcome onOffFrom(const Seen& s, Fact fact) {
  if (!s.known(fact)) return ask(fact);
  return answer({s.report<SwitchReport>(fact).on ? "1" : "0"});
}

}  // namespace

Outcome getFunction(const Seen& s) {
  if (s.listing()) return block(functionListText());
  switch (functionByName(s.arg(0))) {
    case Function::Lock:
      return onOffFrom(s, Fact::Lock);
    case Function::Aip:
      return onOffFrom(s, Fact::Aip);
    case Function::Rit:
      if (!s.known(Fact::Status)) return ask(Fact::Status);
      return answer({s.status().rit ? "1" : "0"});
    case Function::Xit:
      if (!s.known(Fact::Status)) return ask(Fact::Status);
      return answer({s.status().xit ? "1" : "0"});
    // The IF report tells whether the tone is on, as the TO query does.
    case Function::Tone:
      if (!s.known(Fact::Status)) return ask(Fact::Status);
      return answer({s.status().tone ? "1" : "0"});
    case Function::Unsupported:
      return failure(RigCode::NotAvailable);
    case Function::Unknown:
      break;
  }
  return failure(RigCode::InvalidArgument);
}

Outcome vfoOperation(const Seen& s) {
  if (s.listing()) return block(vfoOperationListText());
  switch (vfoOperationByName(s.arg(0))) {
    case VfoOperation::Up:
      return command("UP;");
    case VfoOperation::Down:
      return command("DN;");
    case VfoOperation::Unsupported:
      return failure(RigCode::NotAvailable);
    case VfoOperation::Unknown:
      break;
  }
  return failure(RigCode::InvalidArgument);
}

// --- the connection and what the radio offers ------------------------------------------------

Outcome getInfo(const Seen&) {
  return answer({std::string("Kenwood TS-450S shared by QUORVAN ") + QUORVAN_VERSION});
}

Outcome getPowerStatus(const Seen& s) {
  // A radio that has reported in this run is on.
  if (!s.view().heard(Fact::Status)) return ask(Fact::Status);
  return answer({"1"});
}

Outcome checkVfo(const Seen& s) {
  return answer({s.request.vfoMode ? "1" : "0"});
}

Outcome dumpState(const Seen&) {
  return block(dumpStateText());
}

Outcome dumpCaps(const Seen&) {
  return block(dumpCapsText(QUORVAN_VERSION));
}

Outcome setVfoOption(const Seen& s) {
  const auto option = integerOf(s.arg(0));
  if (!option || *option < 0 || *option > 1) return failure(RigCode::InvalidArgument);
  Outcome o = done();
  o.vfoMode = *option == 1;
  return o;
}

// Hamlib's libraries ask before every mode change whether a client holds the mode locked
// against the others.
Outcome setLockMode(const Seen& s) {
  const auto lock = integerOf(s.arg(0));
  if (!lock) return failure(RigCode::InvalidArgument);
  Outcome o = done();
  o.lockModes = *lock != 0;
  return o;
}

Outcome getLockMode(const Seen& s) {
  return answer({s.sight.hub.modeLocked ? "1" : "0"});
}

Outcome getVfoInfo(const Seen& s) {
  if (s.listing()) return block(vfoListText());
  const Target target = targetNamed(s.arg(0));
  if (!namesRadioVfo(target)) return failure(RigCode::InvalidVfo);
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const char function = *functionOf(s, target);
  long long hertz = 0;
  if (auto pending = frequencyOfVfo(s, function, hertz)) return *pending;
  char digit = 0;
  int passband = 0;
  if (auto pending = modeOfVfo(s, function, digit, passband)) return *pending;
  return answer({std::to_string(hertz), modeNameOn(s, function, digit), std::to_string(passband),
                 s.status().split ? "1" : "0", "0"});
}

// Both VFOs at once, as rigctld gives them: the one not in use from what was last heard of it.
Outcome getRigInfo(const Seen& s) {
  if (!s.known(Fact::Status)) return ask(Fact::Status);
  const IfReport st = s.status();
  std::string text;
  for (const char function : {'0', '1'}) {
    const Fact fact = function == '0' ? Fact::VfoA : Fact::VfoB;
    const bool inUse = function == codeOf(st.function);
    if (!inUse && !s.known(fact)) return ask(fact);
    if (inUse && !s.known(Fact::Filters)) return ask(Fact::Filters);
    const long long hertz = inUse ? st.hertz : s.report<VfoFrequency>(fact).hertz;
    const auto mode = inUse ? std::optional<char>(codeOf(st.mode)) : s.view().lastModeOf(function);
    const int width = !mode ? 0 : inUse ? passbandNow(s, *mode) : normalPassbandOf(*mode);
    const bool transmits = st.split ? !inUse : inUse;
    char line[160];
    std::snprintf(line, sizeof line, "VFO=%s Freq=%lld Mode=%s Width=%d RX=%d TX=%d\n",
                  function == '0' ? "VFOA" : "VFOB", hertz,
                  mode ? modeNameOn(s, function, *mode).c_str() : "None", width, inUse ? 1 : 0,
                  transmits ? 1 : 0);
    text += line;
  }
  text += std::string("Split=") + (st.split ? "1" : "0") + " SatMode=0\n";
  text += "Rig=TS-450S\nApp=Hamlib\nVersion=20241103 1.1.0\nModel=2003\n";
  char crc[24];
  std::snprintf(crc, sizeof crc, "CRC=0x%08x\n", static_cast<unsigned>(crc32Of(text)));
  text += crc;
  // rigctld ends the answer with a blank line: the block's own line end follows this one.
  return block(text);
}

Outcome getVfoList(const Seen&) {
  return answer({vfoListText()});
}

Outcome getModes(const Seen&) {
  return block(modesAndBandwidthsText());
}

Outcome getModeBandwidths(const Seen& s) {
  // Nothing for a mode the radio lacks, as rigctld.
  std::string text = modeBandwidthsText(s.arg(0));
  return text.empty() ? done() : block(std::move(text));
}

// The current development version of Hamlib asks for the server's audio and data streams; the
// radio has none. Only the extended form is taken, as rigctld takes it.
Outcome streamCaps(const Seen& s) {
  return s.request.style.extended ? done() : failure(RigCode::ProtocolError);
}

Outcome quit(const Seen&) {
  Outcome o;
  o.closeAfter = true;
  return o;
}

Outcome notOffered(const Seen&) {
  return failure(RigCode::NotAvailable);
}

}  // namespace rigctl

namespace {

RigCode faultCode(LineFault fault) {
  switch (fault) {
    case LineFault::NotText:
    case LineFault::Overlong:
      return RigCode::ProtocolError;
    case LineFault::UnknownCommand:
      return RigCode::NotImplemented;
    case LineFault::WrongArguments:
    case LineFault::None:
      break;
  }
  return RigCode::InvalidArgument;
}

}  // namespace

bool usesRadio(const Request& request) {
  if (request.fault != LineFault::None || request.entry == nullptr) return false;
  if (!request.entry->usesRadio) return false;
  // A listing is the radio's capabilities, known without it.
  return !(request.entry->lists && request.args.size() == 1 && request.args.front() == "?");
}

Outcome handleRequest(const Request& request, const Sight& sight) {
  if (request.fault != LineFault::None || request.entry == nullptr) {
    return rigctl::failure(faultCode(request.fault));
  }
  return request.entry->handler(Seen{request, sight});
}

}  // namespace quorvan::share
