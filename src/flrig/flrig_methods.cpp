/*
 * Answers flrig's XML-RPC calls from one compile-time table. Rows that group a method with its VFO
 * A, VFO B and verify forms are flattened into an array sorted by name, which serves lookup, the
 * method lists and the help. handleFlrigCall finds the method, checks its first parameter, marks
 * the variant and runs the handler, which returns an outcome: a reply or fault, and possibly a
 * radio command or a report to wait for. system.multicall sends each inner call back through
 * handleFlrigCall on a copy of the session, which it stores only when every reply is known.
 */
#include "flrig/flrig_methods.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "flrig/flrig_handlers.hpp"
#include "flrig/flrig_radio_tables.hpp"

namespace quorvan::share {

namespace {

using A = FlrigArg;
using R = FlrigReply;
// Values for the reads column, typed as optionals so that a row can name a report or none in the
// same place. kNone is the empty optional: the method asks for no report first, as with the fixed
// answers and the controls the radio does not have.
constexpr std::optional<Fact> kNone = std::nullopt;
constexpr std::optional<Fact> kStatus = Fact::Status;
constexpr std::optional<Fact> kFilters = Fact::Filters;
constexpr std::optional<Fact> kVfoA = Fact::VfoA;
constexpr std::optional<Fact> kVfoB = Fact::VfoB;
constexpr std::optional<Fact> kSMeter = Fact::SMeter;

// Declared ahead because of a circle: kMethods holds these handlers, while three of them read
// kMethodsByName, which is built from kMethods, and multicall gets there through handleFlrigCall.
// Their definitions therefore have to follow the table.
FlrigOutcome listMethods(const MethodCall&, const FlrigCallContext&);
FlrigOutcome methodHelp(const MethodCall&, const FlrigCallContext&);
FlrigOutcome multicall(const MethodCall&, const FlrigCallContext&);
FlrigOutcome rigListMethods(const MethodCall&, const FlrigCallContext&);

// The wrongArgument texts of system.methodHelp and system.multicall. handleFlrigCall gives them in
// place of kTypeError when the parameter is missing or of another type, so neither handler sees
// such a call.
constexpr std::string_view kHelpWrongType = "system.methodHelp: Invalid argument type";
constexpr std::string_view kMulticallWrongType =
    "system.multicall: Invalid argument (expected an array)";

// The columns of a method that differ between the methods of a row: its name, the type of its
// reply, the report it asks for first, the commands it may send, its help.
struct FlrigName {
  std::string_view name;  // empty: the row has no such method
  // Kept per method because the forms of one row can answer differently: rig.set_bandwidth answers
  // nothing, while rig.set_verify_bandwidth answers a boolean.
  FlrigReply reply;
  // Differs within a row too. rig.set_vfo reads the status, since its target is the VFO in use;
  // rig.set_vfoA names its VFO and reads nothing; rig.set_verify_vfoA reads VFO A's frequency.
  std::optional<Fact> reads;
  // Command names parted by spaces, such as "FR FT"; "any" for the two raw CAT methods, whose
  // command comes from the client; empty when the method sends none.
  std::string_view sets;
  std::string_view help;
};

// A method on the VFO in use (or none, for a row of VFO A's and VFO B's alone), with the same
// call on VFO A and on VFO B and flrig's "verify" forms where flrig has them. The argument, its
// fault, the signature and the handler are the row's; the handler is told which method was
// called (FlrigCallContext::variant).
struct FlrigMethodRow {
  // Left empty in rows that exist only for VFO A and VFO B, such as rig.mod_vfoA with
  // rig.mod_vfoB; the empty name keeps the row's own method out of kMethodsByName.
  std::string_view name = {};
  // The type the first parameter must have, for all methods of the row. Left empty,
  // handleFlrigCall checks nothing and lets the call through with whatever parameters it carries.
  std::optional<FlrigArg> argument = {};
  // The fault text for a missing or mistyped parameter; empty means kTypeError.
  std::string_view wrongArgument = {};
  FlrigReply reply = FlrigReply::Nothing;
  // Text for the client, listed by rig.list_methods with the reply type before the colon and the
  // argument type after it. The check of a call goes by the argument field, not by this text.
  std::string_view signature;
  std::optional<Fact> reads = {};
  std::string_view sets = {};
  std::string_view help = {};
  // Without a default, as handleFlrigCall calls it untested: a new row has to name a handler, even
  // if it is only flrig::nothing.
  FlrigHandler handle;
  // A form left out keeps an empty name and is skipped when the table is flattened. Designated
  // initializers must follow the order of declaration, so moving one of these fields means
  // reordering the rows that use it.
  FlrigName verify = {};
  FlrigName vfoA = {};
  FlrigName vfoB = {};
  FlrigName verifyA = {};
  FlrigName verifyB = {};
};

// Every method flrig 1.4 serves, and rig.set_bwA and rig.set_bwB, which Hamlib's FLRig backend
// calls; in the order of their first names.
// name, argument, its fault, reply, signature, reads, sets, help, handler; the other methods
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
    {.name = "rig.get_bw",
     .reply = R::Array,
     .signature = "A:n",
     .reads = kFilters,
     .help = "the bandwidth in use",
     .handle = flrig::getBw,
     .vfoA = {"rig.get_bwA", R::Array, kFilters, "", "the bandwidth of VFO A"},
     .vfoB = {"rig.get_bwB", R::Array, kFilters, "", "the bandwidth of VFO B"}},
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
    {.name = "rig.get_mode",
     .reply = R::String,
     .signature = "s:n",
     .reads = kStatus,
     .help = "the mode in use",
     .handle = flrig::getMode,
     .vfoA = {"rig.get_modeA", R::String, kStatus, "FR FL IF FT",
              "the mode of VFO A (while not in use, as last reported, or read by selecting it a "
              "moment)"},
     .vfoB = {"rig.get_modeB", R::String, kStatus, "FR FL IF FT",
              "the mode of VFO B (while not in use, as last reported, or read by selecting it a "
              "moment)"}},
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
    {.name = "rig.get_vfo",
     .reply = R::String,
     .signature = "s:n",
     .reads = kStatus,
     .help = "the frequency in use, in Hz",
     .handle = flrig::getVfo,
     .vfoA = {"rig.get_vfoA", R::String, kVfoA, "", "VFO A's frequency, in Hz"},
     .vfoB = {"rig.get_vfoB", R::String, kVfoB, "", "VFO B's frequency, in Hz"}},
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
    {.argument = A::Double,
     .signature = "d:d",
     .handle = flrig::modVfo,
     .vfoA = {"rig.mod_vfoA", R::Nothing, kVfoA, "FA", "move VFO A by the Hz given"},
     .vfoB = {"rig.mod_vfoB", R::Nothing, kVfoB, "FB", "move VFO B by the Hz given"}},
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
    {.name = "rig.set_AB",
     .argument = A::String,
     .reply = R::Nothing,
     .signature = "n:s",
     .reads = kStatus,
     .sets = "FR FT",
     .help = "receive and transmit on VFO A or B",
     .handle = flrig::setAB,
     .verify = {"rig.set_verify_AB", R::Nothing, kStatus, "FR FT",
                "receive and transmit on VFO A or B"}},
    {.name = "rig.set_BW",
     .argument = A::Int,
     .reply = R::Fault,
     .signature = "i:i",
     .help = "fails in flrig 1.4 as well",
     .handle = flrig::alwaysTypeError,
     .verify = {"rig.set_verify_BW", R::Fault, kNone, "", "fails in flrig 1.4 as well"}},
    {.name = "rig.set_bandwidth",
     .argument = A::Int,
     .reply = R::Nothing,
     .signature = "i:i",
     .reads = kFilters,
     .sets = "FL",
     .help = "the filter nearest to the bandwidth in Hz",
     .handle = flrig::setBandwidth,
     .verify = {"rig.set_verify_bandwidth", R::Boolean, kFilters, "FL",
                "the filter nearest to the bandwidth in Hz; whether the radio took it"}},
    {"rig.set_bw", A::Int, "", R::Nothing, "i:i", kFilters, "FL",
     "the bandwidth by its place in the table", flrig::setBw},
    {.argument = A::Int,
     .signature = "n:i",
     .handle = flrig::setBandwidth,
     .vfoA = {"rig.set_bwA", R::Nothing, kFilters, "FL",
              "the filter nearest to the bandwidth in Hz"},
     .vfoB = {"rig.set_bwB", R::Nothing, kFilters, "FL",
              "the filter nearest to the bandwidth in Hz"}},
    {.name = "rig.set_frequency",
     .argument = A::Double,
     .reply = R::Int,
     .signature = "d:d",
     .reads = kStatus,
     .sets = "FA FB",
     .help = "tune the VFO in use, in Hz",
     .handle = flrig::setFrequency,
     .verify = {"rig.set_verify_frequency", R::Int, kStatus, "FA FB",
                "tune the VFO in use and wait for the radio's report"}},
    {.name = "rig.set_micgain",
     .argument = A::Int,
     .reply = R::Nothing,
     .signature = "n:i",
     .help = "microphone gain (not on this radio)",
     .handle = flrig::nothing,
     .verify = {"rig.set_verify_micgain", R::Nothing, kNone, "",
                "microphone gain (not on this radio)"}},
    {.name = "rig.set_mode",
     .argument = A::String,
     .reply = R::Int,
     .signature = "i:s",
     .reads = kStatus,
     .sets = "MD",
     .help = "the mode of the VFO in use",
     .handle = flrig::setMode,
     .verify = {"rig.set_verify_mode", R::Boolean, kStatus, "MD",
                "the mode of the VFO in use; whether the radio took it"},
     .vfoA = {"rig.set_modeA", R::Int, kStatus, "MD FR FL IF FT", "the mode of VFO A"},
     .vfoB = {"rig.set_modeB", R::Int, kStatus, "MD FR FL IF FT", "the mode of VFO B"},
     .verifyA = {"rig.set_verify_modeA", R::Boolean, kStatus, "MD FR FL IF FT",
                 "the mode of VFO A; whether the radio took it"},
     .verifyB = {"rig.set_verify_modeB", R::Boolean, kStatus, "MD FR FL IF FT",
                 "the mode of VFO B; whether the radio took it"}},
    {.name = "rig.set_notch",
     .argument = A::Int,
     .reply = R::Nothing,
     .signature = "n:i",
     .help = "notch (not on this radio)",
     .handle = flrig::nothing,
     .verify = {"rig.set_verify_notch", R::Nothing, kNone, "", "notch (not on this radio)"}},
    {.name = "rig.set_power",
     .argument = A::Int,
     .reply = R::Nothing,
     .signature = "n:i",
     .help = "power setting (not on this radio)",
     .handle = flrig::nothing,
     .verify = {"rig.set_verify_power", R::Nothing, kNone, "",
                "power setting (not on this radio)"}},
    {.name = "rig.set_ptt",
     .argument = A::Int,
     .reply = R::Nothing,
     .signature = "n:i",
     .sets = "TX RX",
     .help = "transmit 1, receive 0",
     .handle = flrig::setPtt,
     .verify = {"rig.set_verify_ptt", R::Nothing, kStatus, "TX RX",
                "transmit 1, receive 0, and wait for the radio's report"}},
    {"rig.set_ptt_fast", A::Int, "", R::Nothing, "n:i", kNone, "TX RX", "transmit 1, receive 0",
     flrig::setPtt},
    {.name = "rig.set_rfgain",
     .argument = A::Double,
     .reply = R::Nothing,
     .signature = "n:i",
     .help = "RF gain (not on this radio)",
     .handle = flrig::nothing,
     .verify = {"rig.set_verify_rfgain", R::Nothing, kNone, "", "RF gain (not on this radio)"}},
    {.name = "rig.set_split",
     .argument = A::Int,
     .reply = R::Nothing,
     .signature = "n:i",
     .reads = kStatus,
     .sets = "FR FT",
     .help = "split 1 (receive A, transmit B) or 0",
     .handle = flrig::setSplit,
     .verify = {"rig.set_verify_split", R::Nothing, kStatus, "FR FT",
                "split 1 or 0, and wait for the radio's report"}},
    {.name = "rig.set_swap",
     .reply = R::Nothing,
     .signature = "n:n",
     .help = "swap the VFOs (the radio cannot)",
     .handle = flrig::nothing,
     .verify = {"rig.set_verify_swap", R::Nothing, kNone, "", "swap the VFOs (the radio cannot)"}},
    {"rig.set_verify_bw", A::Int, "", R::Fault, "i:i", kNone, "", "fails in flrig 1.4 as well",
     flrig::alwaysTypeError},
    {.name = "rig.set_vfo",
     .argument = A::Double,
     .reply = R::Nothing,
     .signature = "d:d",
     .reads = kStatus,
     .sets = "FA FB",
     .help = "tune the VFO in use, in Hz",
     .handle = flrig::setVfo,
     .verify = {"rig.set_verify_vfo", R::Nothing, kStatus, "FA FB",
                "tune the VFO in use and wait for the radio's report"},
     .vfoA = {"rig.set_vfoA", R::Nothing, kNone, "FA", "tune VFO A, in Hz"},
     .vfoB = {"rig.set_vfoB", R::Nothing, kNone, "FB", "tune VFO B, in Hz"},
     .verifyA = {"rig.set_verify_vfoA", R::Nothing, kVfoA, "FA",
                 "tune VFO A and wait for the radio's report"},
     .verifyB = {"rig.set_verify_vfoB", R::Nothing, kVfoB, "FB",
                 "tune VFO B and wait for the radio's report"}},
    {.argument = A::Double,
     .signature = "d:d",
     .handle = flrig::setVfo,
     .vfoA = {"rig.set_vfoA_fast", R::Nothing, kNone, "FA", "tune VFO A, in Hz"},
     .vfoB = {"rig.set_vfoB_fast", R::Nothing, kNone, "FB", "tune VFO B, in Hz"}},
    {.name = "rig.set_volume",
     .argument = A::Int,
     .reply = R::Nothing,
     .signature = "n:i",
     .help = "volume (not on this radio)",
     .handle = flrig::nothing,
     .verify = {"rig.set_verify_volume", R::Nothing, kNone, "", "volume (not on this radio)"}},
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

// Each method of a row, with which of the row's methods it is.
template <class Visit>
constexpr void forEachMethodOf(const FlrigMethodRow& row, Visit visit) {
  // The row's own method is visited with the default variant, the other five with their VFO and
  // whether they verify. Forms that the row lacks are visited as well, with an empty name, so a
  // visitor has to test the name itself. A form paired with the wrong variant here would make its
  // handler act on the wrong VFO.
  visit(FlrigName{row.name, row.reply, row.reads, row.sets, row.help}, FlrigVariant{});
  visit(row.verify, FlrigVariant{FlrigVfo::InUse, true});
  visit(row.vfoA, FlrigVariant{FlrigVfo::A, false});
  visit(row.vfoB, FlrigVariant{FlrigVfo::B, false});
  visit(row.verifyA, FlrigVariant{FlrigVfo::A, true});
  visit(row.verifyB, FlrigVariant{FlrigVfo::B, true});
}

constexpr std::size_t methodCount() {
  std::size_t count = 0;
  for (const FlrigMethodRow& row : kMethods) {
    forEachMethodOf(row, [&](const FlrigName& method, FlrigVariant) {
      // Must be the same test as in the filling of kMethodsByName. If this one counted more, empty
      // entries would be left over and sort to the front; if it counted fewer, the filling would
      // run past the end of the array, which a constant expression does not allow.
      if (!method.name.empty()) ++count;
    });
  }
  return count;
}

// The methods one by one, in the order of their names.
constexpr auto kMethodsByName = [] {
  std::array<FlrigMethod, methodCount()> methods{};
  std::size_t i = 0;
  for (const FlrigMethodRow& row : kMethods) {
    forEachMethodOf(row, [&](const FlrigName& method, FlrigVariant variant) {
      if (method.name.empty()) return;
      // Joins the two sources of a method: argument, its fault, signature and handler come from
      // the row, the rest from the form being visited. The values are given by position, so they
      // have to keep to the order of FlrigMethod's fields.
      methods[i++] =
          FlrigMethod{method.name,  row.argument, row.wrongArgument, method.reply, row.signature,
                      method.reads, method.sets,  method.help,       row.handle,   variant};
    });
  }
  // Sorted while compiling, so nothing has to be set up at start and the order of the rows does
  // not matter to clients. Names compare by character code, which puts capitals before small
  // letters: rig.get_AB, rig.get_DBM and rig.get_Sunits come ahead of rig.get_bw.
  std::sort(methods.begin(), methods.end(),
            [](const FlrigMethod& a, const FlrigMethod& b) { return a.name < b.name; });
  return methods;
}();

// Whether a parameter has exactly the type its row asks for. Nothing is converted: an Int sent to
// rig.set_vfo, whose row takes a Double, is refused and the call ends in a fault.
bool takes(const XmlRpcValue& value, FlrigArg type) {
  using T = XmlRpcValue::Type;
  switch (type) {
    case FlrigArg::Int:
      return value.type == T::Int;
    case FlrigArg::Double:
      return value.type == T::Double;
    case FlrigArg::String:
      return value.type == T::String;
    case FlrigArg::Array:
      return value.type == T::Array;
  }
  // The switch has no default, so that a compiler can warn of an enumerator without a case; a type
  // that matches no case is refused here.
  return false;
}

// An outcome that carries a reply alone: no command, nothing to wait for, and the fault flag left
// at its default.
FlrigOutcome answer(XmlRpcValue value) {
  FlrigOutcome o;
  o.reply = std::move(value);
  return o;
}

// The names come in the order of kMethodsByName, and each form of a row appears as a method of its
// own.
FlrigOutcome listMethods(const MethodCall&, const FlrigCallContext&) {
  std::vector<XmlRpcValue> values;
  for (const FlrigMethod& method : kMethodsByName) {
    values.push_back(XmlRpcValue::ofString(std::string(method.name)));
  }
  return answer(XmlRpcValue::ofArray(std::move(values)));
}

// Unlike system.listMethods, which gives bare names, each entry here is a struct of name,
// signature and help. All forms of a row show the row's one signature but each its own help.
FlrigOutcome rigListMethods(const MethodCall&, const FlrigCallContext&) {
  std::vector<XmlRpcValue> rows;
  for (const FlrigMethod& row : kMethodsByName) {
    rows.push_back(
        XmlRpcValue::ofStruct({{"name", XmlRpcValue::ofString(std::string(row.name))},
                               {"signature", XmlRpcValue::ofString(std::string(row.signature))},
                               {"help", XmlRpcValue::ofString(std::string(row.help))}}));
  }
  return answer(XmlRpcValue::ofArray(std::move(rows)));
}

FlrigOutcome methodHelp(const MethodCall& call, const FlrigCallContext&) {
  // The parameter can be read without a test because this method's row asks for a String, which
  // handleFlrigCall has already checked. Calling this handler by another way would need the same
  // check first.
  const FlrigMethod* row = flrigMethod(call.params.front().text);
  if (row == nullptr) return flrigFault("system.methodHelp: Unknown method name");
  return answer(XmlRpcValue::ofString(std::string(row->help)));
}

// The two members that XML-RPC lays down for a fault. The struct serves both as the reply of a
// whole failed call and as one entry among the replies of system.multicall, where the other
// entries may be good.
XmlRpcValue faultStruct(std::string text) {
  return XmlRpcValue::ofStruct({{"faultCode", XmlRpcValue::ofInt(kFlrigFaultCode)},
                                {"faultString", XmlRpcValue::ofString(std::move(text))}});
}

// The calls in order; each answer is an array of its one reply, or a fault struct. A call that
// would wait for the radio after its command (a verify set, rig.cat_string) is not carried out
// here, and the commands of the others are written together once every reply is known.
FlrigOutcome multicall(const MethodCall& call, const FlrigCallContext& context) {
  // Tested before any call runs, so a list that is too long changes nothing and sends nothing. A
  // list of exactly kMaxMulticallCalls is still taken.
  if (call.params.front().items.size() > kMaxMulticallCalls) {
    return flrigFault("system.multicall: more than " + std::to_string(kMaxMulticallCalls) +
                      " calls");
  }
  // The inner calls work on this copy. If one of them has to wait, the copy is dropped and
  // context.session stays as it was before the first call, so running the whole list again would
  // start from the same state.
  FlrigSession session = context.session;
  // Every inner call gets the same view of the radio and starts at the Request stage, whatever
  // stage the outer call has reached. The variant is not set here, since handleFlrigCall fills it
  // in for each method.
  const FlrigCallContext inner{context.sight, session, context.catStringAllowed,
                               FlrigStage::Request, context.modeLocked};
  FlrigOutcome whole;
  std::vector<XmlRpcValue> replies;
  for (const XmlRpcValue& item : call.params.front().items) {
    const XmlRpcValue* name = item.member("methodName");
    const XmlRpcValue* params = item.member("params");
    // The null tests have to stand before the type tests, which follow the pointers. A malformed
    // entry gets a fault in its own place and the list goes on, which keeps the replies in step
    // with the calls: the third reply belongs to the third call.
    if (item.type != XmlRpcValue::Type::Struct || name == nullptr || params == nullptr ||
        name->type != XmlRpcValue::Type::String || params->type != XmlRpcValue::Type::Array) {
      replies.push_back(faultStruct(
          "system.multicall: Invalid argument (expected a struct with members methodName and "
          "params)"));
      continue;
    }
    // Without this test handleFlrigCall would lead back into this function, and since the limit on
    // calls is counted per list, nested lists could multiply it. Only this entry fails.
    if (name->text == "system.multicall") {
      replies.push_back(faultStruct("system.multicall: recursive system.multicall forbidden"));
      continue;
    }
    // Goes through the same lookup and argument check as a single call, so an unknown name or a
    // wrong type comes back as an ordinary fault outcome and takes its place among the replies.
    const FlrigOutcome one = handleFlrigCall(MethodCall{name->text, params->items}, inner);
    // A missing report stops the whole list. Only the report to wait for and that call's own
    // command are returned; the replies and commands gathered so far are left out. If rig.set_vfoA
    // comes first and a later read has to wait, the FA command is not in this outcome, so a second
    // run of the list does not send it twice.
    if (one.waitFor) {
      FlrigOutcome wait;
      wait.waitFor = one.waitFor;
      wait.radioCommand = one.radioCommand;
      return wait;
    }
    // Tested before the command is added to the whole, so the radio is not sent the command of a
    // call that is reported as not carried out.
    if (one.confirmWith || one.passThrough) {
      replies.push_back(faultStruct(name->text + ": not carried out inside system.multicall"));
      continue;
    }
    // Joined in the order of the calls, which is the order the radio will receive them in.
    whole.radioCommand += one.radioCommand;
    // The array around a good reply is what lets a client tell it from a fault, which stands as a
    // bare struct. A call of system.listMethods followed by one of an unknown name gives an array
    // holding the array of names, then a struct with faultCode and faultString.
    replies.push_back(one.fault ? one.reply : XmlRpcValue::ofArray({one.reply}));
  }
  // Reached only when no call had to wait; entries that ended in a fault do not hold it back.
  context.session = session;
  whole.reply = XmlRpcValue::ofArray(std::move(replies));
  return whole;
}

}  // namespace

// Sets the struct and the flag together, and both are needed: flrigResponseBody chooses the kind
// of response by the flag, and multicall uses it to pass the struct on without an array around it.
FlrigOutcome flrigFault(std::string text) {
  FlrigOutcome o;
  o.reply = faultStruct(std::move(text));
  o.fault = true;
  return o;
}

FlrigOutcome flrigNoAnswer() {
  return flrigFault(std::string(kFlrigRadioName) + ": no answer from the radio");
}

FlrigOutcome flrigBusy() {
  return flrigFault(std::string(kFlrigRadioName) + ": busy, try again");
}

// A fault has its own form of response in XML-RPC, so the code and text are taken back out of the
// struct that faultStruct built. Should a member be absent, kFlrigFaultCode or an empty text
// stands in for it.
std::string flrigResponseBody(const FlrigOutcome& outcome) {
  if (!outcome.fault) return methodResponseText(outcome.reply);
  const XmlRpcValue* code = outcome.reply.member("faultCode");
  const XmlRpcValue* text = outcome.reply.member("faultString");
  return faultResponseText(code != nullptr ? code->integer : kFlrigFaultCode,
                           text != nullptr ? text->text : std::string());
}

// The reply text for a raw CAT command. With hex set, each byte becomes two capital hex digits
// parted by spaces: "FA;" gives "46 41 3B".
XmlRpcValue catStringReply(std::string_view answer, bool hex) {
  // Silence from the radio is answered with an ordinary string, not a fault. The test comes before
  // the one for hex, so this text is never turned into digits.
  if (answer.empty()) return XmlRpcValue::ofString("No response: " + std::string(kFlrigRadioName));
  if (!hex) return XmlRpcValue::ofString(std::string(answer));
  std::string text;
  for (const char c : answer) {
    char pair[4];
    // The cast keeps a byte of 0x80 or more from being widened to a negative int where char is
    // signed: 0xFE would otherwise be formatted as FFFFFFFE and cut to "FFF" by the buffer. Two
    // digits and the closing null fit in its four places.
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c));
    // The space goes before each pair but the first, so the text has none at its end.
    if (!text.empty()) text += ' ';
    text += pair;
  }
  return XmlRpcValue::ofString(text);
}

