// Deterministic meter readings from a seeded hash of frequency and time.
#include "sim/meter_model.hpp"

#include <algorithm>
#include <array>

namespace quorvan::sim {

namespace {

// Readings are hashed, not stored: the seed, a salt, a time bucket and sometimes a frequency or
// slot number go through mix, and a remainder of the result picks a value from a small range.
// While receiving, read takes the louder of noise and station at the listening frequency; while
// transmitting, it draws the meters from one hash per 150 ms. Nothing changes between calls, so
// they may come in any order.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::uint64_t millisecondsOf(MeterModel::TimePoint now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  return static_cast<std::uint64_t>(ms.count());
}

std::uint64_t distance(std::uint64_t a, std::uint64_t b) {
  return a > b ? a - b : b - a;
}

// Stations anyone tuning the start frequencies and memories will find.
struct Beacon {
  std::uint64_t frequency;
  int strength;
};
constexpr auto kBeacons = std::to_array<Beacon>({
    {3'573'000, 12},
    {7'074'000, 16},
    {14'195'000, 22},
    {29'620'000, 18},
});

// Stations sit in 3 kHz slots; a quarter of the slots hold one.
constexpr std::uint64_t kSlotHz = 3000;
// A station's reading drops by one for every this many Hz off its centre.
constexpr std::uint64_t kSkirtHzPerStep = 120;

int skirt(int strength, std::uint64_t offHz) {
  // The cap is applied before narrowing to int, so a distant station cannot overflow it. Strength
  // 22 heard 600 Hz off centre gives 22 - 5 = 17.
  const auto drop = static_cast<int>(std::min<std::uint64_t>(offHz / kSkirtHzPerStep, 100));
  return std::max(0, strength - drop);
}

enum Salt : std::uint64_t { NoiseSalt = 1, SlotSalt, FadeSalt, BeaconFadeSalt, TransmitSalt };

}  // namespace

MeterModel::MeterModel(std::uint32_t seed) : seed_(mix(seed)) {}

// Nesting the calls makes argument order count, and a different salt in first place keeps draws
// for the same tick or slot apart.
std::uint64_t MeterModel::hash(std::uint64_t a, std::uint64_t b, std::uint64_t c) const {
  return mix(seed_ ^ mix(a ^ mix(b ^ mix(c))));
}

int MeterModel::bandNoise(std::uint64_t frequency, TimePoint now) const {
  return 3 + static_cast<int>(hash(NoiseSalt, millisecondsOf(now) / 250, frequency / 500) % 6);
}

int MeterModel::stationStrength(std::uint64_t frequency, TimePoint now) const {
  const std::uint64_t fadeTick = millisecondsOf(now) / 1500;
  int strongest = 0;
  for (const Beacon& beacon : kBeacons) {
    const int fade = static_cast<int>(hash(BeaconFadeSalt, beacon.frequency, fadeTick) % 3) - 1;
    strongest =
        std::max(strongest, skirt(beacon.strength + fade, distance(frequency, beacon.frequency)));
  }
  const std::uint64_t slot = frequency / kSlotHz;
  // A centre can lie anywhere in its slot, so a station just across a border may be the nearest:
  // 7,074,000 Hz is in slot 2358, and 2357 to 2359 are searched. Slot 0 has no lower neighbour,
  // and subtracting would wrap.
  for (std::uint64_t s = slot == 0 ? 0 : slot - 1; s <= slot + 1; ++s) {
    const std::uint64_t h = hash(SlotSalt, s, 0);
    if (h % 4 != 0) continue;
    // The test above leaves the two lowest bits of h at zero, so centre and strength use higher
    // ones.
    const std::uint64_t centre = s * kSlotHz + (h >> 8) % kSlotHz;
    const int strength = 10 + static_cast<int>((h >> 16) % 19);
    const int fade = static_cast<int>(hash(FadeSalt, s, fadeTick) % 5) - 2;
    strongest = std::max(strongest, skirt(strength + fade, distance(frequency, centre)));
  }
  return std::min(strongest, kFullScale);
}

MeterReadings MeterModel::read(const RadioState& state, TimePoint now) const {
  MeterReadings readings;
  if (!state.transmitting) {
    const std::uint64_t frequency = listeningFrequency(state);
    readings.signal = std::clamp(
        std::max(bandNoise(frequency, now), stationStrength(frequency, now)), 0, kFullScale);
    return readings;
  }
  const std::uint64_t h = hash(TransmitSalt, millisecondsOf(now) / 150, 0);
  const Mode mode = transmitMode(state);
  // AM counts as voice for COMP, but its power has its own branch, 10-12.
  const bool voice = mode == Mode::Lsb || mode == Mode::Usb || mode == Mode::Am;
  if (mode == Mode::Am) {
    readings.signal = 10 + static_cast<int>(h % 3);
  } else if (voice) {
    readings.signal = 8 + static_cast<int>(h % 19);  // speech peaks
  } else {
    readings.signal = 26 + static_cast<int>(h % 3);  // steady carrier
  }
  readings.swr = 2 + static_cast<int>((h >> 8) % 2);
  readings.comp = voice ? 6 + static_cast<int>((h >> 16) % 10) : 0;
  readings.alc = 4 + static_cast<int>((h >> 24) % 8);
  return readings;
}

}  // namespace quorvan::sim
