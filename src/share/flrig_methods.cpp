/*
 * Answers flrig's XML-RPC methods from one table. handleFlrigCall finds the row by name, checks
 * the first parameter against it and runs the row's handler, which returns an outcome: a reply or
 * a fault, and perhaps a command for the radio or something to wait for. Acting on the command and
 * the wait is left to the caller, and flrigResponseBody turns a finished outcome into the response
 * text. The handlers defined here are those that need the table itself, and system.multicall,
 * which goes back through handleFlrigCall for each call it holds and writes the session back once
 * all of them are answered.
 */
#include "share/flrig_methods.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "share/flrig_handlers.hpp"
#include "share/flrig_radio_tables.hpp"

namespace quorvan::share {

namespace {

using A = FlrigArg;
using R = FlrigReply;
// For the reads column, where a row rests on no report. rig.set_vfoA has it because the frequency
// comes with the call, while rig.mod_vfoA needs kVfoA: a move by some Hz starts from the present
// frequency.
constexpr std::optional<Fact> kNone = std::nullopt;
// Shared by the rows that turn on the VFO in use, the mode, split or the transmit state.
// rig.set_vfo is one of them, since it must know which VFO is in use before it can choose between
// FA and FB.
constexpr std::optional<Fact> kStatus = Fact::Status;
// Behind the bandwidth rows that read or set a filter. rig.get_bw, rig.get_bwA and rig.get_bwB all
// run the same handler, getBw.
constexpr std::optional<Fact> kFilters = Fact::Filters;
// Also for rig.freqA2B, which writes VFO B but takes the frequency from A.
constexpr std::optional<Fact> kVfoA = Fact::VfoA;
constexpr std::optional<Fact> kVfoB = Fact::VfoB;
// For the three S-meter readings; the power and SWR meters go by kStatus instead, as they count
// only while transmitting.
constexpr std::optional<Fact> kSMeter = Fact::SMeter;

// These four are declared ahead of the table because it names them, while their bodies come after
// it: they walk kMethods or reach it through flrigMethod and handleFlrigCall.
FlrigOutcome listMethods(const MethodCall&, const FlrigCallContext&);
FlrigOutcome methodHelp(const MethodCall&, const FlrigCallContext&);
FlrigOutcome multicall(const MethodCall&, const FlrigCallContext&);
FlrigOutcome rigListMethods(const MethodCall&, const FlrigCallContext&);

// This text and the next replace kTypeError when the argument is missing or of another type; the
// other rows leave that column empty and get kTypeError.
constexpr std::string_view kHelpWrongType = "system.methodHelp: Invalid argument type";
constexpr std::string_view kMulticallWrongType =
    "system.multicall: Invalid argument (expected an array)";

// Every method flrig 1.4 serves, in the order of their names (system.listMethods' order), and
// rig.set_bwA and rig.set_bwB, which Hamlib's FLRig backend calls.
// name, argument, its fault, reply, signature, reads, sets, help, handler
constexpr FlrigMethodRow kMethods[] = {
    {"main.get_version",
     {},
     "",
     R::String,
     "s:n",
     kNone,
     "",
     "the flrig version whose answers this server gives",
     flrig::getVersion},
    {"main.set_frequency", A::Double, "", R::Nothing, "d:d", kStatus, "FA FB",
     "tune the VFO in use, in Hz", flrig::setVfo},
    {"rig.cat_priority", A::String, "", R::String, "s:s", kNone, "any",
     "send one CAT command to the radio at once (when allowed), answer OK", flrig::catPriority},
    {"rig.cat_string", A::String, "", R::String, "s:s", kNone, "any",
     "send one CAT command to the radio (when allowed), answer its reply", flrig::catString},
    {"rig.cwio_get_wpm",
     {},
     "",
     R::Int,
     "i:n",
     kNone,
     "",
     "CW keying speed (not on this radio)",
     flrig::getCwWpm},
    {"rig.cwio_set_wpm", A::Int, "", R::Nothing, "n:i", kNone, "",
     "CW keying speed (not on this radio)", flrig::nothing},
    {"rig.cwio_text", A::String, "", R::Nothing, "i:s", kNone, "",
     "send text by CW keying (not on this radio)", flrig::nothing},
    {"rig.freqA2B",
     {},
     "",
     R::Nothing,
     "n:n",
     kVfoA,
     "FB",
     "VFO A's frequency to VFO B",
     flrig::freqA2B},
    {"rig.fskio_text", A::String, "", R::Nothing, "i:s", kNone, "",
     "send text by FSK keying (not on this radio)", flrig::nothing},
    {"rig.get_AB", {}, "", R::String, "s:n", kStatus, "", "the VFO in use, A or B", flrig::getAB},
    {"rig.get_DBM", {}, "", R::String, "s:n", kSMeter, "", "the S-meter in dBm", flrig::getDbm},
    {"rig.get_Sunits",
     {},
     "",
     R::String,
     "s:n",
     kSMeter,
     "",
     "the S-meter in S units",
     flrig::getSunits},
    {"rig.get_bw", {}, "", R::Array, "A:n", kFilters, "", "the bandwidth in use", flrig::getBw},
    {"rig.get_bwA", {}, "", R::Array, "A:n", kFilters, "", "the bandwidth of VFO A", flrig::getBw},
    {"rig.get_bwB", {}, "", R::Array, "A:n", kFilters, "", "the bandwidth of VFO B", flrig::getBw},
    {"rig.get_bws", {}, "", R::Array, "A:n", kNone, "", "the table of bandwidths", flrig::getBws},
    {"rig.get_info",
     {},
     "",
     R::String,
     "s:n",
     kStatus,
     "",
     "radio, transmit, frequency, mode and bandwidth in one text",
     flrig::getInfo},
    {"rig.get_maxpwr",
     {},
     "",
     R::Int,
     "i:n",
     kNone,
     "",
     "the highest power setting",
     flrig::zeroInt},
    {"rig.get_micgain",
     {},
     "",
     R::Int,
     "i:n",
     kNone,
     "",
     "microphone gain (not on this radio)",
     flrig::getMicGain},
    {"rig.get_mode", {}, "", R::String, "s:n", kStatus, "", "the mode in use", flrig::getMode},
    {"rig.get_modeA",
     {},
     "",
     R::String,
     "s:n",
     kStatus,
     "FR FL IF FT",
     "the mode of VFO A (while not in use, as last reported, or read by selecting it a moment)",
     flrig::getModeA},
    {"rig.get_modeB",
     {},
     "",
     R::String,
     "s:n",
     kStatus,
     "FR FL IF FT",
     "the mode of VFO B (while not in use, as last reported, or read by selecting it a moment)",
     flrig::getModeB},
    {"rig.get_modes", {}, "", R::Array, "A:n", kNone, "", "the table of modes", flrig::getModes},
    {"rig.get_notch",
     {},
     "",
     R::Int,
     "i:n",
     kNone,
     "",
     "notch (not on this radio)",
     flrig::getNotch},
    {"rig.get_power",
     {},
     "",
     R::Int,
     "i:n",
     kNone,
     "",
     "power setting (not on this radio)",
     flrig::getPower},
    {"rig.get_ptt", {}, "", R::Int, "i:n", kStatus, "", "transmitting, 1 or 0", flrig::getPtt},
    {"rig.get_pwrmeter",
     {},
     "",
     R::String,
     "s:n",
     kStatus,
     "",
     "the power meter while transmitting, 0 to 100 (else 0)",
     flrig::getPwrmeter},
    {"rig.get_pwrmeter_scale",
     {},
     "",
     R::Int,
     "s:n",
     kNone,
     "",
     "power meter scale (not on this radio)",
     flrig::zeroInt},
    {"rig.get_rfgain",
     {},
     "",
     R::Int,
     "i:n",
     kNone,
     "",
     "RF gain (not on this radio)",
     flrig::getRfGain},
    {"rig.get_sideband",
     {},
     "",
     R::String,
     "s:n",
     kStatus,
     "",
     "the sideband of the mode in use, U or L",
     flrig::getSideband},
    {"rig.get_smeter",
     {},
     "",
     R::String,
     "s:n",
     kSMeter,
     "",
     "the S-meter, 0 to 100",
     flrig::getSmeter},
    {"rig.get_split", {}, "", R::Int, "i:n", kStatus, "", "split, 1 or 0", flrig::getSplit},
    {"rig.get_swrmeter",
     {},
     "",
     R::String,
     "s:n",
     kStatus,
     "",
     "the SWR meter while transmitting, 0 to 100, when the radio's meter shows SWR (else 0)",
     flrig::getSwrmeter},
    {"rig.get_update",
     {},
     "",
     R::String,
     "s:n",
     kStatus,
     "",
     "the S-meter and what changed since the last rig.get_info or rig.get_update",
     flrig::getUpdate},
    {"rig.get_vfo",
     {},
     "",
     R::String,
     "s:n",
     kStatus,
     "",
     "the frequency in use, in Hz",
     flrig::getVfo},
    {"rig.get_vfoA",
     {},
     "",
     R::String,
     "s:n",
     kVfoA,
     "",
     "VFO A's frequency, in Hz",
     flrig::getVfoA},
    {"rig.get_vfoB",
     {},
     "",
     R::String,
     "s:n",
     kVfoB,
     "",
     "VFO B's frequency, in Hz",
     flrig::getVfoB},
    {"rig.get_volume",
     {},
     "",
     R::Int,
     "i:n",
     kNone,
     "",
     "volume (not on this radio)",
     flrig::getVolume},
    {"rig.get_xcvr", {}, "", R::String, "s:n", kNone, "", "the radio's name", flrig::getXcvr},
    {"rig.list_methods",
     {},
     "",
     R::Array,
     "A:n",
     kNone,
     "",
     "every method with its signature and help",
     rigListMethods},
    {"rig.mod_bw", A::Int, "", R::Int, "i:i", kNone, "",
     "change the bandwidth by Hz (the table has names, not widths)", flrig::zeroInt},
    {"rig.mod_cwio_wpm", A::Int, "", R::Nothing, "n:i", kNone, "",
     "change the CW keying speed (not on this radio)", flrig::nothing},
    {"rig.mod_pwr", A::Int, "", R::Nothing, "n:i", kNone, "",
     "change the power setting (not on this radio)", flrig::nothing},
    {"rig.mod_rfg", A::Int, "", R::Nothing, "n:i", kNone, "",
     "change the RF gain (not on this radio)", flrig::nothing},
    {"rig.mod_vfoA", A::Double, "", R::Nothing, "d:d", kVfoA, "FA", "move VFO A by the Hz given",
     flrig::modVfoA},
    {"rig.mod_vfoB", A::Double, "", R::Nothing, "d:d", kVfoB, "FB", "move VFO B by the Hz given",
     flrig::modVfoB},
    {"rig.mod_vol", A::Int, "", R::Nothing, "n:i", kNone, "",
     "change the volume (not on this radio)", flrig::nothing},
    {"rig.modeA2B",
     {},
     "",
     R::Nothing,
     "n:n",
     kStatus,
     "FR MD FL IF FT",
     "VFO A's mode to VFO B",
     flrig::modeA2B},
    {"rig.set_AB", A::String, "", R::Nothing, "n:s", kStatus, "FR FT",
     "receive and transmit on VFO A or B", flrig::setAB},
    {"rig.set_BW", A::Int, "", R::Fault, "i:i", kNone, "", "fails in flrig 1.4 as well",
     flrig::alwaysTypeError},
    {"rig.set_bandwidth", A::Int, "", R::Nothing, "i:i", kFilters, "FL",
     "the filter nearest to the bandwidth in Hz", flrig::setBandwidth},
    {"rig.set_bw", A::Int, "", R::Nothing, "i:i", kFilters, "FL",
     "the bandwidth by its place in the table", flrig::setBw},
    {"rig.set_bwA", A::Int, "", R::Nothing, "n:i", kFilters, "FL",
     "the filter nearest to the bandwidth in Hz", flrig::setBandwidth},
    {"rig.set_bwB", A::Int, "", R::Nothing, "n:i", kFilters, "FL",
     "the filter nearest to the bandwidth in Hz", flrig::setBandwidth},
    {"rig.set_frequency", A::Double, "", R::Int, "d:d", kStatus, "FA FB",
     "tune the VFO in use, in Hz", flrig::setFrequency},
    {"rig.set_micgain", A::Int, "", R::Nothing, "n:i", kNone, "",
     "microphone gain (not on this radio)", flrig::nothing},
    {"rig.set_mode", A::String, "", R::Int, "i:s", kStatus, "MD", "the mode of the VFO in use",
     flrig::setMode},
    {"rig.set_modeA", A::String, "", R::Int, "i:s", kStatus, "MD FR FL IF FT", "the mode of VFO A",
     flrig::setModeA},
    {"rig.set_modeB", A::String, "", R::Int, "i:s", kStatus, "MD FR FL IF FT", "the mode of VFO B",
     flrig::setModeB},
    {"rig.set_notch", A::Int, "", R::Nothing, "n:i", kNone, "", "notch (not on this radio)",
     flrig::nothing},
    {"rig.set_power", A::Int, "", R::Nothing, "n:i", kNone, "", "power setting (not on this radio)",
     flrig::nothing},
    {"rig.set_ptt", A::Int, "", R::Nothing, "n:i", kNone, "TX RX", "transmit 1, receive 0",
     flrig::setPtt},
    {"rig.set_ptt_fast", A::Int, "", R::Nothing, "n:i", kNone, "TX RX", "transmit 1, receive 0",
     flrig::setPtt},
    {"rig.set_rfgain", A::Double, "", R::Nothing, "n:i", kNone, "", "RF gain (not on this radio)",
     flrig::nothing},
    {"rig.set_split", A::Int, "", R::Nothing, "n:i", kStatus, "FR FT",
     "split 1 (receive A, transmit B) or 0", flrig::setSplit},
    {"rig.set_swap",
     {},
     "",
     R::Nothing,
     "n:n",
     kNone,
     "",
     "swap the VFOs (the radio cannot)",
     flrig::nothing},
    {"rig.set_verify_AB", A::String, "", R::Nothing, "n:s", kStatus, "FR FT",
     "receive and transmit on VFO A or B", flrig::setAB},
    {"rig.set_verify_BW", A::Int, "", R::Fault, "i:i", kNone, "", "fails in flrig 1.4 as well",
     flrig::alwaysTypeError},
    {"rig.set_verify_bandwidth", A::Int, "", R::Boolean, "i:i", kFilters, "FL",
     "the filter nearest to the bandwidth in Hz; whether the radio took it",
     flrig::setVerifyBandwidth},
    {"rig.set_verify_bw", A::Int, "", R::Fault, "i:i", kNone, "", "fails in flrig 1.4 as well",
     flrig::alwaysTypeError},
    {"rig.set_verify_frequency", A::Double, "", R::Int, "d:d", kStatus, "FA FB",
     "tune the VFO in use and wait for the radio's report", flrig::setVerifyFrequency},
    {"rig.set_verify_micgain", A::Int, "", R::Nothing, "n:i", kNone, "",
     "microphone gain (not on this radio)", flrig::nothing},
    {"rig.set_verify_mode", A::String, "", R::Boolean, "i:s", kStatus, "MD",
     "the mode of the VFO in use; whether the radio took it", flrig::setVerifyMode},
    {"rig.set_verify_modeA", A::String, "", R::Boolean, "i:s", kStatus, "MD FR FL IF FT",
     "the mode of VFO A; whether the radio took it", flrig::setVerifyModeA},
    {"rig.set_verify_modeB", A::String, "", R::Boolean, "i:s", kStatus, "MD FR FL IF FT",
     "the mode of VFO B; whether the radio took it", flrig::setVerifyModeB},
    {"rig.set_verify_notch", A::Int, "", R::Nothing, "n:i", kNone, "", "notch (not on this radio)",
     flrig::nothing},
    {"rig.set_verify_power", A::Int, "", R::Nothing, "n:i", kNone, "",
     "power setting (not on this radio)", flrig::nothing},
    {"rig.set_verify_ptt", A::Int, "", R::Nothing, "n:i", kStatus, "TX RX",
     "transmit 1, receive 0, and wait for the radio's report", flrig::setVerifyPtt},
    {"rig.set_verify_rfgain", A::Double, "", R::Nothing, "n:i", kNone, "",
     "RF gain (not on this radio)", flrig::nothing},
    {"rig.set_verify_split", A::Int, "", R::Nothing, "n:i", kStatus, "FR FT",
     "split 1 or 0, and wait for the radio's report", flrig::setVerifySplit},
    {"rig.set_verify_swap",
     {},
     "",
     R::Nothing,
     "n:n",
     kNone,
     "",
     "swap the VFOs (the radio cannot)",
     flrig::nothing},
    {"rig.set_verify_vfo", A::Double, "", R::Nothing, "d:d", kStatus, "FA FB",
     "tune the VFO in use and wait for the radio's report", flrig::setVerifyVfo},
    {"rig.set_verify_vfoA", A::Double, "", R::Nothing, "d:d", kVfoA, "FA",
     "tune VFO A and wait for the radio's report", flrig::setVerifyVfoA},
    {"rig.set_verify_vfoB", A::Double, "", R::Nothing, "d:d", kVfoB, "FB",
     "tune VFO B and wait for the radio's report", flrig::setVerifyVfoB},
    {"rig.set_verify_volume", A::Int, "", R::Nothing, "n:i", kNone, "",
     "volume (not on this radio)", flrig::nothing},
    {"rig.set_vfo", A::Double, "", R::Nothing, "d:d", kStatus, "FA FB",
     "tune the VFO in use, in Hz", flrig::setVfo},
    {"rig.set_vfoA", A::Double, "", R::Nothing, "d:d", kNone, "FA", "tune VFO A, in Hz",
     flrig::setVfoA},
    {"rig.set_vfoA_fast", A::Double, "", R::Nothing, "d:d", kNone, "FA", "tune VFO A, in Hz",
     flrig::setVfoA},
    {"rig.set_vfoB", A::Double, "", R::Nothing, "d:d", kNone, "FB", "tune VFO B, in Hz",
     flrig::setVfoB},
    {"rig.set_vfoB_fast", A::Double, "", R::Nothing, "d:d", kNone, "FB", "tune VFO B, in Hz",
     flrig::setVfoB},
    {"rig.set_volume", A::Int, "", R::Nothing, "n:i", kNone, "", "volume (not on this radio)",
     flrig::nothing},
    {"rig.shutdown",
     {},
     "",
     R::Nothing,
     "i:n",
     kNone,
     "",
     "ends flrig; a shared radio is not ended by a client",
     flrig::nothing},
    {"rig.swap",
     {},
     "",
     R::Nothing,
     "n:n",
     kNone,
     "",
     "swap the VFOs (the radio cannot)",
     flrig::nothing},
    {"rig.tune",
     {},
     "",
     R::Nothing,
     "n:n",
     kNone,
     "",
     "antenna tuner (not served)",
     flrig::nothing},
    {"rig.vfoA2B",
     {},
     "",
     R::Nothing,
     "n:n",
     kStatus,
     "FB FR MD FL IF FT",
     "VFO A's frequency and mode to VFO B",
     flrig::vfoA2B},
    {"system.listMethods",
     {},
     "",
     R::Array,
     "A:n",
     kNone,
     "",
     "the names of every method",
     listMethods},
    {"system.methodHelp", A::String, kHelpWrongType, R::String, "s:s", kNone, "",
     "what a method does", methodHelp},
    {"system.multicall", A::Array, kMulticallWrongType, R::Array, "A:A", kNone, "",
     "several calls in one: an array of {methodName, params}", multicall},
};

// The match is exact, with no conversion between number types: a row that asks for a Double takes
// 14074000.0 but refuses the Int 14074000, and one that asks for an Int refuses 1.0.
bool takes(const XmlRpcValue& value, FlrigArg type) {
  using T = XmlRpcValue::Type;
  // No default here, so a compiler that warns of unhandled enumerators points to this switch when
  // FlrigArg grows.
  switch (type) {
    case FlrigArg::Int:
      return value.type == T::Int;
    case FlrigArg::Double:
      return value.type == T::Double;
    case FlrigArg::String:
      return value.type == T::String;
    // Only the outer type is checked; what the array holds is left to the handler, as multicall
    // does item by item.
    case FlrigArg::Array:
      return value.type == T::Array;
  }
  // Reached only by a value outside the cases above, which then counts as a wrong argument.
  return false;
}

// A plain success: only the reply is filled in, and the other fields keep their defaults, so the
// outcome carries no command and no wait of its own.
FlrigOutcome answer(XmlRpcValue value) {
  FlrigOutcome o;
  o.reply = std::move(value);
  return o;
}

FlrigOutcome listMethods(const MethodCall&, const FlrigCallContext&) {
  // Views are enough for sorting, as the names live in the static table; strings are made only for
  // the reply.
  std::vector<std::string_view> names;
  for (const FlrigMethodRow& row : kMethods) names.push_back(row.name);
  // Sorted by bytes, so capitals come before small letters: rig.get_DBM stands before rig.get_bw.
  // This keeps the answer in order even if a row is added out of its place.
  std::sort(names.begin(), names.end());
  std::vector<XmlRpcValue> values;
  for (const std::string_view name : names)
    values.push_back(XmlRpcValue::ofString(std::string(name)));
  return answer(XmlRpcValue::ofArray(std::move(values)));
}

// Gives one struct for each row, in the table's own order; unlike listMethods it does not sort, so
// the order of the rows shows in the answer.
FlrigOutcome rigListMethods(const MethodCall&, const FlrigCallContext&) {
  std::vector<XmlRpcValue> rows;
  for (const FlrigMethodRow& row : kMethods) {
    // The signature is the table's text as it stands. It is not derived from the argument and
    // reply columns, so a change to those needs the signature changed by hand.
    rows.push_back(
        XmlRpcValue::ofStruct({{"name", XmlRpcValue::ofString(std::string(row.name))},
                               {"signature", XmlRpcValue::ofString(std::string(row.signature))},
                               {"help", XmlRpcValue::ofString(std::string(row.help))}}));
  }
  return answer(XmlRpcValue::ofArray(std::move(rows)));
}

// Looks the named method up and answers its help text: asked about rig.get_ptt, it replies
// "transmitting, 1 or 0".
FlrigOutcome methodHelp(const MethodCall& call, const FlrigCallContext&) {
  // The row asks for a String, so handleFlrigCall has already refused an empty parameter list, and
  // front() has something to return. Calling this handler directly would lose that check.
  const FlrigMethodRow* row = flrigMethod(call.params.front().text);
  if (row == nullptr) return flrigFault("system.methodHelp: Unknown method name");
  return answer(XmlRpcValue::ofString(std::string(row->help)));
}

// Only the value, not an outcome: flrigFault wraps it to fail a whole call, while multicall puts
// it among the replies to fail a single item. Every fault made here has the same code, so only the
// text tells them apart.
XmlRpcValue faultStruct(std::string text) {
  return XmlRpcValue::ofStruct({{"faultCode", XmlRpcValue::ofInt(kFlrigFaultCode)},
                                {"faultString", XmlRpcValue::ofString(std::move(text))}});
}

// The calls in order; each answer is an array of its one reply, or a fault struct. A call that
// would wait for the radio after its command (a verify set, rig.cat_string) is not carried out
// here, and the commands of the others are written together once every reply is known.
FlrigOutcome multicall(const MethodCall& call, const FlrigCallContext& context) {
  // Checked before any item is handled, so a batch over the limit has no effect at all. Exactly
  // kMaxMulticallCalls items still pass.
  if (call.params.front().items.size() > kMaxMulticallCalls) {
    return flrigFault("system.multicall: more than " + std::to_string(kMaxMulticallCalls) +
                      " calls");
  }
  // The inner calls work on a copy, so that leaving early for a wait keeps the caller's session as
  // it was before the batch.
  FlrigSession session = context.session;
  // Inner calls run at the Request stage whatever the stage of the multicall itself; the
  // permissions for CAT text and the mode lock pass on unchanged, so a batch gains no rights a
  // single call lacks.
  const FlrigCallContext inner{context.sight, session, context.catStringAllowed,
                               FlrigStage::Request, context.modeLocked};
  // Gathers the commands and, at the end, the reply. Its fault flag is never set, so a batch in
  // which every item failed still goes out as an ordinary response.
  FlrigOutcome whole;
  std::vector<XmlRpcValue> replies;
  for (const XmlRpcValue& item : call.params.front().items) {
    const XmlRpcValue* name = item.member("methodName");
    const XmlRpcValue* params = item.member("params");
    // The null tests must stay ahead of the type tests, which read through the pointers. An item
    // without params is refused even when its method takes none; it has to send an empty array.
    if (item.type != XmlRpcValue::Type::Struct || name == nullptr || params == nullptr ||
        name->type != XmlRpcValue::Type::String || params->type != XmlRpcValue::Type::Array) {
      // Every item adds exactly one reply, bad ones too, so places match: if the second of three
      // items is malformed, its fault is the second entry and the third item is still handled.
      replies.push_back(faultStruct(
          "system.multicall: Invalid argument (expected a struct with members methodName and "
          "params)"));
      continue;
    }
    // Refusing a nested batch keeps the depth to one level and makes the limit hold for the total;
    // otherwise each item could bring as many calls again.
    if (name->text == "system.multicall") {
      replies.push_back(faultStruct("system.multicall: recursive system.multicall forbidden"));
      continue;
    }
    // The same path as a single call, so an unknown name or a wrong argument comes back as a fault
    // outcome and needs no check here.
    const FlrigOutcome one = handleFlrigCall(MethodCall{name->text, params->items}, inner);
    // One call's wait becomes the wait of the whole batch. The replies and commands gathered so
    // far are dropped and the session is not written back, so none of the earlier items has taken
    // effect. This test comes before the next one, so a call that has both a wait and a
    // confirmation ends the batch's pass here.
    if (one.waitFor) {
      FlrigOutcome wait;
      wait.waitFor = one.waitFor;
      // Only the command of the waiting call goes along; those gathered in whole stay unsent.
      wait.radioCommand = one.radioCommand;
      return wait;
    }
    // The command of such a call is left out of whole.radioCommand, so it never reaches the radio,
    // and the client learns of it from the fault in that place. The rest of the batch goes on.
    if (one.confirmWith || one.passThrough) {
      replies.push_back(faultStruct(name->text + ": not carried out inside system.multicall"));
      continue;
    }
    // Joined in call order with nothing put between, so each command must bring its own
    // terminator.
    whole.radioCommand += one.radioCommand;
    // The wrapping lets a client tell the two apart: rig.get_ptt while receiving and then an
    // unknown name give an array holding 0, followed by a bare fault struct.
    replies.push_back(one.fault ? one.reply : XmlRpcValue::ofArray({one.reply}));
  }
  // Only now that no item has asked for a wait do the changes the inner calls made to the session
  // become lasting.
  context.session = session;
  whole.reply = XmlRpcValue::ofArray(std::move(replies));
  return whole;
}

}  // namespace

// The flag matters as much as the struct: flrigResponseBody and multicall go by it, not by the
// shape of the reply. No command is set, so a failed call sends nothing.
FlrigOutcome flrigFault(std::string text) {
  FlrigOutcome o;
  o.reply = faultStruct(std::move(text));
  o.fault = true;
  return o;
}

// Has the same fault code as flrigBusy, so a client can tell a silent radio from a busy one only
// by the text.
FlrigOutcome flrigNoAnswer() {
  return flrigFault(std::string(kFlrigRadioName) + ": no answer from the radio");
}

FlrigOutcome flrigBusy() {
  return flrigFault(std::string(kFlrigRadioName) + ": busy, try again");
}

// Chooses between the two forms of an XML-RPC response. Faults inside a multicall's reply do not
// count here, as they are part of an ordinary array.
std::string flrigResponseBody(const FlrigOutcome& outcome) {
  if (!outcome.fault) return methodResponseText(outcome.reply);
  // A fault's reply is taken apart again because faultResponseText wants the code and the text
  // separately. flrigFault always supplies both members; the fallbacks below cover an outcome
  // built in another way, which then gets the usual code and an empty text.
  const XmlRpcValue* code = outcome.reply.member("faultCode");
  const XmlRpcValue* text = outcome.reply.member("faultString");
  return faultResponseText(code != nullptr ? code->integer : kFlrigFaultCode,
                           text != nullptr ? text->text : std::string());
}

// Makes the client's reply from what the radio sent back to a raw command, either as it came or as
// two-digit hex: with hex set, "FA;" becomes "46 41 3B".
XmlRpcValue catStringReply(std::string_view answer, bool hex) {
  // Silence is told in an ordinary string, not a fault, and this text is never turned to hex,
  // whatever the flag says.
  if (answer.empty()) return XmlRpcValue::ofString("No response: " + std::string(kFlrigRadioName));
  if (!hex) return XmlRpcValue::ofString(std::string(answer));
  std::string text;
  for (const char c : answer) {
    char pair[4];
    // The cast keeps bytes from 0x80 up at two digits; a signed char would widen to a negative int
    // and print as FFFFFF80 or the like. Two digits and the closing null fit the buffer.
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c));
    // The space goes before each pair but the first, so the text has none at its end.
    if (!text.empty()) text += ' ';
    text += pair;
  }
  return XmlRpcValue::ofString(text);
}

