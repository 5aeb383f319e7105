// What a client sends to the flrig XML-RPC port, of any content, carried through the port's
// pure parts as the server will: HTTP framing, the methodCall reader, the method table, the
// reply written. The first byte gives the size of the pieces the bytes arrive in; the second
// which of the radio's reports the view holds current at first, whether raw CAT text is
// allowed, and the state of the radio. Whatever the bytes:
//   - every request framed gets exactly one answer, and a refusal ends the connection: nothing
//     more is taken after it, nor after a request that closes the connection;
//   - each answer is a whole HTTP message: its status line, its Content-length the length of
//     its body, and a body that is a well-formed methodResponse (a value, or a fault struct of
//     faultCode and faultString) or a refusal's text; no answer is longer than a bound;
//   - a call waits only for reports the view lacks, a handful of times at most (or once for a
//     command that brings one: the other VFO selected a moment to read its mode), and a verify
//     set confirms once;
//   - what reaches the radio is whole CAT commands of printable text, with the heads the
//     method's row names, and nothing at all for a call that faults.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "flrig/flrig_methods.hpp"
#include "flrig/http_requests.hpp"
#include "flrig/http_responses.hpp"
#include "flrig/xmlrpc_calls.hpp"
#include "harness/fuzz_check.hpp"
#include "harness/xmlrpc_answer_checks.hpp"
#include "protocol/radio_answer.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;
using namespace quorvan::share;

namespace {

const Clock::time_point kNow{std::chrono::seconds(100)};

// The hub's view of the radio in one of a few states (VFO A or B or a memory channel, receiving
// or transmitting, split or not), as a call sees it: the reports present current as of the
// call's arrival, the others heard only before it, and the modes of both VFOs current or only
// last heard (a mode command written since).
class RadioSeen {
 public:
  RadioSeen(std::uint8_t state, std::uint8_t present, bool vfoModesKnown)
      : state_(state), since_(prepare(present, vfoModesKnown)) {}
  RadioSeen(const RadioSeen&) = delete;
  RadioSeen& operator=(const RadioSeen&) = delete;

  const Sight& sight() const { return sight_; }
  bool knows(Fact fact) const { return sight_.known(fact); }
  // The radio answers the hub's query for the fact.
  void bring(Fact fact) {
    view_.written(queryFor(fact), kNow);
    // The IF report comes after the filters', as the hub's own query asks for both.
    if (fact == Fact::Status) hear(reportOf(Fact::Filters));
    hear(reportOf(fact));
  }
  // The command that selects the other VFO for a moment to read its mode is written, and the
  // radio answers what it asks while that VFO is selected.
  void bringOtherVfo(std::string_view command) {
    view_.written(command, kNow);
    hear(reportOf(Fact::Filters));
    hear(statusOn(command.substr(2, 1) == "1" ? '1' : '0'));
  }

 private:
  char function() const { return "012"[state_ % 3]; }
  char mode() const { return "1234579"[(state_ >> 4) % 7]; }
  std::string statusOn(char function) const {
    std::string report = "IF00014195000*****+000000000";
    report += (state_ & 4) != 0 ? '1' : '0';
    report += mode();
    report += function;
    report += '0';
    report += (state_ & 8) != 0 ? '1' : '0';
    report += "0080";
    return report;
  }
  std::string reportOf(Fact fact) const {
    switch (fact) {
      case Fact::Status:
        return statusOn(function());
      case Fact::Filters:
        return "FL007009";
      case Fact::VfoA:
        return "FA00014195000";
      case Fact::VfoB:
        return "FB00007050000";
      case Fact::TxFunction:
        return "FT0";
      case Fact::Lock:
        return "LK0";
      case Fact::Aip:
        return "MX1";
      case Fact::SMeter:
        return "SM0017";
      default:
        return "PT06";
    }
  }
  void hear(const std::string& stored) { view_.hear(readAnswer(stored), kNow); }

  // The modes of both VFOs come from reports heard unasked before the call, each while its VFO
  // was in use; a mode command written after them leaves them only last heard. The reports present
  // are then the answers to queries written at the call's epoch.
  Epoch prepare(std::uint8_t present, bool vfoModesKnown) {
    hear(statusOn('0'));
    hear(statusOn('1'));
    if (!vfoModesKnown) view_.written(std::string("MD") + mode() + ";", kNow);
    const Epoch since = view_.epoch();
    // The pitch's answer dates an IF report heard without the filters'.
    view_.written("PT;", kNow);
    hear(reportOf(Fact::Pitch));
    constexpr Fact kFacts[] = {Fact::Status,     Fact::Filters, Fact::VfoA, Fact::VfoB,
                               Fact::TxFunction, Fact::Lock,    Fact::Aip,  Fact::SMeter};
    for (std::size_t i = 0; i < std::size(kFacts); ++i) {
      if ((present & (1u << i)) == 0) continue;
      if (kFacts[i] == Fact::Status) {
        view_.written("IF;", kNow);
        hear(reportOf(Fact::Status));
      } else {
        view_.written(queryFor(kFacts[i]), kNow);
        hear(reportOf(kFacts[i]));
      }
    }
    return since;
  }

