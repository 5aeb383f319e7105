/*
 * Turns the radio status held in ProgramState into digit text for commands, giving an empty string
 * where a value is not known, so that callers can join the fields without testing each one.
 */
#include "operations/status_digits.hpp"

#include <cstdio>
#include <optional>

#include "context/program_state.hpp"

namespace quorvan {

namespace {

// The width only pads: channel 7 at width 2 gives "07", but a longer number keeps all its digits.
std::string digitsOf(std::optional<long> value, int digits) {
  if (!value) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%0*ld", digits, *value);
  return text;
}

}  // namespace

std::string splitDigit(const ProgramState& state) {
  const std::optional<bool> split = splitInUse(state);
  if (!split) return {};
  return *split ? "1" : "0";
}

std::string channelDigits(const ProgramState& state) {
  // Taken straight from the report, not through an in-use helper like split, frequency and mode.
  const auto& status = state.reception.reports.status;
  return digitsOf(status ? std::optional<long>(status->channel) : std::nullopt, 2);
}

std::string frequencyDigits(const ProgramState& state) {
  return digitsOf(frequencyUnitsInUse(state), 7);
}

std::string modeDigit(const ProgramState& state) {
  const std::optional<Mode> mode = modeInUse(state);
  if (!mode) return {};
  return std::string(1, codeOf(*mode));
}

std::string toneDigits(const ProgramState& state) {
  const ToneTaken& tone = state.toneTaken;
  if (!tone.taken) return {};
  if (!tone.number) return "**";
  return digitsOf(*tone.number, 2);
}

}  // namespace quorvan
