#include "flrig/flrig_handlers.hpp"

#include <cmath>
#include <cstdio>

#include "base/basic_text.hpp"
#include "flrig/flrig_radio_tables.hpp"
#include "protocol/radio_commands.hpp"
#include "protocol/radio_facts.hpp"

namespace quorvan::share::flrig {

namespace {

FlrigOutcome answer(XmlRpcValue value) {
  FlrigOutcome o;
  o.reply = std::move(value);
  return o;
}
FlrigOutcome answer(std::string text) {
  return answer(XmlRpcValue::ofString(std::move(text)));
}
FlrigOutcome emptyAnswer() {
  return answer(std::string());
}
FlrigOutcome ask(Fact fact) {
  FlrigOutcome o;
  o.waitFor = fact;
  return o;
}
// A set: its command, and the answer that follows it.
FlrigOutcome command(std::string text, XmlRpcValue reply = XmlRpcValue::ofString("")) {
  FlrigOutcome o;
  o.radioCommand = std::move(text);
  o.reply = std::move(reply);
  return o;
}
// A verify set: its command, then the report that shows whether it took.
FlrigOutcome confirmed(std::string text, Fact fact) {
  FlrigOutcome o;
  o.radioCommand = std::move(text);
  o.confirmWith = fact;
  return o;
}

bool confirming(const Seen& s) {
  return s.stage == FlrigStage::Confirming;
}

// What the view holds of a fact the call reads, while it is current as of the call (or counts
// as a guess, Sight::known); nullptr: the radio is to be asked.
template <class Report>
const Report* current(const Seen& s, Fact fact) {
  if (!s.sight.known(fact)) return nullptr;
  return s.sight.view.report<Report>(fact);
}

std::string modeNameOf(char digit) {
  const FlrigModeRow* mode = flrigModeByDigit(digit);
  return mode != nullptr ? std::string(mode->name) : std::string("none");
}

// The name of a VFO's mode as the radio reports it: the data mode a client set on that sideband
// while it stands.
std::string modeNameOn(const Seen& s, char function, char digit) {
  if (function == '0' || function == '1') {
    const std::optional<char>& data = s.dataSidebands[function == '0' ? 0 : 1];
    const FlrigModeRow* mode = flrigDataModeByDigit(digit);
    if (data == digit && mode != nullptr) return std::string(mode->name);
  }
  return modeNameOf(digit);
}

std::string bandwidthNameOf(const FilterReport& filters) {
  const FlrigBandwidthRow* row = flrigBandwidthOfReport(filters);
  return std::string(row != nullptr ? row->name : flrigBandwidths().front().name);
}

// A frequency argument in hertz, as flrig takes it (the fraction dropped), if the radio can
// tune to it.
std::optional<long long> hertzOf(const XmlRpcValue& value) {
  if (!std::isfinite(value.real)) return std::nullopt;
  const double truncated = std::trunc(value.real);
  if (truncated < kReceiveLowestHz || truncated > kDialHighestHz) return std::nullopt;
  return static_cast<long long>(truncated);
}

const XmlRpcValue& argument(const MethodCall& call) {
  return call.params.front();
}

// --- frequencies ----------------------------------------------------------------------------

// The command that tunes the VFO in use, if it is a VFO.
std::optional<std::string> tuneInUse(const IfReport& status, long long hertz) {
  if (status.function == RadioFunction::VfoA) return frequencyCommand('A', hertz);
  if (status.function == RadioFunction::VfoB) return frequencyCommand('B', hertz);
  return std::nullopt;  // a memory channel is not tuned by frequency
}

Fact vfoFactOf(const IfReport& status) {
  return status.function == RadioFunction::VfoB ? Fact::VfoB : Fact::VfoA;
}

enum class Verify { No, Yes };

Verify verifyOf(const Seen& s) {
  return s.variant.verify ? Verify::Yes : Verify::No;
}

// The letter of the VFO a method of VFO A or VFO B names.
char letterOf(const Seen& s) {
  return s.variant.vfo == FlrigVfo::B ? 'B' : 'A';
}

FlrigOutcome tuneCurrent(const MethodCall& call, const Seen& s, Verify verify, XmlRpcValue reply) {
  if (confirming(s)) return answer(std::move(reply));
  const auto hertz = hertzOf(argument(call));
  if (!hertz) return answer(std::move(reply));
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const IfReport& status = *report;
  const auto text = tuneInUse(status, *hertz);
  if (!text) return answer(std::move(reply));
  if (verify == Verify::Yes) return confirmed(*text, vfoFactOf(status));
  return command(*text, std::move(reply));
}

FlrigOutcome tune(const MethodCall& call, const Seen& s, char vfoLetter, Verify verify) {
  if (confirming(s)) return emptyAnswer();
  const auto hertz = hertzOf(argument(call));
  if (!hertz) return emptyAnswer();
  const std::string text = frequencyCommand(vfoLetter, *hertz);
  if (verify == Verify::Yes) return confirmed(text, vfoLetter == 'A' ? Fact::VfoA : Fact::VfoB);
  return command(text);
}

FlrigOutcome tuneBy(const MethodCall& call, const Seen& s, char vfoLetter) {
  const Fact fact = vfoLetter == 'A' ? Fact::VfoA : Fact::VfoB;
  const VfoFrequency* vfo = current<VfoFrequency>(s, fact);
  if (vfo == nullptr) return ask(fact);
  const double step = argument(call).real;
  if (!std::isfinite(step)) return emptyAnswer();
  XmlRpcValue target = XmlRpcValue::ofDouble(static_cast<double>(vfo->hertz) + std::trunc(step));
  const auto hertz = hertzOf(target);
  if (!hertz) return emptyAnswer();
  return command(frequencyCommand(vfoLetter, *hertz));
}

// --- modes ----------------------------------------------------------------------------------

enum class Target { InUse, VfoA, VfoB };

Target targetOf(const Seen& s) {
  switch (s.variant.vfo) {
    case FlrigVfo::A:
      return Target::VfoA;
    case FlrigVfo::B:
      return Target::VfoB;
    case FlrigVfo::InUse:
      break;
  }
  return Target::InUse;
}

// The function digit of the VFO a mode call names.
char functionOf(const IfReport& status, Target target) {
  if (target == Target::InUse) return codeOf(status.function);
  return target == Target::VfoA ? '0' : '1';
}

// The commands that give the target VFO the mode: on the VFO in use at once; on the other VFO
// by selecting it for the moment (split kept as it was), as the rigctl port does. None while
// transmitting, as the radio must not change VFO then, nor on a memory channel.
std::optional<std::string> modeChangeCommand(const IfReport& status, Target target, char digit) {
  if (functionOf(status, target) == codeOf(status.function)) return modeSetCommand(digit);
  if (status.transmitting) return std::nullopt;
  return otherVfoModeCommand(status, digit, false);
}

FlrigOutcome changeMode(const MethodCall& call, const Seen& s, Target target, Verify verify) {
  const FlrigModeRow* mode = flrigModeByName(argument(call).text);
  // flrig leaves an unknown mode alone: a set answers nothing, a verify set 0.
  if (mode == nullptr) return verify == Verify::Yes ? answer(XmlRpcValue::ofInt(0)) : emptyAnswer();
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const IfReport& status = *report;
  // The VFO set now holds the mode: the IF report tells it for the VFO in use, the radio's
  // report while the other was selected for the moment tells it for that one.
  const char function = functionOf(status, target);
  const std::optional<char> now = function == codeOf(status.function)
                                      ? std::optional<char>(codeOf(status.mode))
                                      : s.sight.view.modeOfVfoSince(function, s.sight.since);
  const bool taken = now == mode->digit;
  if (confirming(s)) return answer(XmlRpcValue::ofBoolean(taken));
  // Another client has locked the mode (Hamlib's \set_lock_mode): taken, and not carried out.
  if (s.modeLocked) {
    return answer(verify == Verify::Yes ? XmlRpcValue::ofBoolean(taken) : XmlRpcValue::ofInt(1));
  }
  const auto text = modeChangeCommand(status, target, mode->digit);
  if (!text) return emptyAnswer();
  FlrigOutcome o = verify == Verify::Yes ? confirmed(*text, Fact::Status)
                                         : command(*text, XmlRpcValue::ofInt(1));
  if (isFlrigDataMode(*mode) && (function == '0' || function == '1')) {
    o.dataMode = DataModeSet{function, mode->digit};
  }
  return o;
}

// --- filters --------------------------------------------------------------------------------

// The FL command that keeps the 8.83 MHz filter of the last report and sets the 455 kHz one.
std::string filterChoiceCommand(const FilterReport& filters, std::string_view filter) {
  return filtersCommand(flrigFilterCode(filters.if883) + std::string(filter));
}

FlrigOutcome chooseFilter(const Seen& s, const FlrigBandwidthRow& row, Verify verify) {
  const FilterReport* fl = current<FilterReport>(s, Fact::Filters);
  if (fl == nullptr) return ask(Fact::Filters);
  if (confirming(s)) {
    return answer(XmlRpcValue::ofBoolean(flrigFilterCode(fl->if455) == row.filter));
  }
  const std::string text = filterChoiceCommand(*fl, row.filter);
  if (verify == Verify::Yes) return confirmed(text, Fact::Filters);
  return command(text);
}

// --- raw CAT --------------------------------------------------------------------------------

// The bytes of a rig.cat_string argument: the text itself, or "xHH" pairs when it holds an x.
std::optional<std::string> catBytesOf(const std::string& text) {
  if (text.find('x') == std::string::npos) return text;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    if (text[i] != 'x' || i + 2 >= text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t j = i + 1; j <= i + 2; ++j) {
      const char c = text[j];
      const int nibble = c >= '0' && c <= '9'   ? c - '0'
                         : c >= 'a' && c <= 'f' ? c - 'a' + 10
                         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                : -1;
      if (nibble < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(nibble);
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

// One whole CAT command of printable text: what may reach the radio from a client's string
// without leaving the radio's command reader part-way through a command.
bool isOneCatCommand(const std::string& bytes) {
  if (bytes.size() < 3 || bytes.size() > 64 || bytes.back() != ';') return false;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c < ' ' || c > '~' || c == ';') return false;
  }
  return true;
}

// flrig's answer when it does not pass a string on (no radio, or nothing to send).
FlrigOutcome notPassedOn() {
  return answer(XmlRpcValue::ofInt(0));
}

}  // namespace

// --- answers that need no report -------------------------------------------------------------

FlrigOutcome getVersion(const MethodCall&, const Seen&) {
  return answer(std::string(kFlrigVersion));
}
FlrigOutcome getXcvr(const MethodCall&, const Seen&) {
  return answer(std::string(kFlrigRadioName));
}
FlrigOutcome getModes(const MethodCall&, const Seen&) {
  std::vector<XmlRpcValue> names;
  for (const FlrigModeRow& row : flrigModes())
    names.push_back(XmlRpcValue::ofString(std::string(row.name)));
  return answer(XmlRpcValue::ofArray(std::move(names)));
}
FlrigOutcome getBws(const MethodCall&, const Seen&) {
  std::vector<XmlRpcValue> column{XmlRpcValue::ofString("Bandwidth")};
  for (const FlrigBandwidthRow& row : flrigBandwidths()) {
    column.push_back(XmlRpcValue::ofString(std::string(row.name)));
  }
  return answer(XmlRpcValue::ofArray({XmlRpcValue::ofArray(std::move(column))}));
}
FlrigOutcome getNotch(const MethodCall&, const Seen&) {
  return answer(XmlRpcValue::ofInt(0));
}
FlrigOutcome getPower(const MethodCall&, const Seen&) {
  return answer(XmlRpcValue::ofInt(0));
}
FlrigOutcome getVolume(const MethodCall&, const Seen&) {
  return answer(XmlRpcValue::ofInt(kFlrigVolume));
}
FlrigOutcome getRfGain(const MethodCall&, const Seen&) {
  return answer(XmlRpcValue::ofInt(kFlrigRfGain));
}
FlrigOutcome getMicGain(const MethodCall&, const Seen&) {
  return answer(XmlRpcValue::ofInt(kFlrigMicGain));
}
FlrigOutcome getCwWpm(const MethodCall&, const Seen&) {
  return answer(XmlRpcValue::ofInt(kFlrigCwWpm));
}
FlrigOutcome zeroInt(const MethodCall&, const Seen&) {
  return answer(XmlRpcValue::ofInt(0));
}
FlrigOutcome nothing(const MethodCall&, const Seen&) {
  return emptyAnswer();
}
FlrigOutcome alwaysTypeError(const MethodCall&, const Seen&) {
  return flrigFault(std::string(kTypeError));
}

// --- reads ----------------------------------------------------------------------------------

namespace {

// The lines of rig.get_info before the controls' lines, in flrig's order; the session's
// `shown` keeps them in the same order.
std::array<std::string, 6> infoLines(const Seen& s, const IfReport& status,
                                     const FilterReport& filters) {
  return {
      "R:" + std::string(kFlrigRadioName) + "\n",
      std::string("T:") + (status.transmitting ? "X" : "R") + "\n",
      std::string("F") + (status.function == RadioFunction::VfoB ? "B:" : "A:") +
          std::to_string(status.hertz) + "\n",
      "M:" + modeNameOn(s, codeOf(status.function), codeOf(status.mode)) + "\n",
      "L:" + bandwidthNameOf(filters) + "\nU:\n",
      "N:0\n",
  };
}

}  // namespace

FlrigOutcome getInfo(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const FilterReport* fl = current<FilterReport>(s, Fact::Filters);
  if (fl == nullptr) return ask(Fact::Filters);
  const auto lines = infoLines(s, *report, *fl);
  std::string text;
  for (const std::string& line : lines) text += line;
  s.session.shown = lines;
  return answer(text + std::string(kFlrigControlLines));
}

FlrigOutcome getUpdate(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const FilterReport* fl = current<FilterReport>(s, Fact::Filters);
  if (fl == nullptr) return ask(Fact::Filters);
  const IfReport& status = *report;
  std::string text;
  // The S-meter leads while receiving; a TS-450S gives flrig no power reading to send instead.
  if (!status.transmitting) {
    const SMeterReport* sm = current<SMeterReport>(s, Fact::SMeter);
    if (sm == nullptr) return ask(Fact::SMeter);
    char line[32];
    std::snprintf(line, sizeof line, "S:%5d\n", flrigSmeterOf(*sm));
    text += line;
  }
  const auto lines = infoLines(s, status, *fl);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != s.session.shown[i]) text += lines[i];
  }
  s.session.shown = lines;
  return answer(text + std::string(kFlrigControlLines));
}

