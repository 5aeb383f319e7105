// The scan's band edges and its single steps.
#include "sim/scanner.hpp"

#include <array>

namespace quorvan::sim {

namespace {

// Each stepScan call moves the state once and leaves timing to the caller. No starting point is
// remembered: a VFO step finds its range afresh from the present frequency, and a memory step
// searches on from the current channel.
constexpr auto kAmateurBands = std::to_array<FrequencyRange>({
    {1'800'000, 2'000'000},
    {3'500'000, 4'000'000},
    {7'000'000, 7'300'000},
    {10'100'000, 10'150'000},
    {14'000'000, 14'350'000},
    {18'068'000, 18'168'000},
    {21'000'000, 21'450'000},
    {24'890'000, 24'990'000},
    {28'000'000, 29'700'000},
});
// The whole of what the radio tunes; a scan stepping onto 30 MHz itself starts again at the
// bottom.
constexpr FrequencyRange kGeneralCoverage{kLowestFrequency, kHighestFrequency};

bool contains(const FrequencyRange& range, std::uint64_t frequency) {
  return frequency >= range.low && frequency < range.high;
}

}  // namespace

FrequencyRange scanRangeFor(std::uint64_t frequency) {
  for (const FrequencyRange& band : kAmateurBands) {
    if (contains(band, frequency)) return band;
  }
  return kGeneralCoverage;
}

std::optional<int> nextScannedChannel(const RadioState& state) {
  // Counting up to kChannelCount brings the current channel round as the last candidate. From
  // channel 10 in the start state, the search passes 99 and finds 0.
  for (int step = 1; step <= kChannelCount; ++step) {
    const int candidate = (state.channel + step) % kChannelCount;
    const MemoryChannel& channel = state.channels[candidate];
    if (!channel.empty() && !channel.lockout) return candidate;
  }
  return std::nullopt;
}

void stepScan(RadioState& state) {
  if (state.receiveFunction == Function::Memory) {
    if (const auto next = nextScannedChannel(state)) selectChannel(state, *next);
    return;
  }
  std::uint64_t& frequency = vfoFrequency(state, state.receiveFunction);
  // The range is taken before the frequency moves: 7,295,000 steps to 7,305,000, passes the band's
  // end and returns to 7,000,000. Looked up afterwards, it would be general coverage.
  const FrequencyRange range = scanRangeFor(frequency);
  frequency += kScanStepHz;
  if (frequency >= range.high) frequency = range.low;
}

}  // namespace quorvan::sim
