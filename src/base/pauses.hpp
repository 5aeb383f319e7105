// How long the program's pauses last. The program counts its pauses in steps of an empty loop;
// these are the lengths in time we give them. During the pauses received radio data is still
// handled, except in the meter pauses, which run inside the answer handling itself.
#pragma once

#include <chrono>

namespace quorvan::pauses {

using std::chrono::milliseconds;

inline constexpr milliseconds kAfterKey{40};       // after each key press, before its action
inline constexpr milliseconds kDateTime{2500};     // the date and time stay on the panel
inline constexpr milliseconds kSMeterBar{150};     // an S/PWR bar before the next answer
inline constexpr milliseconds kMeterReading{600};  // the selected meter's bar stays visible
inline constexpr milliseconds kBetweenBeeps{120};  // so that two beeps are heard as two

}  // namespace quorvan::pauses