// The frequency of the VFO in use from the IF report; VFO A's and VFO B's from their own.
FlrigOutcome getVfo(const MethodCall&, const Seen& s) {
  if (s.variant.vfo != FlrigVfo::InUse) {
    const Fact fact = s.variant.vfo == FlrigVfo::A ? Fact::VfoA : Fact::VfoB;
    const VfoFrequency* vfo = current<VfoFrequency>(s, fact);
    if (vfo == nullptr) return ask(fact);
    return answer(std::to_string(vfo->hertz));
  }
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  return answer(std::to_string(report->hertz));
}

FlrigOutcome getAB(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  return answer(std::string(report->function == RadioFunction::VfoB ? "B" : "A"));
}

namespace {

// A VFO's own mode: the IF report's while it is in use; the other's as the radio reported it
// while that one was in use, when no mode command has been written since; else the radio is
// asked, the VFO selected for a moment. Where the radio must not change VFO (transmitting, a
// memory channel in use), the mode it last reported of that VFO, or the mode in use as flrig
// gives it.
FlrigOutcome modeOfVfo(const Seen& s, char function) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const IfReport& status = *report;
  const char inUse = codeOf(status.mode);
  if (codeOf(status.function) == function) return answer(modeNameOn(s, function, inUse));
  if (const auto mode = s.sight.view.modeOfVfoSince(function, s.sight.since)) {
    return answer(modeNameOn(s, function, *mode));
  }
  const auto probe = otherVfoModeQuery(status);
  if (!probe || status.transmitting) {
    if (const auto mode = s.sight.view.lastModeOf(function)) {
      return answer(modeNameOn(s, function, *mode));
    }
    return answer(modeNameOf(inUse));
  }
  FlrigOutcome o = ask(Fact::Status);
  o.radioCommand = *probe;
  return o;
}

}  // namespace

