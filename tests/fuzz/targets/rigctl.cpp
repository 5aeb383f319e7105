// The shared radio port (Hamlib's NET rigctl protocol) in the running program, from its port
// question on: clients connect, send request lines and any bytes, cut anywhere and in floods,
// and hang up mid-line, while the panel's user goes through dialogues, the memory screens and
// restarts, the port fails, time passes, and the simulated radio answers what it is sent, falls
// silent, sends noise or is tuned on its front panel (harness/share_script.hpp). Whatever the
// clients send:
//   - whenever the program waits with nothing due, every complete request of every client still
//     connected has had exactly one answer, in the form it asked for (plain, or extended with
//     "+", ";", "|" or ","; in rigctld's VFO mode once the client set it), answers end in a line
//     end and their RPRT records carry one of Hamlib's codes; a quit closes the connection, and
//     so does the end of a client's input once everything it sent has had its answer; nothing is
//     sent that was not asked for (harness/rigctl_client_model.hpp);
//   - a line half sent while time passes is cut no sooner than the limit after its first byte:
//     "RPRT -5", and the connection closes, with nothing of it carried out; whenever the program
//     waits with nothing due, no client is left with a line arriving (its cut is always due);
//   - the input held for a client ahead of its answers stays bounded: a client that sends far
//     ahead is disconnected;
//   - every write to the radio is whole CAT commands, each ended by ";": the program's own (the
//     start batch, a key's command with the poll batch, "if;") or, in a write of its own, one of
//     the commands the server sends for its clients (a query, or one set with well-formed
//     parameters);
//   - nothing but the script's end comes out of the program, which never ends by itself;
//   - at the end the panel and a new client go on: the radio tuned on its front panel shows on
//     the panel, and the new client's read of the frequency and of the server's identity are
//     answered.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "flow/program.hpp"
#include "harness/fuzz_check.hpp"
#include "harness/radio_checks.hpp"
#include "harness/rigctl_client_model.hpp"
#include "harness/scripted_platform.hpp"
#include "harness/share_script.hpp"
#include "hub/radio_hub.hpp"
#include "protocol/cat_commands.hpp"
#include "sim/simulated_radio.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;
using quorvan::sim::SimulatedRadio;

