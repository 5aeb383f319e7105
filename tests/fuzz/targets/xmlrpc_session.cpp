// What a client sends to the XML-RPC port, of any content, through the port's session as the
// radio hub drives it (FlrigProtocol's PeerSession): the bytes in pieces, the requests taken
// one at a time, each attempted again as the radio view learns what the request asked for, its
// own command written once (and seen after, as the hub shows it), and the radio's answer to a
// passed-on command given, refused with "?;" or never coming. The first byte gives the size of
// the pieces; the second whether raw CAT text is allowed, the radio's state, how the radio
// answers a passed-on command and whether the hub refuses the first request (busy or link
// down). Whatever the bytes:
//   - every request taken gets exactly one answer, a whole HTTP message (the checks of the
//     xmlrpc target), from attempt() or from refusal();
//   - a request is carried out within a handful of attempts when the radio answers all it asks
//     (what a command asks while it selects the other VFO for a moment, too);
//   - what reaches the radio is whole CAT commands of printable text;
//   - the backlog stays within what was given, and once finished() no request is taken;
//   - when the bytes end, time passes: a request half sent (holdsInput()) is cut, refused as a
//     bad request (its body short) or as timed out (its header unended), and nothing is taken
//     after it; with nothing held, the next request is taken whole and answered.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flrig/flrig_protocol.hpp"
#include "harness/fuzz_check.hpp"
#include "harness/xmlrpc_answer_checks.hpp"
#include "hub/peer_protocol.hpp"
#include "hub/radio_view.hpp"
#include "protocol/radio_answer.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;
using namespace quorvan::share;