FlrigOutcome getMode(const MethodCall&, const Seen& s) {
  if (s.variant.vfo != FlrigVfo::InUse)
    return modeOfVfo(s, s.variant.vfo == FlrigVfo::A ? '0' : '1');
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  return answer(modeNameOn(s, codeOf(report->function), codeOf(report->mode)));
}

FlrigOutcome getSideband(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const FlrigModeRow* mode = flrigModeByDigit(codeOf(report->mode));
  return answer(std::string(1, mode != nullptr ? mode->sideband : 'U'));
}

// The radio has one set of filters for both VFOs.
FlrigOutcome getBw(const MethodCall&, const Seen& s) {
  const FilterReport* fl = current<FilterReport>(s, Fact::Filters);
  if (fl == nullptr) return ask(Fact::Filters);
  return answer(XmlRpcValue::ofArray(
      {XmlRpcValue::ofString(bandwidthNameOf(*fl)), XmlRpcValue::ofString("")}));
}

FlrigOutcome getPtt(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  return answer(XmlRpcValue::ofInt(report->transmitting ? 1 : 0));
}

FlrigOutcome getSplit(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  return answer(XmlRpcValue::ofInt(report->split ? 1 : 0));
}

namespace {

template <class Convert>
FlrigOutcome fromSmeter(const Seen& s, Convert convert) {
  const SMeterReport* sm = current<SMeterReport>(s, Fact::SMeter);
  if (sm == nullptr) return ask(Fact::SMeter);
  return answer(convert(flrigSmeterOf(*sm)));
}

}  // namespace

