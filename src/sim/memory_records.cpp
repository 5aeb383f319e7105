// Reading the MR/MW parameters and storing memory records.
#include "sim/memory_records.hpp"

#include <algorithm>

#include "sim/cat_fields.hpp"

namespace quorvan::sim {

namespace {

// Reads the parameters of the memory commands and puts a finished record into a channel.
// parseMemoryWrite sorts out all-space input, checks the length and passes the first four
// characters to parseMemoryAddress. The kind becomes Record only once the checks are done, so an
// early return leaves Invalid even if the address and frequency are already filled in; look at the
// kind first. The 21 characters are 4 for the address, 11 for the frequency, 5 flags and a space.
constexpr std::size_t kRecordLength = 21;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<MemoryAddress> parseMemoryAddress(std::string_view params) {
  if (params.size() != 4) return std::nullopt;
  const auto part = parseSwitch(params.substr(0, 1));
  const char bank = params[1];
  const auto channel = parseNumber(params.substr(2, 2), 2, 0, kChannelCount - 1);
  if (!part || (bank != ' ' && bank != '0') || !channel) return std::nullopt;
  return MemoryAddress{*part, *channel};
}

MemoryWrite parseMemoryWrite(std::string_view params) {
  MemoryWrite write;
  // all_of is true for an empty range, so without the empty check a command with no parameters
  // would count as Blank instead of Invalid.
  if (!params.empty() &&
      std::all_of(params.begin(), params.end(), [](char c) { return c == ' '; })) {
    write.kind = MemoryWrite::Kind::Blank;
    return write;
  }
  if (params.size() != kRecordLength || params.back() != ' ') return write;
  const auto address = parseMemoryAddress(params.substr(0, 4));
  const auto frequency = parseDigits(params.substr(4, 11));
  // A channel holds a frequency the radio tunes, or none (0 empties it).
  if (!address || !frequency || (*frequency != 0 && !tunable(*frequency))) return write;
  MemoryRecord& record = write.record;
  record.address = *address;
  record.frequency = *frequency;
  const std::string_view flags = params.substr(15, 5);
  if (*frequency == 0) {
    // An emptying record carries no meaning in its other fields; they need only be digits.
    if (!std::all_of(flags.begin(), flags.end(), isDigit)) return write;
    write.kind = MemoryWrite::Kind::Record;
    return write;
  }
  const auto mode = operatingModeFromDigit(flags[0]);
  const auto lockout = parseSwitch(flags.substr(1, 1));
  const auto toneOn = parseSwitch(flags.substr(2, 1));
  const auto tone = parseNumber(flags.substr(3, 2), 2, 0, kHighestToneNumber);
  // Tone number 00 is accepted while the tone is off; with the tone on it has to be 01-38.
  if (!mode || !lockout || !toneOn || !tone || (*toneOn && *tone < kLowestToneNumber)) {
    return write;
  }
  record.mode = *mode;
  record.lockout = *lockout;
  record.toneOn = *toneOn;
  record.toneNumber = *tone;
  write.kind = MemoryWrite::Kind::Record;
  return write;
}

void storeMemoryRecord(MemoryChannel& channel, const MemoryRecord& record) {
  if (record.address.transmitPart) {
    channel.transmitFrequency = record.frequency;
    channel.transmitMode = record.frequency == 0 ? Mode::None : record.mode;
    return;
  }
  // Starting from a fresh channel also clears the transmit part, so a split channel needs its
  // receive part stored first and its transmit part second.
  channel = MemoryChannel{};
  if (record.frequency == 0) return;
  channel.frequency = record.frequency;
  channel.mode = record.mode;
  channel.lockout = record.lockout;
  channel.toneOn = record.toneOn;
  channel.toneNumber = record.toneNumber;
}

}  // namespace quorvan::sim
