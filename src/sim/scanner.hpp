// One step of the TS-450S scan: on a VFO the receive frequency moves up 10 kHz and wraps within
// its amateur band (or the radio's whole range, 500 kHz to 30 MHz); on memory the next filled
// channel that is not locked out is recalled.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "sim/radio_state.hpp"

namespace quorvan::sim {

inline constexpr std::chrono::milliseconds kScanStepInterval{500};
inline constexpr std::uint64_t kScanStepHz = 10'000;

struct FrequencyRange {
  std::uint64_t low = 0;   // first frequency of the range
  std::uint64_t high = 0;  // first frequency past it
};

// The range a VFO scan starting at the frequency stays in.
FrequencyRange scanRangeFor(std::uint64_t frequency);

// The channel a memory scan moves to from the current one (the current one when no other is
// filled and open; nothing when none is).
std::optional<int> nextScannedChannel(const RadioState& state);

void stepScan(RadioState& state);

}  // namespace quorvan::sim