FlrigOutcome getSmeter(const MethodCall&, const Seen& s) {
  return fromSmeter(s, [](int v) { return std::to_string(v); });
}
FlrigOutcome getDbm(const MethodCall&, const Seen& s) {
  return fromSmeter(s, [](int v) { return std::to_string(flrigDbmOf(v)); });
}
FlrigOutcome getSunits(const MethodCall&, const Seen& s) {
  return fromSmeter(s, [](int v) { return flrigSunitsOf(v); });
}

// The radio measures power and SWR only while it transmits; receiving, both are 0 without a
// question to the radio.
FlrigOutcome getPwrmeter(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  if (!report->transmitting) return answer(std::string("0"));
  return fromSmeter(s, [](int v) { return std::to_string(v); });
}

// The RM report of the meter the operator selected on the radio: SWR when that is the SWR
// meter, else 0 (the selection is the operator's, and is not changed for a client).
FlrigOutcome getSwrmeter(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  if (!report->transmitting) return answer(std::string("0"));
  const MeterReport* rm = current<MeterReport>(s, Fact::Meter);
  if (rm == nullptr) return ask(Fact::Meter);
  return answer(std::to_string(flrigSwrOf(*rm).value_or(0)));
}

// --- frequencies ----------------------------------------------------------------------------