// The rows have static storage, so the span, and the pointers flrigMethod returns, stay valid for
// the whole run.
std::span<const FlrigMethodRow> flrigMethods() {
  return kMethods;
}

// Returns null for an unknown name, which callers must test. Names match by exact case, and this
// matters: rig.set_BW always fails, while rig.set_bw picks a filter by its place in the table.
// Were a name listed twice, the first row would win.
const FlrigMethodRow* flrigMethod(std::string_view name) {
  for (const FlrigMethodRow& row : kMethods) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// The entry for single calls and for each call inside a batch. The reads, sets and reply columns
// play no part here: a handler that lacks a report says so in its outcome.
FlrigOutcome handleFlrigCall(const MethodCall& call, const FlrigCallContext& context) {
  const FlrigMethodRow* row = flrigMethod(call.methodName);
  if (row == nullptr) return flrigFault(call.methodName + ": unknown method name");
  // The test for an empty list must come first, since front() on an empty vector is undefined.
  // Only the first parameter is checked: further ones reach the handler unchecked, as do
  // parameters sent to a method that takes none.
  if (row->argument && (call.params.empty() || !takes(call.params.front(), *row->argument))) {
    return flrigFault(std::string(row->wrongArgument.empty() ? kTypeError : row->wrongArgument));
  }
  return row->handle(call, context);
}

}  // namespace quorvan::share