namespace {

constexpr std::size_t kHeldBound =
    2 * share::RadioHub::kMaxBacklog + RigctlClientModel::kMaxLine + ScriptedClients::kReadChunk;

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The commands the server writes for its clients, each in a write of its own.
// One command of the hub's vocabulary, without its ";".
bool isServerCommandWord(std::string_view c) {
  static constexpr std::string_view kFixed[] = {
      "IF",  "FL",  "FA",       "FB",       "FT",       "LK",       "MX",       "SM",  "FR0",
      "FR1", "FR2", "FT0",      "FT1",      "FT2",      "TX",       "RX",       "RC",  "RU",
      "RD",  "UP",  "DN",       "RT0",      "RT1",      "XT0",      "XT1",      "LK0", "LK1",
      "MX0", "MX1", "FL010009", "FL009009", "FL007007", "FL002005", "FL002002",
  };
  if (std::find(std::begin(kFixed), std::end(kFixed), c) != std::end(kFixed)) return true;
  // A frequency the radio tunes, 500 kHz to 30 MHz.
  if ((c.starts_with("FA") || c.starts_with("FB")) && c.size() == 13 && allDigits(c.substr(2))) {
    const long long hertz = std::stoll(std::string(c.substr(2, 11)));
    return hertz >= 500'000 && hertz <= 30'000'000;
  }
  if (c.size() == 3 && c.starts_with("MD") && c[2] >= '1' && c[2] <= '9') return true;
  if (c.size() == 5 && c.starts_with("MC ") && allDigits(c.substr(3, 2))) return true;
  return c.size() == 6 && c.starts_with("MR0 ") && allDigits(c.substr(4, 2));
}

// A write of the hub's: whole commands of its vocabulary (a query, a set with its queries, the
// other VFO's mode set the way the radio allows, the offset's steps).
bool isServerCommand(std::string_view text) {
  if (text.empty() || !text.ends_with(';')) return false;
  while (!text.empty()) {
    const auto end = text.find(';');
    if (end == std::string_view::npos || !isServerCommandWord(text.substr(0, end))) return false;
    text.remove_prefix(end + 1);
  }
  return true;
}

bool isProgramsOwnWrite(std::string_view text) {
  return text == cat::kStartBatch || text == cat::kIfQuery || text.ends_with(cat::kPollBatch);
}

std::string joined(const SimulatedRadio::Answers& answers) {
  std::string text;
  for (const std::string& answer : answers) text += answer;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The main loop writes the poll batch right before it waits for its key.
  bool pollSent = false;
  bool inMainLoop = false;
  bool panelBack = false;
  int keysBack = 0;
  ShareScript script({data, size}, [&] { return panelBack; });
  ScriptedPlatform platform(script);
  platform.enableSharing();
  ScriptedClients& clients = platform.scriptedClients();
  SimulatedRadio radio(5);
  bool radioSpeaks = true;
  int turns = 0;  // of the radio's knobs, so that each gives another frequency

  std::map<ClientId, RigctlClientModel> models;
  const auto model = [&](ClientId id) -> RigctlClientModel& {
    return models.try_emplace(id, "client " + std::to_string(id)).first->second;
  };
  clients.onTaken = [&](ClientId id, std::string_view bytes) {
    model(id).taken(bytes, platform.clocks().now());
  };
  clients.onAnswered = [&](ClientId id, std::string_view text) {
    model(id).answered(text, platform.clocks().now());
  };
  clients.onClosedByProgram = [&](ClientId id) { model(id).closedByProgram(); };
  clients.onInputEnded = [&](ClientId id) { model(id).inputEnded(); };

  const auto answer = [&](const SimulatedRadio::Answers& answers) {
    if (radioSpeaks) platform.radioSends(joined(answers));
  };
  platform.serial().onWrite = [&](std::string_view text) {
    checkRadioWrite(text);
    check(isProgramsOwnWrite(text) || isServerCommand(text),
          "the radio gets only the program's own writes and, each in a write of its own, the "
          "commands the server sends for its clients",
          [&] { return printable(text); });
    answer(radio.receive(text, platform.clocks().now()));
    if (text.ends_with(cat::kPollBatch)) pollSent = true;
  };
  platform.onStep = [&](const Step& step) {
    if (step.kind == Step::Kind::Keys) inMainLoop = false;
  };
  ClientId closingClient = 0;
  platform.onCue = [&](int cue) {
    ++turns;
    switch (cue) {
      case kRadioFallsSilent:
        radioSpeaks = false;
        break;
      case kRadioSpeaks:
        radioSpeaks = true;
        break;
      case kTuneVfoA:
        answer(radio.setVfoAFrequency(7'000'000 + 1'000 * static_cast<std::uint64_t>(turns)));
        break;
      case kTuneVfoB:
        answer(radio.setVfoBFrequency(14'000'000 + 1'000 * static_cast<std::uint64_t>(turns)));
        break;
      case kSwitchToVfoB:
        answer(radio.setReceiveFunction(sim::Function::VfoB));
        break;
      case kSwitchToMemory:
        answer(radio.selectMemoryChannel(turns % 100));
        break;
      case kBackToMainLoop:
        if (inMainLoop) {
          panelBack = true;
        } else {
          const auto& keys = ShareScript::kKeysBack;
          platform.type(keys[static_cast<std::size_t>(keysBack++) % std::size(keys)]);
          inMainLoop = false;
        }
        break;
      case kClosingTune:
        radioSpeaks = true;
        // What the radio left unanswered while it was silent or noisy is given up on: no answer
        // is taken as a query's own longer than this, however slowly the radio answered before.
        platform.passTime(share::RadioView::kLongestAnswerWait *
                          share::RadioView::kAnswersMatchedFor);
        // A ";" first ends whatever noise the radio sent before.
        platform.radioSends(";");
        answer(radio.setReceiveFunction(sim::Function::VfoA));
        answer(radio.setVfoAFrequency(kClosingHertz));
        break;
      case kClosingClient: {
        // Room is made for it among the clients the server takes at once.
        std::size_t open = 0;
        for (const ClientId id : clients.connections()) {
          open += clients.state(id) == ScriptedClients::State::Open ? 1 : 0;
        }
        for (const ClientId id : clients.connections()) {
          if (open < share::RadioHub::kMaxClients) break;
          if (clients.state(id) != ScriptedClients::State::Open) continue;
          clients.hangUp(id, true);
          --open;
        }
        closingClient = clients.connect();
        model(closingClient).keepAnswers();
        clients.clientSends(closingClient, std::string(kClosingRequests));
        break;
      }
      default:
        break;
    }
  };

  const auto checkEveryClient = [&] {
    for (const ClientId id : clients.connections()) {
      if (clients.state(id) != ScriptedClients::State::Open) continue;
      const RigctlClientModel& m = model(id);
      check(m.allAnswered(),
            "with nothing due, every complete request of a client still connected has had its "
            "answer",
            [&] { return "client " + std::to_string(id) + " waits for " + m.dueText(); });
      check(!m.quitAnswered(), "a quit closes the connection",
            [&] { return "client " + std::to_string(id); });
      check(!m.hasEndedInput(),
            "a client that shut its sending side is closed once all it sent has had its answer",
            [&] { return "client " + std::to_string(id); });
      check(!m.lineCut(), "a line cut closes the connection",
            [&] { return "client " + std::to_string(id); });
      check(!m.lineArrivingSince(),
            "a wait with nothing due has no line left arriving: the time a line may take is "
            "always kept",
            [&] { return "client " + std::to_string(id); });
    }
  };
  platform.onWait = [&](WaitFor what) {
    if (pollSent && waitsFor(what, WaitFor::Keys)) inMainLoop = true;
    if (waitsFor(what, WaitFor::Keys)) pollSent = false;
    for (const ClientId id : clients.connections()) {
      if (clients.state(id) != ScriptedClients::State::Open) continue;
      check(model(id).heldAhead() <= kHeldBound,
            "the input held for a client ahead of its answers stays bounded", [&] {
              return "client " + std::to_string(id) + " has " +
                     std::to_string(model(id).heldAhead()) + " bytes held";
            });
    }
  };
  Screen shown;
  platform.console().onPresent = [&](const Screen& screen) { shown = screen; };
  platform.onKeyWait = checkEveryClient;

  const bool ended = playUntilScriptEnds([&] { runProgram(platform); },
                                         "only the script's end comes out of the program");
  check(!ended, "the program never ends by itself: no key of the script quits it");
  checkEveryClient();

  check(panelBack, "the panel can always be brought back to its main loop", [&] {
    std::string rows;
    for (int row = 1; row <= Screen::kRows; ++row) rows += printable(shown.rowText(row)) + "\n";
    return rows;
  });
  check(shown.rowText(4, 48, static_cast<int>(kClosingPanelText.size())) == kClosingPanelText,
        "the panel goes on: the radio tuned on its front panel shows on it",
        [&] { return printable(shown.rowText(4)); });
  const std::vector<std::string>& closing = model(closingClient).answers();
  check(closing.size() == 2 && closing[0] == std::to_string(kClosingHertz) + "\n" &&
            closing[1].starts_with("get_info:\nInfo: Kenwood TS-450S shared by QUORVAN ") &&
            closing[1].ends_with("\nRPRT 0\n"),
        "the other clients go on: a new client's requests are answered from the radio", [&] {
          std::string text;
          for (const std::string& a : closing) text += "\"" + printable(a) + "\" ";
          return text;
        });
  return 0;
}