FlrigOutcome setVfo(const MethodCall& call, const Seen& s) {
  if (s.variant.vfo != FlrigVfo::InUse) return tune(call, s, letterOf(s), verifyOf(s));
  return tuneCurrent(call, s, verifyOf(s), XmlRpcValue::ofString(""));
}
FlrigOutcome setFrequency(const MethodCall& call, const Seen& s) {
  return tuneCurrent(call, s, verifyOf(s), XmlRpcValue::ofInt(1));
}
FlrigOutcome modVfo(const MethodCall& call, const Seen& s) {
  return tuneBy(call, s, letterOf(s));
}

// --- modes and filters ----------------------------------------------------------------------

FlrigOutcome setMode(const MethodCall& call, const Seen& s) {
  return changeMode(call, s, targetOf(s), verifyOf(s));
}

// A passband in hertz: the filter nearest to it (also for rig.set_bwA and rig.set_bwB, as the
// radio's filters serve both VFOs). A verify set answers whether the radio took it.
FlrigOutcome setBandwidth(const MethodCall& call, const Seen& s) {
  const int hertz = argument(call).integer;
  if (hertz <= 0) return s.variant.verify ? answer(XmlRpcValue::ofBoolean(false)) : emptyAnswer();
  return chooseFilter(s, flrigBandwidthNearest(hertz), verifyOf(s));
}

