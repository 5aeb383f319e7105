// Test helpers for talking to a SimulatedRadio: a fixed time, and sending text and getting all
// answers back as one string.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "sim/simulated_radio.hpp"

namespace quorvan::sim::testing {

inline const SimulatedRadio::TimePoint kStart = SimulatedRadio::TimePoint{} + std::chrono::hours(1);

inline std::string joined(const SimulatedRadio::Answers& answers) {
  std::string text;
  for (const std::string& answer : answers) text += answer;
  return text;
}

inline std::string talk(SimulatedRadio& radio, std::string_view bytes,
                        SimulatedRadio::TimePoint now = kStart) {
  return joined(radio.receive(bytes, now));
}

}  // namespace quorvan::sim::testing
