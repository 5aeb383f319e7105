// The methods of flrig's XML-RPC interface (name, argument types, the type of the reply, the
// radio report it reads, the CAT command it sets, what system.methodHelp says; a method that
// flrig also has on VFO A and VFO B, or as a "verify" set, has those as columns of its row, with
// one handler for them all), and what a call does: a pure function of the call and of the radio's
// current reports that gives an outcome the server carries out. A read is answered from the
// reports, or names the report to ask the radio for; a set becomes the radio's CAT command; a
// "verify" set also waits for the radio's report after its command before it answers; what the
// TS-450S cannot do gets flrig's own answer for it. The replies and faults take flrig's types and
// texts. No I/O.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flrig/xmlrpc_calls.hpp"
#include "flrig/xmlrpc_value.hpp"
#include "hub/hub.hpp"

namespace quorvan::share {

// What one client was last told by rig.get_info and rig.get_update: rig.get_update gives only
// the lines that changed since.
struct FlrigSession {
  std::array<std::string, 6> shown{};  // name, transmit, frequency, mode, bandwidth, notch
};

enum class FlrigStage {
  Request,     // the call as it arrives
  Confirming,  // a verify set's command was written and confirmWith is current again
};

// Which of its row's methods a call names: the one on the VFO in use or on VFO A or B, and
// whether it is the "verify" set, which waits for the radio's report after its command.
enum class FlrigVfo { InUse, A, B };
struct FlrigVariant {
  FlrigVfo vfo = FlrigVfo::InUse;
  bool verify = false;
};

struct FlrigCallContext {
  // The radio view as of the call's arrival (or, confirming a verify set, as of its command):
  // a report is read while it is current (Sight::known), and on a first attempt a guess from
  // what the view last heard counts too, noted in the sight, so that the call shows every report
  // it reads and they are asked for together.
  const Sight& sight;
  FlrigSession& session;
  bool catStringAllowed = false;  // whether rig.cat_string and rig.cat_priority reach the radio
  FlrigStage stage = FlrigStage::Request;
  // A client of the radio hub has locked mode changes: a mode set is taken and not carried out.
  bool modeLocked = false;
  // Which method of its row the call names; handleFlrigCall sets it from the method's name.
  FlrigVariant variant = {};
  // The data mode a client set on VFO A and VFO B, while it stands: the sideband's mode digit.
  std::array<std::optional<char>, 2> dataSidebands{};
};

struct FlrigOutcome {
  // A report the view does not hold current: ask the radio for it and handle the call again.
  // With a radioCommand: the command brings it (selecting the other VFO for a moment to read its
  // mode), and is written once before the call is handled again.
  std::optional<Fact> waitFor;
  // Whole CAT commands to write to the radio before answering.
  std::string radioCommand;
  // After writing the command, wait until this report is current again and handle the call
  // again in the Confirming stage.
  std::optional<Fact> confirmWith;
  // rig.cat_string: the answer is catStringReply() of what the radio answers to the command.
  bool passThrough = false;
  bool hexAnswer = false;
  // The command sets a data mode (USB-D, LSB-D) on a VFO.
  std::optional<DataModeSet> dataMode;
  XmlRpcValue reply = XmlRpcValue::ofString("");
  bool fault = false;  // the reply is a fault {faultCode, faultString}
};

// The body of the methodResponse for a finished outcome (its reply or its fault).
std::string flrigResponseBody(const FlrigOutcome& outcome);

// rig.cat_string's reply from the radio's answer (empty: it answered nothing in time).
XmlRpcValue catStringReply(std::string_view answer, bool hex);

// The calls one system.multicall may hold: its answer stays within a bound however the body's
// 64 KiB are spent.
inline constexpr std::size_t kMaxMulticallCalls = 32;

// flrig's faults: every one has the code -1.
inline constexpr int kFlrigFaultCode = -1;
FlrigOutcome flrigFault(std::string text);
inline constexpr std::string_view kTypeError = "type error";
// When the radio gives no answer in time, or its line is held (the memory screens): flrig has no
// answer of its own for these, so they are faults in its form.
FlrigOutcome flrigNoAnswer();
FlrigOutcome flrigBusy();

enum class FlrigArg { Int, Double, String, Array };
using FlrigHandler = FlrigOutcome (*)(const MethodCall&, const FlrigCallContext&);
enum class FlrigReply { Nothing, String, Int, Boolean, Array, Fault };

// One method as a client calls it.
struct FlrigMethod {
  std::string_view name;
  std::optional<FlrigArg> argument;  // the one argument it takes, of exactly this type
  std::string_view wrongArgument;    // the fault for a missing or mistyped one ("type error")
  FlrigReply reply;                  // what it answers when it succeeds
  std::string_view signature;        // "reply:argument" as rig.list_methods gives it
  std::optional<Fact> reads;         // the report it asks for first, if any
  std::string_view sets;             // the CAT commands it may send ("" for none)
  std::string_view help;             // system.methodHelp's answer
  FlrigHandler handle;               // its row's, for every method of the row
  FlrigVariant variant;              // which of the row's methods it is
};
// Every method, in the order of their names (system.listMethods' order).
std::span<const FlrigMethod> flrigMethods();
const FlrigMethod* flrigMethod(std::string_view name);

// What a call does.
FlrigOutcome handleFlrigCall(const MethodCall& call, const FlrigCallContext& context);

}  // namespace quorvan::share
