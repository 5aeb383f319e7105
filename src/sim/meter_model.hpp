// The meters of the simulated TS-450S: an S-meter that shows band noise plus stations on some
// frequencies, and the power, SWR, COMP and ALC readings while transmitting. Every reading is
// 0-30 and depends only on the seed, the radio's state and the time, never on the host.
#pragma once

#include <chrono>
#include <cstdint>

#include "sim/radio_state.hpp"

namespace quorvan::sim {

inline constexpr int kFullScale = 30;

struct MeterReadings {
  int signal = 0;  // SM: S-meter while receiving, output power while transmitting
  int swr = 0;     // RM1, nonzero only while transmitting
  int comp = 0;    // RM2
  int alc = 0;     // RM3
};

class MeterModel {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  explicit MeterModel(std::uint32_t seed);

  MeterReadings read(const RadioState& state, TimePoint now) const;

  // Band noise, 3-8, flickering every 250 ms.
  int bandNoise(std::uint64_t frequency, TimePoint now) const;
  // The strongest station heard at the frequency (0 when none), fading slowly.
  int stationStrength(std::uint64_t frequency, TimePoint now) const;

 private:
  std::uint64_t hash(std::uint64_t a, std::uint64_t b, std::uint64_t c) const;

  std::uint64_t seed_;
};

}  // namespace quorvan::sim