// A view of the constant array, not a copy; it stays valid for as long as the program runs.
std::span<const FlrigMethod> flrigMethods() {
  return kMethodsByName;
}

// Matches the exact name, capitals included: rig.set_bw and rig.set_BW are different methods with
// different handlers. The pointer leads into the constant array and need not be freed; it is null
// for an unknown name, which callers must test.
const FlrigMethod* flrigMethod(std::string_view name) {
  for (const FlrigMethod& row : kMethodsByName) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// The one way in for single calls and for those inside system.multicall. Handlers rely on the
// checks made here and may read the first parameter untested when their row names an argument.
FlrigOutcome handleFlrigCall(const MethodCall& call, const FlrigCallContext& context) {
  const FlrigMethod* method = flrigMethod(call.methodName);
  if (method == nullptr) return flrigFault(call.methodName + ": unknown method name");
  // The empty test must come first, as front() on an empty list is undefined. Only the first
  // parameter is looked at; further ones are neither checked nor refused.
  if (method->argument && (call.params.empty() || !takes(call.params.front(), *method->argument))) {
    return flrigFault(
        std::string(method->wrongArgument.empty() ? kTypeError : method->wrongArgument));
  }
  // The caller's context is const, so the variant goes into a copy, replacing whatever was there.
  // This is how one handler, such as flrig::setVfo, learns whether it was called as rig.set_vfo,
  // rig.set_vfoA or rig.set_verify_vfoB.
  FlrigCallContext seen = context;
  seen.variant = method->variant;
  return method->handle(call, seen);
}

}  // namespace quorvan::share
