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
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "harness/fuzz_check.hpp"
#include "harness/xmlrpc_answer_checks.hpp"
#include "share/flrig_methods.hpp"
#include "share/http_requests.hpp"
#include "share/http_responses.hpp"
#include "share/xmlrpc_calls.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;
using namespace quorvan::share;

namespace {

// The radio's reports in one of a few states: VFO A or B or a memory channel, receiving or
// transmitting, split or not.
FlrigFacts reportsOf(std::uint8_t state, std::uint8_t present, bool vfoModesKnown) {
  const char function = "012"[state % 3];
  const char transmit = (state & 4) != 0 ? '1' : '0';
  const char split = (state & 8) != 0 ? '1' : '0';
  const char mode = "1234579"[(state >> 4) % 7];
  std::string report = "IF00014195000     +000000000";
  report += transmit;
  report += mode;
  report += function;
  report += '0';
  report += split;
  report += "0080";
  const std::pair<Fact, std::string> texts[] = {
      {Fact::Status, report},      {Fact::Filters, "FL007009"}, {Fact::VfoA, "00014195000"},
      {Fact::VfoB, "00007050000"}, {Fact::TxFunction, "FT0"},   {Fact::Lock, "LK0"},
      {Fact::Aip, "MX1"},          {Fact::SMeter, "SM0017"}};
  FlrigFacts facts;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    if ((present & (1u << i)) != 0) facts.set(texts[i].first, texts[i].second);
  }
  for (const char vfo : {'0', '1'}) facts.setVfoMode(vfo, mode, vfoModesKnown);
  return facts;
}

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
FlrigOutcome carryOut(const MethodCall& call, FlrigFacts facts, const FlrigFacts& full,
                      FlrigSession& session, bool catAllowed) {
  const FlrigMethod* row = flrigMethod(call.methodName);
  std::string written;
  FlrigOutcome o;
  bool selectedOther = false;
  for (std::size_t asked = 0;; ++asked) {
    o = handleFlrigCall(call, {facts, session, catAllowed});
    if (!o.waitFor) break;
    check(asked <= kFactCount, "a call asks for a few reports at most");
    if (!o.radioCommand.empty()) {
      // Its command brings what it waits for: the other VFO's mode, that VFO selected a moment.
      check(!selectedOther, "a call selects the other VFO once at most");
      selectedOther = true;
      written += o.radioCommand;
      for (const char vfo : {'0', '1'}) facts.setVfoMode(vfo, *full.vfoMode(vfo), true);
      continue;
    }
    check(facts.current(*o.waitFor) == nullptr, "a call asks only for a report the view lacks");
    facts.set(*o.waitFor, *full.current(*o.waitFor));
  }
  written += o.radioCommand;
  if (o.confirmWith) {
    o = handleFlrigCall(call, {full, session, catAllowed, FlrigStage::Confirming});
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
  const FlrigFacts full = reportsOf(settings >> 1, 0xFF, true);
  const FlrigFacts first =
      reportsOf(settings >> 1, static_cast<std::uint8_t>(settings * 37), (settings & 0x40) != 0);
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
      const FlrigOutcome o = carryOut(call, first, full, session, catAllowed);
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
