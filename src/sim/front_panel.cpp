/*
 * Carries out one typed line on the simulated radio. The line is split into a verb and a value,
 * both folded to lower case, and the verb selects the radio call. An accepted line returns a
 * confirmation with the answers that call gave; a refused one returns a message with no answers
 * and calls no setter on the radio.
 */
#include "sim/front_panel.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace quorvan::sim {

namespace {

constexpr std::string_view kUsage =
    "? panel: a MHZ | b MHZ | mode lsb|usb|cw|fm|am|fsk|cwr|fskr | vfo a|b|mem | ch NN | tx | rx";

struct ModeName {
  std::string_view name;
  Mode mode;
};

// Names must be in lower case, as they are compared with the folded value.
constexpr auto kModeNames = std::to_array<ModeName>({{"lsb", Mode::Lsb},
                                                     {"usb", Mode::Usb},
                                                     {"cw", Mode::Cw},
                                                     {"fm", Mode::Fm},
                                                     {"am", Mode::Am},
                                                     {"fsk", Mode::Fsk},
                                                     {"cwr", Mode::CwReverse},
                                                     {"fskr", Mode::FskReverse}});

constexpr std::string_view kOutOfRange = "? the dial runs from 0.5 to 30 MHz";

// A frequency in megahertz as typed, in hertz; none for text that is not a number in range.
std::optional<std::uint64_t> hertzOf(const std::string& mhz) {
  char* end = nullptr;
  const double value = std::strtod(mhz.c_str(), &end);
  // Refuses text without a number and trailing characters, as in "14.2x". The negated comparison
  // also catches NaN, and the upper bound keeps infinity and huge values away from the rounding.
  if (end == mhz.c_str() || *end != '\0' || !(value > 0.0) || value >= 100.0) return std::nullopt;
  // Rounded, since the product may fall just under a whole hertz and a plain cast would lose one.
  return static_cast<std::uint64_t>(std::llround(value * 1e6));
}

PanelResult done(std::string reply, SimulatedRadio::Answers answers) {
  return PanelResult{true, std::move(reply), std::move(answers)};
}

}  // namespace

PanelResult applyPanelLine(SimulatedRadio& radio, std::string_view line) {
  std::istringstream words{std::string(line)};
  std::string verb, value, extra;
  // The third word is read only so that a line with too many words can be refused; missing words
  // stay empty.
  words >> verb >> value >> extra;
  for (char& c : verb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const PanelResult refused{false, std::string(kUsage), {}};
  if (verb.empty() || !extra.empty()) return refused;

  if ((verb == "a" || verb == "b") && !value.empty()) {
    const auto hz = hertzOf(value);
    if (!hz) return refused;
    // A number under 100 that cannot be tuned gets the range message, while 150 was already
    // refused with the usage line.
    if (!tunable(*hz)) return PanelResult{false, std::string(kOutOfRange), {}};
    auto answers = verb == "a" ? radio.setVfoAFrequency(*hz) : radio.setVfoBFrequency(*hz);
    return done("VFO " + std::string(verb == "a" ? "A" : "B") + " " + std::to_string(*hz) + " Hz",
                std::move(answers));
  }
  if (verb == "mode") {
    for (const ModeName& m : kModeNames) {
      if (m.name == value) return done("mode " + value, radio.setMode(m.mode));
    }
    return refused;
  }
  if (verb == "vfo") {
    if (value == "a") return done("receive on VFO A", radio.setReceiveFunction(Function::VfoA));
    if (value == "b") return done("receive on VFO B", radio.setReceiveFunction(Function::VfoB));
    if (value == "mem") {
      return done("receive on the memory channel", radio.setReceiveFunction(Function::Memory));
    }
    return refused;
  }
  // One or two digits, with no sign, keep the channel within 0 to 99, so the conversion cannot
  // overflow; "07" selects channel 7.
  if (verb == "ch" && value.size() >= 1 && value.size() <= 2 &&
      value.find_first_not_of("0123456789") == std::string::npos) {
    const int channel = std::atoi(value.c_str());
    return done("memory channel " + value, radio.selectMemoryChannel(channel));
  }
  // With a value after it, tx or rx falls through to the refusal below.
  if (verb == "tx" && value.empty()) return done("transmitting", radio.setTransmitting(true));
  if (verb == "rx" && value.empty()) return done("receiving", radio.setTransmitting(false));
  return refused;
}

}  // namespace quorvan::sim