// A row of rig.get_bws by its place.
FlrigOutcome setBw(const MethodCall& call, const Seen& s) {
  const int index = argument(call).integer;
  const auto rows = flrigBandwidths();
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return emptyAnswer();
  return chooseFilter(s, rows[static_cast<std::size_t>(index)], Verify::No);
}

// --- VFOs, split, transmit ------------------------------------------------------------------

// Receive and transmit on the VFO: flrig's way, which also ends a split. Not while
// transmitting: flrig waits for the key to be released and then gives up.
FlrigOutcome setAB(const MethodCall& call, const Seen& s) {
  if (confirming(s)) return emptyAnswer();
  const std::string& which = argument(call).text;
  if (which != "A" && which != "B") return emptyAnswer();
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  if (report->transmitting) return emptyAnswer();
  const char function = which == "A" ? '0' : '1';
  return command(selectCommand(function) + transmitCommand(function));
}

namespace {

// Split on is flrig's: receive on VFO A, transmit on VFO B. Off transmits where the radio
// receives.
FlrigOutcome changeSplit(const MethodCall& call, const Seen& s, Verify verify) {
  if (confirming(s)) return emptyAnswer();
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const IfReport& status = *report;
  std::string text;
  if (argument(call).integer != 0) {
    text = status.function == RadioFunction::VfoA ? "" : selectCommand('0');
    text += transmitCommand('1');
  } else {
    text = transmitCommand(codeOf(status.function));
  }
  if (verify == Verify::Yes) return confirmed(text, Fact::Status);
  return command(text);
}

FlrigOutcome changePtt(const MethodCall& call, const Seen& s, Verify verify) {
  if (confirming(s)) return emptyAnswer();
  const std::string text = argument(call).integer != 0 ? "TX;" : "RX;";
  if (verify == Verify::Yes) return confirmed(text, Fact::Status);
  return command(text);
}

}  // namespace

FlrigOutcome setSplit(const MethodCall& call, const Seen& s) {
  return changeSplit(call, s, verifyOf(s));
}
FlrigOutcome setPtt(const MethodCall& call, const Seen& s) {
  return changePtt(call, s, verifyOf(s));
}

// VFO A's frequency and mode to VFO B, as the panel's copy key does it (split kept as it was);
// the IF report holds VFO A's mode only while VFO A is in use.
FlrigOutcome vfoA2B(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const IfReport& status = *report;
  if (status.function != RadioFunction::VfoA || status.transmitting) return emptyAnswer();
  return command(frequencyCommand('B', status.hertz) +
                 *otherVfoModeCommand(status, codeOf(status.mode), false));
}

FlrigOutcome freqA2B(const MethodCall&, const Seen& s) {
  const VfoFrequency* vfo = current<VfoFrequency>(s, Fact::VfoA);
  if (vfo == nullptr) return ask(Fact::VfoA);
  return command(frequencyCommand('B', vfo->hertz));
}

FlrigOutcome modeA2B(const MethodCall&, const Seen& s) {
  const IfReport* report = current<IfReport>(s, Fact::Status);
  if (report == nullptr) return ask(Fact::Status);
  const IfReport& status = *report;
  if (status.function != RadioFunction::VfoA || status.transmitting) return emptyAnswer();
  return command(*otherVfoModeCommand(status, codeOf(status.mode), false));
}

// --- raw CAT --------------------------------------------------------------------------------

FlrigOutcome catString(const MethodCall& call, const Seen& s) {
  const std::string& text = argument(call).text;
  if (!s.catStringAllowed || text.empty()) return notPassedOn();
  const auto bytes = catBytesOf(text);
  if (!bytes || !isOneCatCommand(*bytes)) return notPassedOn();
  FlrigOutcome o;
  o.radioCommand = *bytes;
  o.passThrough = true;
  o.hexAnswer = text.find('x') != std::string::npos;
  return o;
}

FlrigOutcome catPriority(const MethodCall& call, const Seen& s) {
  const std::string& text = argument(call).text;
  if (!s.catStringAllowed || text.empty()) return notPassedOn();
  const auto bytes = catBytesOf(text);
  if (!bytes || !isOneCatCommand(*bytes)) return notPassedOn();
  return command(*bytes, XmlRpcValue::ofString("OK"));
}

}  // namespace quorvan::share::flrig