  RadioView view_;
  HubState hub_;
  std::uint8_t state_;
  Epoch since_;
  Sight sight_{view_, since_, kNow, hub_};
};

void checkCommands(std::string_view text, const FlrigMethod* row, bool catAllowed) {
  check(text.size() <= 256, "a call sends the radio a few commands at most",
        [&] { return printable(text); });
  while (!text.empty()) {
    const auto end = text.find(';');
    check(end != std::string_view::npos, "commands reach the radio whole",
          [&] { return printable(text); });
    const std::string_view command = text.substr(0, end);
    for (const char c : command) {
      check(c >= ' ' && c <= '~', "commands are printable text", [&] { return printable(text); });
    }
    check(command.size() >= 2, "a command has its two letters", [&] { return printable(text); });
    const std::string head(command.substr(0, 2));
    const bool named =
        row != nullptr && ((row->sets == "any" && catAllowed) ||
                           (row->sets != "any" && row->sets.find(head) != std::string_view::npos));
    // A system.multicall sends its calls' commands.
    const bool multicall = row != nullptr && row->name == "system.multicall";
    check(named || multicall, "a method sends only the commands its row names",
          [&] { return printable(text); });
    text.remove_prefix(end + 1);
  }
}

// Carries the call out as the server does: reports the view lacks are asked for and arrive, a
// verify set's command is written and its report comes back.
FlrigOutcome carryOut(const MethodCall& call, RadioSeen& seen, const RadioSeen& full,
                      FlrigSession& session, bool catAllowed) {
  const FlrigMethod* row = flrigMethod(call.methodName);
  std::string written;
  FlrigOutcome o;
  bool selectedOther = false;
  for (std::size_t asked = 0;; ++asked) {
    o = handleFlrigCall(call, {seen.sight(), session, catAllowed});
    if (!o.waitFor) break;
    check(asked <= kFactCount, "a call asks for a few reports at most");
    if (!o.radioCommand.empty()) {
      // Its command brings what it waits for: the other VFO's mode, that VFO selected a moment.
      check(!selectedOther, "a call selects the other VFO once at most");
      selectedOther = true;
      written += o.radioCommand;
      seen.bringOtherVfo(o.radioCommand);
      continue;
    }
    check(!seen.knows(*o.waitFor), "a call asks only for a report the view lacks");
    seen.bring(*o.waitFor);
  }
  written += o.radioCommand;
  if (o.confirmWith) {
    o = handleFlrigCall(call, {full.sight(), session, catAllowed, FlrigStage::Confirming});
    check(!o.waitFor && !o.confirmWith, "a verify set confirms once");
    written += o.radioCommand;
  }
  if (o.fault) check(written.empty(), "a call that faults sends the radio nothing");
  checkCommands(written, row, catAllowed);
  if (o.passThrough) o.reply = catStringReply("", o.hexAnswer);
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + data[0] * 64;
  const std::uint8_t settings = data[1];
  const bool catAllowed = (settings & 1) != 0;
  const RadioSeen full(settings >> 1, 0xFF, true);
  const std::uint8_t present = static_cast<std::uint8_t>(settings * 37);
  std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

  HttpRequestFramer framer;
  FlrigSession session;
  bool ended = false;
  while (true) {
    const std::size_t taken = framer.add(input.substr(0, piece));
    input.remove_prefix(taken);
    check(framer.buffered() <= HttpRequestFramer::kMaxHeader + HttpRequestFramer::kMaxBody,
          "the framer holds one request's worth at most");
    bool any = false;
    while (const auto event = framer.next()) {
      any = true;
      check(!ended, "nothing is taken after the connection's last answer");
      if (event->status != HttpStatus::Ok) {
        checkAnswer(httpRefusal(event->status), true);
        check(framer.finished() && !event->keepAlive, "a refusal ends the connection");
        ended = true;
        continue;
      }
      const MethodCall call = readMethodCall(event->body);
      // Each call starts from what the view held when the connection's first call arrived.
      RadioSeen seen(settings >> 1, present, (settings & 0x40) != 0);
      const FlrigOutcome o = carryOut(call, seen, full, session, catAllowed);
      checkAnswer(httpXmlResponse(flrigResponseBody(o), !event->keepAlive), false);
      if (!event->keepAlive) {
        check(framer.finished(), "a request that closes the connection is its last");
        ended = true;
      }
    }
    if (input.empty() || framer.finished() || (taken == 0 && !any)) break;
  }
  return 0;
}
