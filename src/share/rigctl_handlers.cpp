/*
 * Turns a parsed rigctl request into an Outcome: a reply, a command text for the radio, a fact to
 * wait for, or the closing of the connection. handleRequest finds the request's row in kHandlers
 * and calls its handler with a Seen, which bundles the request, the view of the radio and the
 * time. A handler does no I/O: where it depends on a fact that is not current it returns
 * ask(fact), and as nothing is kept between calls the request can be handled again from the start.
 * Arguments are checked before the radio's state, so a malformed request fails without a query.
 */
#include "share/rigctl_handlers.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "share/radio_capabilities.hpp"

#ifndef QUORVAN_VERSION
// Stands in when the build defines no version. A replacement must be a string too, as getInfo
// appends it to a std::string.
#define QUORVAN_VERSION "unknown"
#endif

namespace quorvan::share {

namespace {

// The fields of the IF report that requests read, by position in the stored answer.
struct ReportedStatus {
  long long hertz = 0;
  // Signed, and shared by RIT and XIT: getOffset answers both from it.
  long offset = 0;  // RIT/XIT offset in hertz
  char rit = '0';
  char xit = '0';
  int channel = 0;
  char txRx = '0';
  char mode = '0';
  // '0' is VFO A, '1' VFO B and '2' a memory channel, the same digits that the FR and FT commands
  // take.
  char function = '0';
  char split = '0';
};

// Reads the leading digits and stops at the first other character, so a blank or empty field gives
// 0 rather than an error. Overflow is not checked; the 11 digits of a frequency fit easily in a
// long long.
long long digitsValue(std::string_view digits) {
  long long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Needs a complete report of at least 33 characters, head included: substr throws when it starts
// past the end, and at() indexes unchecked. RadioView stores only reports that readIfReport
// accepts, so callers must first make sure that one was heard.
ReportedStatus statusOf(std::string_view ifText) {
  ReportedStatus s;
  // Positions here count from 1 while substr counts from 0: at(19) is the offset's sign, and
  // substr(19, 4) starts at the digit after it. A sign of '-' followed by "0120" gives -120.
  const auto at = [&](std::size_t position) { return ifText[position - 1]; };
  s.hertz = digitsValue(ifText.substr(2, 11));
  const long magnitude = static_cast<long>(digitsValue(ifText.substr(19, 4)));
  s.offset = at(19) == '-' ? -magnitude : magnitude;
  s.rit = at(24);
  s.xit = at(25);
  s.channel = static_cast<int>(digitsValue(ifText.substr(26, 2)));
  s.txRx = at(29);
  s.mode = at(30);
  s.function = at(31);
  s.split = at(33);
  return s;
}

// Accepts a whole number only: "12a", an empty text and a value too large for long all give
// nullopt. from_chars takes a minus sign but no plus, hence the plus is removed first.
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
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole text must have been read, and infinities and NaN are turned away before llround,
  // whose result for them is unspecified.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  // Rounded before the range check, so the limits apply to the value that is sent: "14250000.6"
  // becomes 14250001.
  const long long hertz = std::llround(value);
  if (hertz < kLowestFrequency || hertz > kHighestFrequency) return std::nullopt;
  return hertz;
}

// Pads the frequency with zeros to 11 digits, the width statusOf reads back: 'A' and 14250000 give
// "FA00014250000;". Those 14 characters and the terminator fit the buffer as long as the frequency
// has passed frequencyOf.
std::string frequencyCommand(char vfoLetter, long long hertz) {
  char text[24];
  std::snprintf(text, sizeof text, "F%c%011lld;", vfoLetter, hertz);
  return text;
}

Outcome answer(std::vector<std::string> values) {
  Outcome o;
  o.reply.values = std::move(values);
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
// Asks the caller to wait for the fact; the outcome carries neither values nor a command.
Outcome ask(Fact fact) {
  Outcome o;
  o.waitFor = fact;
  return o;
}

// What a handler sees.
struct Seen {
  const Request& request;
  const RadioView& view;
  Clock::time_point now;

  // Unchecked: a handler may read only as many arguments as the command's minArgs guarantees, or
  // must look at args.size() first, as setMode does for its passband. setSplitVfo and setFunction
  // read the second argument without looking.
  const std::string& arg(std::size_t i) const { return request.args[i]; }
  bool current(Fact fact) const { return view.current(fact, now); }
  // Reads the stored text anew at each call. Call it only after current(Fact::Status) has held,
  // since statusOf cannot take an empty text.
  ReportedStatus status() const { return statusOf(view.text(Fact::Status)); }
};

// Tunes the VFO in use, so the report must be current to choose between FA and FB.
Outcome setFrequency(const Seen& s) {
  const auto hertz = frequencyOf(s.arg(0));
  if (!hertz) return failure(RigCode::InvalidArgument);
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  switch (s.status().function) {
    case '0':
      return command(frequencyCommand('A', *hertz));
    case '1':
      return command(frequencyCommand('B', *hertz));
    default:
      return failure(RigCode::InvalidVfo);  // a memory channel is not tuned by frequency
  }
}

Outcome getFrequency(const Seen& s) {
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  return answer({std::to_string(s.status().hertz)});
}

Outcome setMode(const Seen& s) {
  const ModeRow* mode = modeByName(s.arg(0));
  // A mode that Hamlib knows but this radio lacks is told apart from a name that is no mode at
  // all.
  if (mode == nullptr) {
    return failure(isHamlibMode(s.arg(0)) ? RigCode::NotAvailable : RigCode::InvalidArgument);
  }
  // The passband is taken but not acted on: the filters are the panel's F key.
  if (s.request.args.size() > 1 && !integerOf(s.arg(1))) return failure(RigCode::InvalidArgument);
  return command(std::string("MD") + mode->digit + ";");
}

Outcome getMode(const Seen& s) {
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  const ModeRow* mode = modeByDigit(s.status().mode);
  // The filters are used however old they are, without a query of their own: the query for
  // Fact::Status is "FL;IF;", which asks for them along with the report. If none were heard or
  // they give no passband, 0 is answered.
  const auto passband =
      s.view.heard(Fact::Filters) ? passbandOf(s.view.text(Fact::Filters)) : std::nullopt;
  return answer({mode != nullptr ? std::string(mode->name) : std::string("None"),
                 std::to_string(passband.value_or(0))});
}

Outcome setVfo(const Seen& s) {
  switch (vfoByName(s.arg(0))) {
    case VfoToken::A:
      return command("FR0;");
    case VfoToken::B:
      return command("FR1;");
    case VfoToken::Memory:
      return command("FR2;");
    case VfoToken::Current:
      // The VFO in use stays as it is, so nothing is written to the radio.
      return answer({});
    case VfoToken::Unsupported:
      return failure(RigCode::InvalidVfo);
    case VfoToken::Unknown:
      break;
  }
  return failure(RigCode::InvalidArgument);
}

Outcome getVfo(const Seen& s) {
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  const std::string_view name = vfoName(s.status().function);
  if (name.empty()) return failure(RigCode::ProtocolError);
  return answer({std::string(name)});
}

Outcome setPtt(const Seen& s) {
  const auto ptt = integerOf(s.arg(0));
  if (!ptt || *ptt < 0 || *ptt > 3) return failure(RigCode::InvalidArgument);
  // 1, 2 and 3 all key the transmitter with the same command.
  return command(*ptt == 0 ? "RX;" : "TX;");
}

Outcome getPtt(const Seen& s) {
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  return answer({s.status().txRx == '1' ? "1" : "0"});
}

// Gives no digit for VfoToken::Current, so setSplitVfo rejects it as a transmit VFO.
std::optional<char> functionDigitOf(VfoToken token) {
  switch (token) {
    case VfoToken::A:
      return '0';
    case VfoToken::B:
      return '1';
    case VfoToken::Memory:
      return '2';
    default:
      return std::nullopt;
  }
}

// Sets split by choosing where the radio transmits. While it receives on VFO A, split 1 with VFO B
// writes "FT1;", and split 0 writes "FT0;" whichever known VFO is named. Split 1 with VFO A is
// rejected, as transmitting where the radio receives is no split.
Outcome setSplitVfo(const Seen& s) {
  const auto split = integerOf(s.arg(0));
  if (!split || *split < 0 || *split > 1) return failure(RigCode::InvalidArgument);
  const VfoToken token = vfoByName(s.arg(1));
  if (token == VfoToken::Unknown) return failure(RigCode::InvalidArgument);
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  const char receive = s.status().function;
  // Split off: transmit where the radio receives.
  if (*split == 0) return command(std::string("FT") + receive + ";");
  // Tested only once split is known to be on: turning it off does not use the VFO named, so an
  // unsupported one does no harm there.
  if (token == VfoToken::Unsupported) return failure(RigCode::InvalidVfo);
  const auto transmit = functionDigitOf(token);
  if (!transmit || *transmit == receive) return failure(RigCode::Rejected);
  return command(std::string("FT") + *transmit + ";");
}

// With split off the transmit VFO is the one in use; with split on it is the other of A and B. A
// memory channel may need two waits, first for the IF report and then for the FT answer.
Outcome getSplitVfo(const Seen& s) {
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  const ReportedStatus st = s.status();
  if (vfoName(st.function).empty()) return failure(RigCode::ProtocolError);
  if (st.split != '1') return answer({"0", std::string(vfoName(st.function))});
  if (st.function == '0') return answer({"1", "VFOB"});
  if (st.function == '1') return answer({"1", "VFOA"});
  // On a memory channel the report does not say where the radio transmits.
  if (!s.current(Fact::TxFunction)) return ask(Fact::TxFunction);
  // The stored answer keeps its two-letter head, so the digit is at index 2: "FT1" names VFO B. A
  // shorter text leaves the name empty and ends in a protocol error.
  const std::string& ft = s.view.text(Fact::TxFunction);
  const std::string_view name = ft.size() >= 3 ? vfoName(ft[2]) : std::string_view();
  if (name.empty()) return failure(RigCode::ProtocolError);
  return answer({"1", std::string(name)});
}

// Writes to the VFO that is not in use: FB while receiving on A, FA while receiving on B. Whether
// split is on is not checked.
Outcome setSplitFrequency(const Seen& s) {
  const auto hertz = frequencyOf(s.arg(0));
  if (!hertz) return failure(RigCode::InvalidArgument);
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  switch (s.status().function) {
    case '0':
      return command(frequencyCommand('B', *hertz));
    case '1':
      return command(frequencyCommand('A', *hertz));
    default:
      return failure(RigCode::InvalidVfo);
  }
}

Outcome getSplitFrequency(const Seen& s) {
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  const char function = s.status().function;
  if (function != '0' && function != '1') return failure(RigCode::InvalidVfo);
  const Fact other = function == '0' ? Fact::VfoB : Fact::VfoA;
  // The IF report tells the frequency of the VFO in use only, so the other one needs its own FA or
  // FB answer. RadioView stores that without its head, so the digits start at once.
  if (!s.current(other)) return ask(other);
  return answer({std::to_string(digitsValue(s.view.text(other)))});
}

// RIT and XIT share the radio's one offset, which it can only clear or step: a client may set
// it to 0, or to what it is already.
Outcome setOffset(const Seen& s) {
  const auto offset = integerOf(s.arg(0));
  if (!offset || std::labs(*offset) > kMaxOffset) return failure(RigCode::InvalidArgument);
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  // Compared before the test for 0, so clearing an offset that is already 0 writes nothing. With
  // the radio at 120, a request for 120 succeeds without a command, 0 writes "RC;" and 50 is
  // refused.
  if (*offset == s.status().offset) return answer({});
  if (*offset == 0) return command("RC;");
  return failure(RigCode::NotAvailable);
}

Outcome getOffset(const Seen& s) {
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  return answer({std::to_string(s.status().offset)});
}

Outcome setMemory(const Seen& s) {
  const auto channel = integerOf(s.arg(0));
  // The range keeps the channel to the two digits the command has room for: 5 is written as "MC
  // 05;".
  if (!channel || *channel < 0 || *channel > 99) return failure(RigCode::InvalidArgument);
  char text[12];
  std::snprintf(text, sizeof text, "MC %02ld;", *channel);
  return command(text);
}

Outcome getMemory(const Seen& s) {
  if (!s.current(Fact::Status)) return ask(Fact::Status);
  return answer({std::to_string(s.status().channel)});
}

Outcome setLevel(const Seen& s) {
  // The radio has no level a command sets.
  return failure(levelByName(s.arg(0)) == Level::Unknown ? RigCode::InvalidArgument
                                                         : RigCode::NotAvailable);
}

// The level's name is settled before the meter is asked, so a refused level costs no query.
// Strength is converted by strengthOf, and the other supported levels answer the raw reading:
// "SM0012" gives 12.
Outcome getLevel(const Seen& s) {
  const Level level = levelByName(s.arg(0));
  if (level == Level::Unsupported) return failure(RigCode::NotAvailable);
  if (level == Level::Unknown) return failure(RigCode::InvalidArgument);
  if (!s.current(Fact::SMeter)) return ask(Fact::SMeter);
  const std::string& sm = s.view.text(Fact::SMeter);
  const int reading = static_cast<int>(digitsValue(sm.size() > 2 ? sm.substr(2) : ""));
  return answer({std::to_string(level == Level::Strength ? strengthOf(reading) : reading)});
}

Outcome setFunction(const Seen& s) {
  const Function function = functionByName(s.arg(0));
  if (function == Function::Unsupported) return failure(RigCode::NotAvailable);
  if (function == Function::Unknown) return failure(RigCode::InvalidArgument);
  const auto status = integerOf(s.arg(1));
  if (!status) return failure(RigCode::InvalidArgument);
  // Any status other than 0 means on, so 2 and -1 both write '1'.
  const char digit = *status != 0 ? '1' : '0';
  switch (function) {
    // The radio does not report lock and AIP by itself: the query brings the panel's indicator
    // up to date, as the answers to its own start-up queries do.
    case Function::Lock:
      // The setting must come before the query. RadioView::written counts "LK1" as a change and
      // dates the bare "LK" after it, so the answer tells the new state; the other way round it
      // would tell the old one.
      return command(std::string("LK") + digit + ";LK;");
    case Function::Aip:
      return command(std::string("MX") + digit + ";MX;");
    case Function::Rit:
      return command(std::string("RT") + digit + ";");
    case Function::Xit:
      return command(std::string("XT") + digit + ";");
    // Unsupported and Unknown have returned above.
    default:
      return failure(RigCode::NotAvailable);
  }
}

// Reads a one-digit answer such as "LK1" or "MX0" at index 2. Anything but '1' there, or a text
// too short to hold it, counts as off.
Outcome onOffFrom(const Seen& s, Fact fact) {
  if (!s.current(fact)) return ask(fact);
  const std::string& text = s.view.text(fact);
  return answer({text.size() >= 3 && text[2] == '1' ? "1" : "0"});
}

// Lock and AIP each need an answer of their own, while RIT and XIT are both read from the IF
// report.
Outcome getFunction(const Seen& s) {
  switch (functionByName(s.arg(0))) {
    case Function::Lock:
      return onOffFrom(s, Fact::Lock);
    case Function::Aip:
      return onOffFrom(s, Fact::Aip);
    case Function::Rit:
      if (!s.current(Fact::Status)) return ask(Fact::Status);
      return answer({s.status().rit == '1' ? "1" : "0"});
    case Function::Xit:
      if (!s.current(Fact::Status)) return ask(Fact::Status);
      return answer({s.status().xit == '1' ? "1" : "0"});
    case Function::Unsupported:
      return failure(RigCode::NotAvailable);
    case Function::Unknown:
      break;
  }
  return failure(RigCode::InvalidArgument);
}

Outcome vfoOperation(const Seen& s) {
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

Outcome getInfo(const Seen&) {
  return answer({std::string("Kenwood TS-450S shared by QUORVAN ") + QUORVAN_VERSION});
}

// There is no answer for a radio that is off: until a first report is heard, the outcome is to
// wait for one. A report of any age will do.
Outcome getPowerStatus(const Seen& s) {
  // A radio that has reported in this run is on.
  if (!s.view.heard(Fact::Status)) return ask(Fact::Status);
  return answer({"1"});
}

Outcome checkVfo(const Seen&) {
  return answer({"0"});  // no VFO argument on the commands
}

// The text goes out as a block, not as separate values.
Outcome dumpState(const Seen&) {
  Outcome o;
  o.reply.block = dumpStateText();
  return o;
}

// Only 0 is accepted, in line with the "0" that checkVfo answers.
Outcome setVfoOption(const Seen& s) {
  const auto option = integerOf(s.arg(0));
  if (!option) return failure(RigCode::InvalidArgument);
  return *option == 0 ? answer({}) : failure(RigCode::NotAvailable);
}

// Hamlib's libraries ask before every mode change whether the server holds the mode locked
// against its clients; it never does.
Outcome getLockMode(const Seen&) {
  return answer({"0"});
}

Outcome quit(const Seen&) {
  Outcome o;
  o.closeAfter = true;
  return o;
}

// For a command the protocol has but this radio cannot carry out; a name the protocol lacks gets
// NotImplemented from faultCode instead.
Outcome notOffered(const Seen&) {
  return failure(RigCode::NotAvailable);
}

using Handler = Outcome (*)(const Seen&);
// usesRadio must be true for a handler that can return a command or a fact to wait for. setLevel
// has false because it does nothing but refuse.
struct HandlerRow {
  Command command;
  Handler handler;
  bool usesRadio;
};

// The array's size is written out, so a new row needs it raised too. Order does not matter, as
// rowFor searches by command and takes the first match.
constexpr std::array<HandlerRow, 31> kHandlers = {{
    {Command::SetFrequency, setFrequency, true},
    {Command::GetFrequency, getFrequency, true},
    {Command::SetMode, setMode, true},
    {Command::GetMode, getMode, true},
    {Command::SetVfo, setVfo, true},
    {Command::GetVfo, getVfo, true},
    {Command::SetPtt, setPtt, true},
    {Command::GetPtt, getPtt, true},
    {Command::SetSplitVfo, setSplitVfo, true},
    {Command::GetSplitVfo, getSplitVfo, true},
    {Command::SetSplitFrequency, setSplitFrequency, true},
    {Command::GetSplitFrequency, getSplitFrequency, true},
    {Command::SetRit, setOffset, true},
    {Command::GetRit, getOffset, true},
    {Command::SetXit, setOffset, true},
    {Command::GetXit, getOffset, true},
    {Command::SetMemory, setMemory, true},
    {Command::GetMemory, getMemory, true},
    {Command::SetLevel, setLevel, false},
    {Command::GetLevel, getLevel, true},
    {Command::SetFunction, setFunction, true},
    {Command::GetFunction, getFunction, true},
    {Command::VfoOperation, vfoOperation, true},
    {Command::GetInfo, getInfo, false},
    {Command::GetPowerStatus, getPowerStatus, true},
    {Command::CheckVfo, checkVfo, false},
    {Command::DumpState, dumpState, false},
    {Command::SetVfoOption, setVfoOption, false},
    {Command::GetLockMode, getLockMode, false},
    {Command::Quit, quit, false},
    {Command::NotOffered, notOffered, false},
}};

// A line at fault has no entry, so the fault is tested before the entry is read.
const HandlerRow* rowFor(const Request& request) {
  if (request.fault != LineFault::None || request.entry == nullptr) return nullptr;
  for (const HandlerRow& row : kHandlers) {
    if (row.command == request.entry->command) return &row;
  }
  return nullptr;
}

// A line that cannot be taken as text or is too long is a protocol error, an unknown name is not
// implemented, and a wrong number of arguments is an invalid argument.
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

// False for a line at fault as well, since its failure is answered without the radio.
bool usesRadio(const Request& request) {
  const HandlerRow* row = rowFor(request);
  return row != nullptr && row->usesRadio;
}

// The Seen holds references and lives only for this call, so a handler must copy whatever its
// Outcome is to keep.
Outcome handleRequest(const Request& request, const RadioView& view, Clock::time_point now) {
  const HandlerRow* row = rowFor(request);
  if (row == nullptr) return failure(faultCode(request.fault));
  return row->handler(Seen{request, view, now});
}

}  // namespace quorvan::share
