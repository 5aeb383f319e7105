// flrig's methods without sockets: what every row of the method table promises (the report it
// asks for, the type it answers with, the commands it may send, flrig's fault for a wrong
// argument), and what the methods do with a TS-450S's reports, call by call.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flrig/flrig_methods.hpp"
#include "flrig/flrig_radio_tables.hpp"
#include "support/case_names.hpp"
#include "support/flrig_radio.hpp"

namespace quorvan::share {
namespace {

using testing_support::FlrigRadio;
using testing_support::FlrigSight;
using V = XmlRpcValue;

// An argument of the row's type that the method carries out.
XmlRpcValue sampleArgument(const FlrigMethod& row) {
  // Reading the argument kind presumes that the row takes one: sampleCall checks row.argument
  // first, and the wrong-argument test skips rows without it. That test also uses the type of the
  // value returned here to know which types to leave out for a row, so a sample has to have
  // exactly the type its row declares.
  switch (*row.argument) {
    case FlrigArg::Int:
      // 1 suits the different integer setters: it turns split or transmit on, and as a place in
      // flrig's six-entry filter table it is in range.
      return V::ofInt(1);
    case FlrigArg::Double:
      // A frequency setter takes this as 7.030 MHz. For rig.mod_vfoA it is an offset, and on the
      // default radio gives 14195000 + 7030000 = 21225000, still below the 31 MHz that a case
      // further down expects to be refused.
      return V::ofDouble(7'030'000.0);
    case FlrigArg::Array:
      // An empty list has the right type and no entries that could fail or ask for a report of
      // their own.
      return V::ofArray({});
    case FlrigArg::String:
      break;
  }
  // A string argument has no single value that suits every method, so it is picked by parts of the
  // name: a known method for the help, a VFO letter, one complete CAT command with its semicolon,
  // and otherwise a mode name. A new string method that takes something else needs its own line
  // here, or it is called with "USB".
  const std::string name(row.name);
  if (name == "system.methodHelp") return V::ofString("rig.get_vfo");
  if (name.find("_AB") != std::string::npos) return V::ofString("B");
  if (name.find("cat_") != std::string::npos) return V::ofString("FA;");
  return V::ofString("USB");
}

// A row without an argument gets an empty parameter list. The table tests build their calls
// through this function, so adding a row to the method table puts it under those tests with no
// case to write.
MethodCall sampleCall(const FlrigMethod& row) {
  MethodCall call{std::string(row.name), {}};
  if (row.argument) call.params.push_back(sampleArgument(row));
  return call;
}

// A call carried through both stages, as the server does once the radio has reported.
FlrigOutcome carriedOut(const MethodCall& call, const FlrigSight& facts, bool catAllowed = true) {
  // The session lasts for this one call, through both stages. Nothing told to a client by an
  // earlier call can change the outcome.
  FlrigSession session;
  const FlrigOutcome first = handleFlrigCall(call, {facts, session, catAllowed});
  // This also returns an outcome that still waits for a report before it can act, so callers check
  // waitFor before they trust the reply.
  if (!first.confirmWith) return first;
  // The confirming stage gets the same facts as the first, not facts changed by the command. A
  // verify that should succeed therefore needs a radio that is already in the wanted state, and
  // one left in its default state counts as a radio that did not take the set.
  FlrigOutcome second = handleFlrigCall(call, {facts, session, catAllowed, FlrigStage::Confirming});
  // The reply is the second stage's, but the commands of both are joined, so that a set written
  // again while confirming would show up as a doubled command.
  second.radioCommand = first.radioCommand + second.radioCommand;
  return second;
}

// One name to a line, each after a line break, so that a failure lists the rows at fault under its
// heading. An empty list gives an empty text.
std::string rowsOf(const std::vector<std::string>& names) {
  std::ostringstream out;
  for (const auto& n : names) out << "\n  " << n;
  return out.str();
}

// The comparison goes by character code, so capitals come before small letters: "rig.get_AB" sorts
// ahead of "rig.get_bw". Sorting alone would let a doubled name pass, since equal neighbours are
// in order; the set's size is what catches it.
TEST(FlrigMethodTable, NamesAreUniqueAndInTheOrderSystemListMethodsGivesThem) {
  std::vector<std::string> names;
  for (const FlrigMethod& row : flrigMethods()) names.emplace_back(row.name);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(names, sorted);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// The view is empty, so whatever a method depends on has to show as a request.
TEST(FlrigMethodTable, EveryMethodAsksForTheReportItsRowNamesWhenTheViewHoldsNone) {
  std::vector<std::string> wrong;
  for (const FlrigMethod& row : flrigMethods()) {
    FlrigSession session;
    const FlrigOutcome o = handleFlrigCall(sampleCall(row), {FlrigSight{}, session, true});
    // A method asks in one of two ways: it waits for a report before acting, or it acts and then
    // wants a report to confirm. The row names one report for either, and a row that names none
    // has to match an outcome with neither.
    const std::optional<Fact> asked = o.waitFor ? o.waitFor : o.confirmWith;
    if (asked != row.reads) wrong.emplace_back(row.name);
  }
  EXPECT_TRUE(wrong.empty()) << "asked for another report:" << rowsOf(wrong);
}

// Faults are settled first, in both directions: a row that promises a fault has to give one, and a
// fault from any other row is wrong whatever its reply value looks like.
bool hasType(const FlrigOutcome& o, FlrigReply reply) {
  using T = XmlRpcValue::Type;
  if (reply == FlrigReply::Fault) return o.fault;
  if (o.fault) return false;
  switch (reply) {
    // Nothing is stricter than String: the reply has to be the empty string, which the cases below
    // write as an empty value element.
    case FlrigReply::Nothing:
      return o.reply == V::ofString("");
    case FlrigReply::String:
      return o.reply.type == T::String;
    case FlrigReply::Int:
      return o.reply.type == T::Int;
    case FlrigReply::Boolean:
      return o.reply.type == T::Boolean;
    case FlrigReply::Array:
      return o.reply.type == T::Array;
    // Handled before the switch; the case is listed so that the switch names all the replies used
    // here.
    case FlrigReply::Fault:
      break;
  }
  return false;
}

// The view comes from a radio that has reported everything, so no method has a reason to wait
// after both stages. A row that does wait is listed by that name rather than hidden behind a reply
// of the wrong type.
TEST(FlrigMethodTable, EveryMethodAnswersWithTheTypeOfItsRow) {
  const FlrigSight facts = FlrigRadio{}.seen();
  std::vector<std::string> wrong;
  for (const FlrigMethod& row : flrigMethods()) {
    const FlrigOutcome o = carriedOut(sampleCall(row), facts);
    if (o.waitFor) wrong.emplace_back(std::string(row.name) + " still waits");
    // rig.cat_string's answer is the radio's.
    if (!o.passThrough && !hasType(o, row.reply)) {
      wrong.emplace_back(std::string(row.name) + " answered " + xmlRpcValueText(o.reply));
    }
  }
  EXPECT_TRUE(wrong.empty()) << rowsOf(wrong);
}

// The command text is cut at its semicolons and each piece judged by its first two letters.
// "FR1;MD1;FL;IF;FR0;" is thus checked as FR, MD, FL, IF and FR, which means that the queries sent
// along the way have to be in the row as well as the sets.
TEST(FlrigMethodTable, EveryCommandSentIsOneItsRowNames) {
  const FlrigSight facts = FlrigRadio{}.seen();
  std::vector<std::string> wrong;
  for (const FlrigMethod& row : flrigMethods()) {
    const FlrigOutcome o = carriedOut(sampleCall(row), facts);
    // This is a view into o's own text, so o has to live as long as the loop does.
    std::string_view text = o.radioCommand;
    while (!text.empty()) {
      const auto end = text.find(';');
      // This has to stop the test and not just record a failure: without a semicolon, end is npos,
      // end + 1 wraps round to 0, and the loop would remove nothing and run for ever.
      ASSERT_NE(end, std::string_view::npos) << row.name << " sends a command cut short";
      const std::string head(text.substr(0, 2));
      // The row lists its two-letter commands in one text and a search in it is enough. The word
      // "any" is for a row whose command comes from the client, where no list could be given.
      if (row.sets != "any" && std::string(row.sets).find(head) == std::string::npos) {
        wrong.emplace_back(std::string(row.name) + " sends " + std::string(text.substr(0, end)));
      }
      text.remove_prefix(end + 1);
    }
  }
  EXPECT_TRUE(wrong.empty()) << rowsOf(wrong);
}

TEST(FlrigMethodTable, AnArgumentMissingOrOfAnotherTypeGetsFlrigsFault) {
  const FlrigSight facts = FlrigRadio{}.seen();
  // One value of each type, and one that is not valid at all. The numbers and the text are
  // plausible ones, so that the type and not the value is what a method has to object to.
  const std::vector<XmlRpcValue> others = {V::ofInt(1),        V::ofDouble(1.0), V::ofString("1"),
                                           V::ofBoolean(true), V::ofArray({}),   V::invalid()};
  std::vector<std::string> wrong;
  for (const FlrigMethod& row : flrigMethods()) {
    if (!row.argument) continue;
    // Rows with wording of their own, such as system.methodHelp's "Invalid argument type", name
    // it; an empty field means flrig's general type error.
    const std::string fault(row.wrongArgument.empty() ? kTypeError : row.wrongArgument);
    const FlrigOutcome expected = flrigFault(fault);
    // The first call has no parameter at all, the missing argument; the loop below adds one call
    // for each type that is not the row's.
    std::vector<MethodCall> calls{MethodCall{std::string(row.name), {}}};
    for (const XmlRpcValue& v : others) {
      // An integer is not left out for a row that takes a double: a frequency sent as an integer
      // is expected to fault, with no conversion.
      if (v.type != sampleArgument(row).type) calls.push_back({std::string(row.name), {v}});
    }
    for (const MethodCall& call : calls) {
      FlrigSession session;
      // A single stage is enough, as the fault has to come before anything is sent or confirmed.
      // Raw CAT text is allowed here, so that rig.cat_string answers for its argument's type and
      // not with the 0 of a forbidden command.
      const FlrigOutcome o = handleFlrigCall(call, {facts, session, true});
      if (!o.fault || o.reply != expected.reply || !o.radioCommand.empty()) {
        wrong.emplace_back(std::string(row.name) + " answered " + xmlRpcValueText(o.reply));
      }
    }
  }
  EXPECT_TRUE(wrong.empty()) << rowsOf(wrong);
}

// The fault repeats the name as the client sent it, so an empty name leaves the text starting with
// the colon. The empty view shows that an unknown method is turned away without asking the radio
// for anything.
TEST(FlrigMethodTable, AnUnknownMethodIsNamedInFlrigsFault) {
  FlrigSession session;
  const FlrigOutcome o = handleFlrigCall({"rig.set_vfoC", {}}, {FlrigSight{}, session});
  EXPECT_EQ(o.reply, flrigFault("rig.set_vfoC: unknown method name").reply);
  const FlrigOutcome none = handleFlrigCall({"", {}}, {FlrigSight{}, session});
  EXPECT_EQ(none.reply, flrigFault(": unknown method name").reply);
}

// These two outcomes are made without a call or a view, for when the radio gives nothing to answer
// with. Both use fault code -1, and the test compares the whole response body, so the wording is
// part of what clients get.
TEST(FlrigMethodTable, ARadioThatDoesNotAnswerOrIsHeldIsAFaultInFlrigsForm) {
  EXPECT_EQ(flrigResponseBody(flrigNoAnswer()),
            faultResponseText(-1, "TS-450S: no answer from the radio"));
  EXPECT_EQ(flrigResponseBody(flrigBusy()), faultResponseText(-1, "TS-450S: busy, try again"));
}

// The default radio is the ground the cases below stand on: VFO A in use at 14195000, LSB,
// receiving, no split. A change to one of these defaults shows here first, before it turns up as
// wrong answers in many cases.
TEST(FlrigRadioState, GivesTheIfReportTs450SimSends) {
  EXPECT_EQ(FlrigRadio{}.ifReport(), "IF00014195000     +000000000010000080");
}

// The radio is the state seen in both stages, and an empty initialiser is the default radio. The
// command is what both stages send joined together, so an empty one states that nothing is
// written.
struct MethodCase {
  std::string caseName;
  FlrigRadio radio;
  MethodCall call;
  std::string command;  // what is written to the radio
  std::string reply;    // the reply's <value>, or "fault: TEXT"
};

// GoogleTest finds this overload through the argument's namespace and prints the case by its name
// instead of by the bytes of the struct. CatCase has one for the same reason.
void PrintTo(const MethodCase& c, std::ostream* os) {
  *os << c.caseName;
}

// A fault's reply is a struct with a faultString member, and that member is followed without a
// check, so this is done for faults only. A type error becomes "fault: type error", while other
// replies keep their XML form, where <i4>1</i4> and a plain 1 are different answers.
std::string replyText(const FlrigOutcome& o) {
  if (o.fault) return "fault: " + o.reply.member("faultString")->text;
  return xmlRpcValueText(o.reply);
}

class FlrigMethod : public ::testing::TestWithParam<MethodCase> {};

TEST_P(FlrigMethod, SendsTheRadioItsCommandAndAnswersInFlrigsForm) {
  const MethodCase& c = GetParam();
  // Raw CAT text is forbidden for these cases, which is why the two cat_ sets are expected to
  // answer 0 and send nothing.
  const FlrigOutcome o = carriedOut(c.call, c.radio.seen(), false);
  EXPECT_FALSE(o.waitFor);
  EXPECT_EQ(o.radioCommand, c.command);
  EXPECT_EQ(replyText(o), c.reply);
}

// The function, the frequency in use and the mode have to change together, since the radio reports
// the frequency and mode of the VFO it is on. With function '1' alone, the status would claim VFO
// B at VFO A's 14195000.
FlrigRadio onVfoB() {
  FlrigRadio r;
  r.function = '1';
  r.hertz = r.vfoB;
  r.mode = '2';
  return r;
}
// Transmitting changes what may be sent as well as what is read: VFO and VFO B mode changes are
// refused, since they need the receive VFO switched, while the S-meter's reading becomes power.
FlrigRadio transmitting() {
  FlrigRadio r;
  r.transmit = '1';
  return r;
}
// Split with VFO A still in use: the state in which receive and transmit VFO differ, so the mode
// and frequency in use stay VFO A's.
FlrigRadio inSplit() {
  FlrigRadio r;
  r.split = '1';
  return r;
}
// Function '2' is a memory channel, at a frequency that neither VFO has. A read that answers
// 3600000 can thus have come from nowhere else, and a set of the frequency in use has no VFO to go
// to and is dropped.
FlrigRadio onMemory() {
  FlrigRadio r;
  r.function = '2';
  r.hertz = 3'600'000;
  return r;
}
// Six digits, three for each of the radio's two filters. The reads name the last three: "007007"
// is SSB, and 010 is in no row of flrig's table and so reads as NONE. The sets replace the last
// three and keep the first: from "009002", asking for 400 Hz sends FL009009.
FlrigRadio withFilters(const std::string& codes) {
  FlrigRadio r;
  r.filters = codes;
  return r;
}
// The cases use 9 as a reading below S9, answered as -95 dBm and S 5. The default radio is above
// it: S9 is -73 dBm, and 28 dB more is the -45 that rig.get_DBM is expected to give.
FlrigRadio withSmeter(int reading) {
  FlrigRadio r;
  r.smeter = reading;
  return r;
}

// The two helpers keep the cases below to one line for the call: this one for methods without an
// argument, the next for those with one.
MethodCall call0(const std::string& name) {
  return {name, {}};
}
MethodCall call1(const std::string& name, XmlRpcValue v) {
  return {name, {std::move(v)}};
}

// No case here expects a command: with a radio that has reported everything, a read is answered
// from the view alone. Expected text keeps flrig's own types, so a frequency is a string without a
// type element, while the transmit and split states are i4 integers.
INSTANTIATE_TEST_SUITE_P(
    Reads, FlrigMethod,
    ::testing::Values(
        MethodCase{"the radio's name", {}, call0("rig.get_xcvr"), "", "<value>TS-450S</value>"},
        MethodCase{"the version of flrig whose answers these are",
                   {},
                   call0("main.get_version"),
                   "",
                   "<value>1.4.7</value>"},
        MethodCase{"the frequency in use", {}, call0("rig.get_vfo"), "", "<value>14195000</value>"},
        MethodCase{"the frequency in use on VFO B", onVfoB(), call0("rig.get_vfo"), "",
                   "<value>7050000</value>"},
        MethodCase{"the frequency of a memory channel", onMemory(), call0("rig.get_vfo"), "",
                   "<value>3600000</value>"},
        MethodCase{"VFO A", {}, call0("rig.get_vfoA"), "", "<value>14195000</value>"},
        MethodCase{"VFO B", {}, call0("rig.get_vfoB"), "", "<value>7050000</value>"},
        MethodCase{"VFO A in use", {}, call0("rig.get_AB"), "", "<value>A</value>"},
        MethodCase{"VFO B in use", onVfoB(), call0("rig.get_AB"), "", "<value>B</value>"},
        MethodCase{"a memory channel in use is A as flrig tells it", onMemory(),
                   call0("rig.get_AB"), "", "<value>A</value>"},
        MethodCase{"the mode", {}, call0("rig.get_mode"), "", "<value>LSB</value>"},
        MethodCase{"the mode on VFO B", onVfoB(), call0("rig.get_modeB"), "", "<value>USB</value>"},
        MethodCase{"the sideband of LSB", {}, call0("rig.get_sideband"), "", "<value>L</value>"},
        MethodCase{"the sideband of USB", onVfoB(), call0("rig.get_sideband"), "",
                   "<value>U</value>"},
        MethodCase{"the bandwidth of the CW filter",
                   {},
                   call0("rig.get_bw"),
                   "",
                   "<value><array><data><value>CW</value><value></value></data></array>"
                   "</value>"},
        MethodCase{"the bandwidth of the SSB filter", withFilters("007007"), call0("rig.get_bwA"),
                   "",
                   "<value><array><data><value>SSB</value><value></value></data></array>"
                   "</value>"},
        MethodCase{"the bandwidth of a filter flrig's table lacks", withFilters("007010"),
                   call0("rig.get_bwB"), "",
                   "<value><array><data><value>NONE</value><value></value></data></array>"
                   "</value>"},
        MethodCase{"the modes",
                   {},
                   call0("rig.get_modes"),
                   "",
                   "<value><array><data><value>LSB</value><value>USB</value><value>CW</value>"
                   "<value>FM</value><value>AM</value><value>FSK</value><value>CW-R</value>"
                   "<value>FSK-R</value><value>LSB-D</value><value>USB-D</value></data></array>"
                   "</value>"},
        MethodCase{"the bandwidths",
                   {},
                   call0("rig.get_bws"),
                   "",
                   "<value><array><data><value><array><data><value>Bandwidth</value>"
                   "<value>NONE</value><value>FM-W</value><value>FM-N</value><value>AM</value>"
                   "<value>SSB</value><value>CW</value></data></array></value></data></array>"
                   "</value>"},
        MethodCase{"receiving", {}, call0("rig.get_ptt"), "", "<value><i4>0</i4></value>"},
        MethodCase{"transmitting", transmitting(), call0("rig.get_ptt"), "",
                   "<value><i4>1</i4></value>"},
        MethodCase{"no split", {}, call0("rig.get_split"), "", "<value><i4>0</i4></value>"},
        MethodCase{"split", inSplit(), call0("rig.get_split"), "", "<value><i4>1</i4></value>"},
        MethodCase{
            "the S-meter on flrig's scale", {}, call0("rig.get_smeter"), "", "<value>73</value>"},
        MethodCase{
            "the S-meter in dBm above S9", {}, call0("rig.get_DBM"), "", "<value>-45</value>"},
        MethodCase{"the S-meter in dBm below S9", withSmeter(9), call0("rig.get_DBM"), "",
                   "<value>-95</value>"},
        MethodCase{"the S-meter in S units above S9",
                   {},
                   call0("rig.get_Sunits"),
                   "",
                   "<value>S9 + 28dB</value>"},
        MethodCase{"the S-meter in S units below S9", withSmeter(9), call0("rig.get_Sunits"), "",
                   "<value>S 5</value>"},
        MethodCase{"the summary",
                   {},
                   call0("rig.get_info"),
                   "",
                   "<value>R:TS-450S\nT:R\nFA:14195000\nM:LSB\nL:CW\nU:\nN:0\nVol:0\nMic:0\n"
                   "Rfg:15\n</value>"},
        MethodCase{"the summary while transmitting on VFO B",
                   [] {
                     // Two changes to one radio need a statement each, hence the function called
                     // on the spot. On VFO B the summary has an FB line in the place of FA, and
                     // T:X instead of T:R.
                     FlrigRadio r = onVfoB();
                     r.transmit = '1';
                     return r;
                   }(),
                   call0("rig.get_info"), "",
                   "<value>R:TS-450S\nT:X\nFB:7050000\nM:USB\nL:CW\nU:\nN:0\nVol:0\nMic:0\n"
                   "Rfg:15\n</value>"},
        MethodCase{"a control the radio lacks, as flrig starts",
                   {},
                   call0("rig.get_volume"),
                   "",
                   "<value><i4>20</i4></value>"},
        MethodCase{"the power meter is the S/PWR meter's reading while transmitting",
                   [] {
                     // The meter's full scale is 30 and flrig's is 100, so 15 is expected as 15 *
                     // 100 / 30 = 50. The transmit state matters: the same reading while receiving
                     // is signal strength, and the power answer is then 0.
                     FlrigRadio r = transmitting();
                     r.smeter = 15;
                     return r;
                   }(),
                   call0("rig.get_pwrmeter"), "", "<value>50</value>"},
        MethodCase{
            "no power while receiving", {}, call0("rig.get_pwrmeter"), "", "<value>0</value>"},
        MethodCase{"the SWR meter's reading while transmitting",
                   [] {
                     // After RM the first digit tells which meter is shown and the other four its
                     // reading: here SWR at 6, expected as 6 * 100 / 30 = 20.
                     FlrigRadio r = transmitting();
                     r.meter = "RM10006";
                     return r;
                   }(),
                   call0("rig.get_swrmeter"), "", "<value>20</value>"},
        MethodCase{"no SWR reading while the radio's meter shows ALC",
                   [] {
                     // The radio transmits here too, so that the 0 can come only from the meter's
                     // selection and not from receiving. The ALC reading of 12 would otherwise
                     // pass for an SWR of 40.
                     FlrigRadio r = transmitting();
                     r.meter = "RM30012";
                     return r;
                   }(),
                   call0("rig.get_swrmeter"), "", "<value>0</value>"},
        MethodCase{
            "no SWR while receiving", {}, call0("rig.get_swrmeter"), "", "<value>0</value>"}),
    testing_support::CaseNameFromPrint());

// Frequencies go out as eleven digits, with the fraction cut and not rounded: 7040000.9 is sent as
// 7040000. VFO B's mode is reached by way of FR1, the mode, a query of filters and status, and FR0
// to return. Refusals send nothing and mostly answer as a success does, so the empty command is
// what tells them apart. A place in the filter table counts from 0: 2 is FM-N, and 6 is past the
// last of six.
INSTANTIATE_TEST_SUITE_P(
    Sets, FlrigMethod,
    ::
        testing::
            Values(
                MethodCase{"VFO A",
                           {},
                           call1("rig.set_vfoA", V::ofDouble(7'030'000)),
                           "FA00007030000;",
                           "<value></value>"},
                MethodCase{"VFO B, the fraction of a hertz dropped",
                           {},
                           call1("rig.set_vfoB", V::ofDouble(7'040'000.9)),
                           "FB00007040000;",
                           "<value></value>"},
                MethodCase{"a frequency the radio cannot tune to",
                           {},
                           call1("rig.set_vfoA", V::ofDouble(31'000'000)),
                           "",
                           "<value></value>"},
                MethodCase{"the VFO in use", onVfoB(), call1("rig.set_vfo", V::ofDouble(7'074'000)),
                           "FB00007074000;", "<value></value>"},
                MethodCase{"rig.set_frequency answers 1",
                           {},
                           call1("rig.set_frequency", V::ofDouble(7'074'000)),
                           "FA00007074000;",
                           "<value><i4>1</i4></value>"},
                MethodCase{"a memory channel is not tuned", onMemory(),
                           call1("rig.set_vfo", V::ofDouble(7'074'000)), "", "<value></value>"},
                MethodCase{"VFO A moved",
                           {},
                           call1("rig.mod_vfoA", V::ofDouble(100)),
                           "FA00014195100;",
                           "<value></value>"},
                MethodCase{"VFO B moved down",
                           {},
                           call1("rig.mod_vfoB", V::ofDouble(-100)),
                           "FB00007049900;",
                           "<value></value>"},
                MethodCase{"VFO A with a verify",
                           {},
                           call1("rig.set_verify_vfoA", V::ofDouble(7'031'000)),
                           "FA00007031000;",
                           "<value></value>"},
                MethodCase{"the mode in use",
                           {},
                           call1("rig.set_mode", V::ofString("USB")),
                           "MD2;",
                           "<value><i4>1</i4></value>"},
                MethodCase{"a reverse mode",
                           {},
                           call1("rig.set_mode", V::ofString("FSK-R")),
                           "MD9;",
                           "<value><i4>1</i4></value>"},
                MethodCase{"a mode flrig does not know",
                           {},
                           call1("rig.set_mode", V::ofString("PKTUSB")),
                           "",
                           "<value></value>"},
                MethodCase{"VFO B's mode from VFO A",
                           {},
                           call1("rig.set_modeB", V::ofString("AM")),
                           "FR1;MD5;FL;IF;FR0;",
                           "<value><i4>1</i4></value>"},
                MethodCase{"VFO A's mode on VFO A",
                           {},
                           call1("rig.set_modeA", V::ofString("CW")),
                           "MD3;",
                           "<value><i4>1</i4></value>"},
                MethodCase{"VFO B's mode not while transmitting", transmitting(),
                           call1("rig.set_modeB", V::ofString("AM")), "", "<value></value>"},
                MethodCase{
                    "a verified mode the radio took",
                    [] {
                      // Mode '4' is FM, set beforehand because the confirming stage looks at this
                      // same radio. The next case leaves it in LSB, sends the same MD4; and has to
                      // answer false.
                      FlrigRadio r;
                      r.mode = '4';
                      return r;
                    }(),
                    call1("rig.set_verify_mode", V::ofString("FM")), "MD4;",
                    "<value><boolean>1</boolean></value>"},
                MethodCase{"a verified mode the radio did not take",
                           {},
                           call1("rig.set_verify_mode", V::ofString("FM")),
                           "MD4;",
                           "<value><boolean>0</boolean></value>"},
                MethodCase{"a verified mode flrig does not know",
                           {},
                           call1("rig.set_verify_mode", V::ofString("X")),
                           "",
                           "<value><i4>0</i4></value>"},
                MethodCase{"the filter nearest 2400 Hz",
                           {},
                           call1("rig.set_bandwidth", V::ofInt(2400)),
                           "FL007007;",
                           "<value></value>"},
                MethodCase{"the filter nearest 400 Hz for Hamlib's VFO A", withFilters("009002"),
                           call1("rig.set_bwA", V::ofInt(400)), "FL009009;", "<value></value>"},
                MethodCase{"the filter nearest 6 kHz",
                           {},
                           call1("rig.set_bwB", V::ofInt(6000)),
                           "FL007005;",
                           "<value></value>"},
                MethodCase{"the filter nearest 20 kHz",
                           {},
                           call1("rig.set_bandwidth", V::ofInt(20000)),
                           "FL007002;",
                           "<value></value>"},
                MethodCase{"the filter by its place in the table",
                           {},
                           call1("rig.set_bw", V::ofInt(2)),
                           "FL007003;",
                           "<value></value>"},
                MethodCase{"a place the table does not have",
                           {},
                           call1("rig.set_bw", V::ofInt(6)),
                           "",
                           "<value></value>"},
                MethodCase{"a verified filter the radio took", withFilters("007007"),
                           call1("rig.set_verify_bandwidth", V::ofInt(2700)), "FL007007;",
                           "<value><boolean>1</boolean></value>"},
                MethodCase{"flrig's rig.set_BW fails",
                           {},
                           call1("rig.set_BW", V::ofInt(4)),
                           "",
                           "fault: type error"},
                MethodCase{"VFO B in use",
                           {},
                           call1("rig.set_AB", V::ofString("B")),
                           "FR1;FT1;",
                           "<value></value>"},
                MethodCase{"VFO A in use", onVfoB(), call1("rig.set_AB", V::ofString("A")),
                           "FR0;FT0;", "<value></value>"},
                MethodCase{"a VFO there is not",
                           {},
                           call1("rig.set_AB", V::ofString("C")),
                           "",
                           "<value></value>"},
                MethodCase{"no VFO change while transmitting", transmitting(),
                           call1("rig.set_AB", V::ofString("B")), "", "<value></value>"},
                MethodCase{
                    "split on", {}, call1("rig.set_split", V::ofInt(1)), "FT1;", "<value></value>"},
                MethodCase{"split on from VFO B receives on A", onVfoB(),
                           call1("rig.set_split", V::ofInt(1)), "FR0;FT1;", "<value></value>"},
                MethodCase{"split off transmits where the radio receives", onVfoB(),
                           call1("rig.set_split", V::ofInt(0)), "FT1;", "<value></value>"},
                MethodCase{
                    "transmit", {}, call1("rig.set_ptt", V::ofInt(1)), "TX;", "<value></value>"},
                MethodCase{"receive", transmitting(), call1("rig.set_ptt_fast", V::ofInt(0)), "RX;",
                           "<value></value>"},
                MethodCase{"transmit and wait for the report", transmitting(),
                           call1("rig.set_verify_ptt", V::ofInt(1)), "TX;", "<value></value>"},
                MethodCase{"VFO A to B as the copy key does it",
                           {},
                           call0("rig.vfoA2B"),
                           "FB00014195000;FR1;MD1;FL;IF;FR0;",
                           "<value></value>"},
                MethodCase{"VFO A to B needs VFO A's mode", onVfoB(), call0("rig.vfoA2B"), "",
                           "<value></value>"},
                MethodCase{"VFO A's frequency to B",
                           {},
                           call0("rig.freqA2B"),
                           "FB00014195000;",
                           "<value></value>"},
                MethodCase{"VFO A's mode to B",
                           {},
                           call0("rig.modeA2B"),
                           "FR1;MD1;FL;IF;FR0;",
                           "<value></value>"},
                MethodCase{
                    "a swap the radio cannot make", {}, call0("rig.swap"), "", "<value></value>"},
                MethodCase{"a control the radio lacks",
                           {},
                           call1("rig.set_volume", V::ofInt(30)),
                           "",
                           "<value></value>"},
                MethodCase{"a client does not end the panel",
                           {},
                           call0("rig.shutdown"),
                           "",
                           "<value></value>"},
                MethodCase{"a change of bandwidth by hertz that flrig cannot make",
                           {},
                           call1("rig.mod_bw", V::ofInt(100)),
                           "",
                           "<value><i4>0</i4></value>"},
                MethodCase{"raw CAT text not allowed",
                           {},
                           call1("rig.cat_string", V::ofString("FA;")),
                           "",
                           "<value><i4>0</i4></value>"},
                MethodCase{"raw CAT text at once not allowed",
                           {},
                           call1("rig.cat_priority", V::ofString("FA;")),
                           "",
                           "<value><i4>0</i4></value>"}),
    testing_support::CaseNameFromPrint());

// The session remembers what the client was told, and each update is compared with it. The Vol,
// Mic and Rfg lines are not part of that comparison and come every time.
TEST(FlrigUpdate, TellsTheSmeterAndOnlyWhatChangedSinceTheClientWasLastTold) {
  FlrigSession session;
  FlrigRadio radio;
  // The view is taken afresh from the radio at each call, so the changes made to it between the
  // calls are seen, while the one session is carried on.
  const auto update = [&] {
    return handleFlrigCall(call0("rig.get_update"), {radio.seen(), session}).reply.text;
  };
  // Nothing has been told yet, so the first update holds every line. The S-meter's value is set
  // right-aligned in five places.
  EXPECT_EQ(update(),
            "S:   73\nR:TS-450S\nT:R\nFA:14195000\nM:LSB\nL:CW\nU:\nN:0\n"
            "Vol:0\nMic:0\nRfg:15\n");
  EXPECT_EQ(update(), "S:   73\nVol:0\nMic:0\nRfg:15\n");
  // Mode '3' is CW, and a reading of 30 is full scale, so the value becomes 100 and takes one of
  // the leading spaces. The filter did not change, and its L line stays away although the mode
  // did.
  radio.mode = '3';
  radio.smeter = 30;
  EXPECT_EQ(update(), "S:  100\nM:CW\nVol:0\nMic:0\nRfg:15\n");
  // While transmitting there is no S-meter line; a TS-450S gives flrig no power reading.
  radio.transmit = '1';
  EXPECT_EQ(update(), "T:X\nVol:0\nMic:0\nRfg:15\n");
  // rig.get_info tells everything, and so counts as told.
  handleFlrigCall(call0("rig.get_info"), {radio.seen(), session});
  // The radio still transmits, so there is no S-meter line, and T:X is not repeated.
  EXPECT_EQ(update(), "Vol:0\nMic:0\nRfg:15\n");
}

// The view already holds a report of VFO B, and the method still asks for another: the one it has
// is from before the command and can confirm nothing.
TEST(FlrigVerify, AVerifySetWaitsForTheReportAfterItsCommand) {
  FlrigSession session;
  const FlrigSight facts = FlrigRadio{}.seen();
  const MethodCall call = call1("rig.set_verify_vfoB", V::ofDouble(7'041'000));
  const FlrigOutcome first = handleFlrigCall(call, {facts, session});
  EXPECT_EQ(first.radioCommand, "FB00007041000;");
  EXPECT_EQ(first.confirmWith, Fact::VfoB);
  // The same call is handed in again with only the stage changed. It must not send its command a
  // second time, and it asks for no further report, or the client would wait without end. The view
  // still has VFO B at 7050000 and the reply is empty all the same: this method does not tell
  // whether the frequency was taken, unlike the mode and bandwidth verifies with their boolean.
  const FlrigOutcome second =
      handleFlrigCall(call, {facts, session, false, FlrigStage::Confirming});
  EXPECT_EQ(second.radioCommand, "");
  EXPECT_FALSE(second.confirmWith);
  EXPECT_EQ(second.reply, V::ofString(""));
}

// The command also decides which answer is expected: when it is empty, the text is refused and hex
// is not looked at.
struct CatCase {
  std::string caseName;
  std::string text;
  std::string command;  // passed on, or empty: refused with flrig's 0
  bool hex;
};

void PrintTo(const CatCase& c, std::ostream* os) {
  *os << c.caseName;
}

class FlrigCatString : public ::testing::TestWithParam<CatCase> {};

TEST_P(FlrigCatString, PassesOneWholeCommandOnWhenAllowedAndRefusesTheRestWithFlrigsZero) {
  const CatCase& c = GetParam();
  FlrigSession session;
  // Raw text is allowed and the view is empty, so a refusal comes from the text itself, and a
  // command that is passed on has not waited for a report.
  const FlrigOutcome o =
      handleFlrigCall(call1("rig.cat_string", V::ofString(c.text)), {FlrigSight{}, session, true});
  EXPECT_EQ(o.radioCommand, c.command);
  // The pass-through mark has to go with the command: it makes the radio's own answer the reply.
  // On a refused text it would leave the client waiting for an answer to a command that was not
  // sent.
  EXPECT_EQ(o.passThrough, !c.command.empty());
  if (c.command.empty()) {
    EXPECT_EQ(o.reply, V::ofInt(0));
  } else {
    EXPECT_EQ(o.hexAnswer, c.hex);
  }
}

// In hex, x46 x41 x3B are F, A and the semicolon, so the check for one whole command is made on
// the decoded text. The last two cases break the hex form itself, by a missing digit and by a G.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlrigCatString,
    ::testing::Values(CatCase{"a query", "FA;", "FA;", false},
                      CatCase{"a query in hex pairs", "x46x41x3B", "FA;", true},
                      CatCase{"an empty text", "", "", false},
                      CatCase{"a command without its end", "FA", "", false},
                      CatCase{"two commands", "FA;FB;", "", false},
                      CatCase{"a control character", "F\rA;", "", false},
                      CatCase{"hex pairs cut short", "x46x4", "", false},
                      CatCase{"hex digits that are not", "x4Gx41x3B", "", false}),
    testing_support::CaseNameFromPrint());

// The answer in hex is written as capital pairs with spaces between, without the x that the
// client's request has. An empty answer becomes a plain string and not a fault, so a client has to
// read the text to know that the radio was silent.
TEST(FlrigCatString, TheRadiosAnswerComesBackAsFlrigWritesIt) {
  EXPECT_EQ(catStringReply("FA00014195000;", false), V::ofString("FA00014195000;"));
  EXPECT_EQ(catStringReply("FA00014195000;", true),
            V::ofString("46 41 30 30 30 31 34 31 39 35 30 30 30 3B"));
  EXPECT_EQ(catStringReply("", false), V::ofString("No response: TS-450S"));
}

TEST(FlrigMulticall, AnswersEachCallInOrderAndWritesTheSetsTogether) {
  FlrigSession session;
  // Builds one entry in the form system.multicall takes: a struct with the method's name and an
  // array of parameters, the array present even when it is empty.
  const auto entry = [](std::string name, std::vector<XmlRpcValue> params) {
    return V::ofStruct(
        {{"methodName", V::ofString(std::move(name))}, {"params", V::ofArray(std::move(params))}});
  };
  // Good calls stand before, between and after the bad ones, and the last is good, so that a
  // failure that ended the run early would lose the TX; at the end.
  const MethodCall call =
      call1("system.multicall",
            V::ofArray({entry("rig.get_vfoA", {}), entry("rig.set_vfoB", {V::ofDouble(7'040'000)}),
                        entry("rig.nothing", {}), entry("rig.set_vfoA", {V::ofString("x")}),
                        entry("rig.set_verify_vfoA", {V::ofDouble(7'030'000)}),
                        entry("system.multicall", {V::ofArray({})}), V::ofString("x"),
                        entry("rig.set_ptt", {V::ofInt(1)})}));
  const FlrigOutcome o = handleFlrigCall(call, {FlrigRadio{}.seen(), session});
  // Two of the entries may write, and their commands are joined in the order of the calls. The
  // verify set is not carried out, as its second stage has no place here, so there is no FA
  // command.
  EXPECT_EQ(o.radioCommand, "FB00007040000;TX;");
  const auto fault = [](std::string text) { return flrigFault(std::move(text)).reply; };
  // A result is wrapped in an array of one element and a fault stands bare as a struct. That is
  // how a client tells them apart, and it keeps each answer at its call's position. The seventh
  // entry is no struct, and gets a fault in its place too.
  EXPECT_EQ(o.reply,
            V::ofArray({V::ofArray({V::ofString("14195000")}), V::ofArray({V::ofString("")}),
                        fault("rig.nothing: unknown method name"), fault("type error"),
                        fault("rig.set_verify_vfoA: not carried out inside system.multicall"),
                        fault("system.multicall: recursive system.multicall forbidden"),
                        fault("system.multicall: Invalid argument (expected a struct with "
                              "members methodName and params)"),
                        V::ofArray({V::ofString("")})}));
}

TEST(FlrigMulticall, HoldsAtMostItsBoundOfCalls) {
  FlrigSession session;
  // This method needs no report from the radio, so the empty view is enough and the number of
  // calls is all that is tested.
  const XmlRpcValue listing =
      V::ofStruct({{"methodName", V::ofString("rig.list_methods")}, {"params", V::ofArray({})}});
  const auto calls = [&](std::size_t n) {
    return call1("system.multicall", V::ofArray(std::vector<XmlRpcValue>(n, listing)));
  };
  const FlrigOutcome most = handleFlrigCall(calls(kMaxMulticallCalls), {FlrigSight{}, session});
  EXPECT_EQ(most.reply.items.size(), kMaxMulticallCalls);
  // One call too many, the 33rd, fails the multicall as a whole: a single fault comes back instead
  // of the first 32 answers.
  const FlrigOutcome over = handleFlrigCall(calls(kMaxMulticallCalls + 1), {FlrigSight{}, session});
  EXPECT_EQ(over.reply, flrigFault("system.multicall: more than 32 calls").reply);
}

TEST(FlrigMulticall, WaitsWholeForAReportOneOfItsCallsNeeds) {
  FlrigSession session;
  FlrigSight facts;
  // Only VFO A has been heard. The set could go out on this knowledge, but the read of the mode
  // behind it needs the status report.
  facts.hear("FA00014195000");
  const MethodCall call =
      call1("system.multicall",
            V::ofArray({V::ofStruct({{"methodName", V::ofString("rig.set_vfoA")},
                                     {"params", V::ofArray({V::ofDouble(7'030'000)})}}),
                        V::ofStruct({{"methodName", V::ofString("rig.get_mode")},
                                     {"params", V::ofArray({})}})}));
  // While one call waits, nothing of the others may be sent. If the FA command went out now,
  // running the whole multicall again once the status is in would write it twice.
  const FlrigOutcome o = handleFlrigCall(call, {facts, session});
  EXPECT_EQ(o.waitFor, Fact::Status);
  EXPECT_EQ(o.radioCommand, "");
}

TEST(FlrigSystem, HelpNamesWhatAMethodDoesOrFaultsAsFlrigDoes) {
  FlrigSession session;
  // The argument is left open so that the same call can be made with a known name, an unknown one
  // and a value that is not a string.
  const auto help = [&](XmlRpcValue v) {
    return handleFlrigCall(call1("system.methodHelp", std::move(v)), {FlrigSight{}, session});
  };
  // The expected text is taken from the table's own row, so rewording a help text does not break
  // the test. The row has to exist, as the result of the lookup is used without a check.
  EXPECT_EQ(help(V::ofString("rig.get_vfo")).reply,
            V::ofString(std::string(flrigMethod("rig.get_vfo")->help)));
  EXPECT_EQ(help(V::ofString("rig.none")).reply,
            flrigFault("system.methodHelp: Unknown method name").reply);
  EXPECT_EQ(help(V::ofInt(1)).reply, flrigFault("system.methodHelp: Invalid argument type").reply);
}

}  // namespace
}  // namespace quorvan::share
