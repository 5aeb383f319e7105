// The radio's status as the operations take it between answers: its latest IF report, under
// what the memory write's keyed-in dialogue put in its place until the next answer (the frequency
// and mode typed, split off), and the tone number as the panel's tone area last took it.
#pragma once

#include <optional>

#include "protocol/radio_codes.hpp"

namespace quorvan {

struct ProgramState;

// The memory write's keyed-in values. Each holds until the next answer replaces what it stands
// for: the frequency at every answer, the mode and split only once an IF report is known (an
// answer before the first one is abandoned before them).
struct KeyedInStatus {
  std::optional<long> frequencyUnits;  // in 10 Hz units, the 10 MHz to the 10 Hz digit
  std::optional<Mode> mode;
  bool simplex = false;  // split off
};

// The tone number as the tone area last took it: the IF report's, or that of an MR answer just
// completed, which may be left blank; nothing before the area first took one. The tone keys step
// from it and the memory write stores it in the form it was taken in, so the three are told apart.
struct ToneTaken {
  bool taken = false;
  std::optional<int> number;  // none: an MR answer's blanks
};

// Each none before the first IF report, unless the keyed-in dialogue gave it.
std::optional<Mode> modeInUse(const ProgramState& state);
std::optional<bool> splitInUse(const ProgramState& state);
// The frequency the memory write stores, in 10 Hz units.
std::optional<long> frequencyUnitsInUse(const ProgramState& state);

// The 10 MHz to the 10 Hz digits of a frequency in hertz, as a count of 10 Hz units: what the
// panel shows and the memory write stores (the 1 Hz digit and the 100 MHz digits are not part of
// them).
constexpr long shownUnitsOf(long long hertz) {
  return static_cast<long>(hertz / 10 % 10'000'000);
}

}  // namespace quorvan