namespace {

constexpr int kMaxAttempts = 16;

// The radio's answer to the query of a fact, without its ";", in one of a few states.
std::string reportOf(Fact fact, std::uint8_t state) {
  switch (fact) {
    case Fact::Status: {
      std::string report = "IF00014195000     +000000000";
      report += (state & 4) != 0 ? '1' : '0';
      report += "1234579"[(state >> 4) % 7];
      report += "012"[state % 3];
      report += '0';
      report += (state & 8) != 0 ? '1' : '0';
      report += "0080";
      return report;
    }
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
    case Fact::Meter:
      return "RM10004";
    case Fact::Pitch:
      return "PT06";
    case Fact::Memory:
      return "";
  }
  return "";
}

void checkCommands(std::string_view text) {
  while (!text.empty()) {
    const auto end = text.find(';');
    check(end != std::string_view::npos, "commands reach the radio whole",
          [&] { return printable(text); });
    for (const char c : text.substr(0, end)) {
      check(c >= ' ' && c <= '~', "commands are printable text", [&] { return printable(text); });
    }
    text.remove_prefix(end + 1);
  }
}

bool isRefusal(std::string_view answer) {
  return answer.starts_with("HTTP/1.1 4") || answer.starts_with("HTTP/1.1 5");
}

// The radio hears a command: the view counts it; the radio's answer follows (the caller's).
void write(RadioView& view, std::string_view command, Clock::time_point now) {
  checkCommands(command);
  view.written(command, now);
}

// The radio's answers to what a command asks while it selects the other VFO for a moment
// ("FR1;FL;IF;FR0;"): the filters, and the report of the VFO selected then.
void answerWhileSelected(RadioView& view, std::string_view text, std::uint8_t state,
                         Clock::time_point now) {
  std::vector<std::string> commands;
  for (std::size_t end; (end = text.find(';')) != std::string_view::npos;) {
    commands.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  std::optional<std::size_t> lastSelect;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].size() == 3 && commands[i].starts_with("FR")) lastSelect = i;
  }
  char selected = 0;
  for (std::size_t i = 0; lastSelect && i < *lastSelect; ++i) {
    const std::string& c = commands[i];
    if (c.size() == 3 && c.starts_with("FR")) selected = c[2];
    if (selected == 0) continue;
    if (c == "FL") view.hear(readAnswer(reportOf(Fact::Filters, state)), now);
    if (c != "IF") continue;
    std::string report = reportOf(Fact::Status, state);
    report[if_field::kFunctionAt - 1] = selected;
    view.hear(readAnswer(report), now);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + data[0] * 64;
  const std::uint8_t settings = data[1];
  const bool catAllowed = (settings & 1) != 0;
  const std::uint8_t state = settings >> 1;
  const int catAnswer = (settings >> 5) % 3;  // its own answer, "?;", or none
  const int firstRefused = settings >> 7;     // the hub refuses the first request as busy
  std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

  FlrigProtocol protocol(catAllowed);
  const std::unique_ptr<PeerSession> session = protocol.openSession();
  RadioView view;
  HubState hub;
  Clock::time_point now{std::chrono::hours(1)};
  std::size_t given = 0;
  int requests = 0;
  while (true) {
    const std::string_view bytes = input.substr(0, piece);
    input.remove_prefix(bytes.size());
    const bool finishedBefore = session->finished();
    session->receive(bytes);
    given += bytes.size();
    check(session->backlog() <= given, "the backlog is what was given at most");
    while (session->nextRequest()) {
      check(!finishedBefore, "no request is taken once the session finished");
      ++requests;
      if (requests == 1 && firstRefused != 0) {
        const std::string refused = session->refusal(HubRefusal::Busy);
        checkAnswer(refused, isRefusal(refused));
        continue;
      }
      const Epoch since = view.epoch();
      std::optional<Epoch> afterCommand;
      std::optional<std::string> radioAnswer;
      std::string answer;
      bool commandWritten = false;
      bool waitsForever = false;
      int attempts = 0;
      for (; attempts < kMaxAttempts; ++attempts) {
        now += std::chrono::milliseconds(10);
        Sight sight{view, since, now, hub};
        sight.afterCommand = afterCommand;
        if (radioAnswer) sight.radioAnswer = *radioAnswer;
        const Step step = session->attempt(sight);
        if (step.lockModes) hub.modeLocked = *step.lockModes;
        if (step.needs.empty() && step.answerHead.empty()) {
          write(view, step.radioCommand, now);
          answer = step.answer;
          break;
        }
        if (!step.radioCommand.empty() && !commandWritten) {
          write(view, step.radioCommand, now);
          commandWritten = true;
          afterCommand = view.epoch();
          answerWhileSelected(view, step.radioCommand, state, now);
        }
        for (const Fact fact : step.needs) {
          if (fact == Fact::Memory) continue;
          // Unless the command asked for it itself, the hub asks.
          if (!view.askedSince(fact, since, now)) write(view, queryFor(fact), now);
          const std::string report = reportOf(fact, state);
          // The IF report comes after the filters', as the hub's own query asks for both.
          if (fact == Fact::Status) view.hear(readAnswer(reportOf(Fact::Filters, state)), now);
          view.hear(readAnswer(report), now);
        }
        if (!step.answerHead.empty()) {
          check(commandWritten, "a request that waits for the radio's answer wrote its command");
          if (catAnswer == 2) {
            waitsForever = true;
            break;
          }
          radioAnswer = catAnswer == 0 ? step.answerHead + "0;" : "?;";
        }
      }
      if (answer.empty()) {
        check(waitsForever || attempts < kMaxAttempts,
              "a request the radio answers is carried out within a few attempts");
        answer = session->refusal(HubRefusal::TimedOut);
      }
      checkAnswer(answer, isRefusal(answer));
    }
    if (input.empty() || session->finished()) break;
  }

  if (session->finished()) return 0;
  const std::string body = "<methodCall><methodName>rig.get_xcvr</methodName></methodCall>";
  const std::string call =
      "POST /RPC2 HTTP/1.1\r\nContent-length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  if (session->holdsInput()) {
    const std::string cut = session->cutShort();
    checkAnswer(cut, true);
    check(cut.starts_with("HTTP/1.1 400 Bad Request\r\n") ||
              cut.starts_with("HTTP/1.1 408 Request Timeout\r\n"),
          "a request cut short is refused as a bad request or as timed out",
          [&] { return printable(cut.substr(0, 40)); });
    check(session->finished() && !session->holdsInput(), "a cut ends the session");
    session->receive(call);
    check(!session->nextRequest(), "nothing is taken after a request cut short");
    return 0;
  }
  session->receive(call);
  check(session->nextRequest(), "with nothing held, the next request is taken whole");
  const Step step = session->attempt(Sight{view, view.epoch(), now, hub});
  check(step.needs.empty() && step.radioCommand.empty(), "the model's name needs no radio");
  checkAnswer(step.answer, false);
  check(step.answer.find("TS-450S") != std::string::npos,
        "the request after what was held is read as it was sent",
        [&] { return printable(step.answer); });
  return 0;
}
