// The simulated radio's command parser, fed any bytes, interleaved with front-panel lines and
// the passing of time. Two radios get the same bytes, one all at once, the other byte by byte.
// Whatever comes in:
//   - every answer has exactly one ";", at its end, after a head of two capital letters (or
//     the refusal "?;"); IF answers have their 38 characters and MR answers their 24; and each
//     is in the layout the program believes (protocol/answer_layouts);
//   - the radio only ever holds what the TS-450S can: VFO and memory frequencies from 500 kHz
//     to 30 MHz (or an empty channel), and filter codes the radio has;
//   - the answers do not depend on how the bytes were cut into reads: both radios give the same
//     answers and end in the same state. Only the order of the IF answers may differ, since
//     auto-information comes after the answers to the same read.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "harness/fuzz_check.hpp"
#include "protocol/answer_layouts.hpp"
#include "sim/cat_answers.hpp"
#include "sim/front_panel.hpp"
#include "sim/simulated_radio.hpp"

using namespace quorvan;
using namespace quorvan::fuzz;
using quorvan::sim::SimulatedRadio;

namespace {

bool isCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

void checkAnswers(const SimulatedRadio::Answers& answers) {
  for (const std::string& a : answers) {
    check(!a.empty() && a.find(';') == a.size() - 1,
          "every answer has exactly one \";\", at its end",
          [&] { return std::string(printable(a)); });
    check(a == "?;" || (a.size() >= 3 && isCapital(a[0]) && isCapital(a[1])),
          "every answer starts with a head of two capital letters, or is \"?;\"",
          [&] { return std::string(printable(a)); });
    if (a.starts_with("IF")) {
      check(a.size() == sim::kInformationLength + 1, "an IF answer has 38 characters",
            [&] { return std::string(printable(a)); });
    }
    if (a.starts_with("MR")) {
      check(a.size() == sim::kMemoryReadLength + 1, "an MR answer has 24 characters",
            [&] { return std::string(printable(a)); });
    }
    check(hasRadioLayout(std::string_view(a).substr(0, a.size() - 1)),
          "every answer has the layout the program believes",
          [&] { return std::string(printable(a)); });
  }
}

void checkState(const sim::RadioState& s) {
  check(sim::tunable(s.vfoAFrequency) && sim::tunable(s.vfoBFrequency),
        "both VFOs stay within 500 kHz to 30 MHz",
        [&] { return std::to_string(s.vfoAFrequency) + " " + std::to_string(s.vfoBFrequency); });
  for (const sim::MemoryChannel& c : s.channels) {
    check((c.frequency == 0 || sim::tunable(c.frequency)) &&
              (c.transmitFrequency == 0 || sim::tunable(c.transmitFrequency)),
          "memory channels hold frequencies the radio tunes, or none",
          [&] { return std::to_string(c.frequency) + " " + std::to_string(c.transmitFrequency); });
  }
  check(sim::knownFilterCode(s.filterCode1) && sim::knownFilterCode(s.filterCode2),
        "the filters are codes the radio has",
        [&] { return std::to_string(s.filterCode1) + " " + std::to_string(s.filterCode2); });
}

std::string joined(const SimulatedRadio::Answers& answers) {
  std::string text;
  for (const std::string& a : answers) text += a;
  return text;
}

// The answers other than IF in their order, then the IF answers in sorted order.
std::string inComparableOrder(const SimulatedRadio::Answers& answers) {
  std::string others;
  std::vector<std::string> information;
  for (const std::string& a : answers) {
    if (a.starts_with("IF")) {
      information.push_back(a);
    } else {
      others += a;
    }
  }
  std::sort(information.begin(), information.end());
  for (const std::string& a : information) others += a;
  return others;
}

}  // namespace

// Per step a control byte: bits 6-7 choose CAT bytes (0 or 1), a front-panel line (2) or time
// passing (3); bits 0-5 give the length less one (bytes follow), or the time in 100 ms.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SimulatedRadio whole(7);
  SimulatedRadio piecewise(7);
  SimulatedRadio::TimePoint now{};
  std::size_t at = 0;
  while (at < size) {
    checkState(whole.state());
    const std::uint8_t control = data[at++];
    const std::size_t n = std::min<std::size_t>((control & 0x3F) + 1u, size - at);
    const int kind = control >> 6;
    if (kind == 3) {
      now += std::chrono::milliseconds(100) * ((control & 0x3F) + 1);
      const auto a = whole.advance(now);
      checkAnswers(a);
      check(joined(a) == joined(piecewise.advance(now)), "both radios scan alike");
      continue;
    }
    const std::string bytes(reinterpret_cast<const char*>(data + at), n);
    at += n;
    if (kind == 2) {
      const sim::PanelResult a = sim::applyPanelLine(whole, bytes);
      const sim::PanelResult b = sim::applyPanelLine(piecewise, bytes);
      checkAnswers(a.answers);
      check(!a.reply.empty(), "every front-panel line gets a reply");
      check(joined(a.answers) == joined(b.answers), "both radios follow the front panel alike");
      continue;
    }
    const auto a = whole.receive(bytes, now);
    checkAnswers(a);
    SimulatedRadio::Answers b;
    for (const char c : bytes) {
      for (std::string& answer : piecewise.receive(std::string_view(&c, 1), now)) {
        b.push_back(std::move(answer));
      }
    }
    check(inComparableOrder(a) == inComparableOrder(b),
          "the answers do not depend on how the bytes were cut", [&] {
            return std::string(printable(bytes) + ": " + printable(joined(a)) + " against " +
                               printable(joined(b)));
          });
  }
  check(whole.state() == piecewise.state(), "both radios end in the same state");
  checkState(whole.state());
  return 0;
}
