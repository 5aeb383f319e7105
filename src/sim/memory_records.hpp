// The parameters of the memory commands: which channel MR reads, and the record MW writes. A
// channel has a receive part (split digit 0) and, when split, a transmit part (split digit 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sim/radio_state.hpp"

namespace quorvan::sim {

struct MemoryAddress {
  bool transmitPart = false;
  int channel = 0;
};

// "0 05": split digit, a space (or '0'), two channel digits.
std::optional<MemoryAddress> parseMemoryAddress(std::string_view params);

struct MemoryRecord {
  MemoryAddress address;
  std::uint64_t frequency = 0;  // 0 empties the channel (or, for the transmit part, ends split)
  Mode mode = Mode::None;
  bool lockout = false;
  bool toneOn = false;
  int toneNumber = 0;
};

struct MemoryWrite {
  enum class Kind {
    Blank,    // only spaces ("MW  ;"): taken, changes nothing
    Invalid,  // anything malformed: refused
    Record,
  };
  Kind kind = Kind::Invalid;
  MemoryRecord record;
};

// Address, frequency (11 digits), mode, lockout, tone, tone number (2 digits) and a space.
MemoryWrite parseMemoryWrite(std::string_view params);

// Stores the record: the receive part replaces the whole channel, the transmit part only the
// channel's transmit frequency and mode.
void storeMemoryRecord(MemoryChannel& channel, const MemoryRecord& record);

}  // namespace quorvan::sim
