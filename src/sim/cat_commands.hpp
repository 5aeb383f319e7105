// The CAT commands of the TS-450S: each takes its parameters, changes the radio's state or reads
// it, and gives the answer the radio would send. Set commands answer nothing; anything the radio
// cannot take answers "?;".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/meter_model.hpp"
#include "sim/radio_state.hpp"

namespace quorvan::sim {

inline constexpr std::string_view kRefusal = "?;";

// command: one command without its ';', in either letter case. Returns the answer text ending in
// ';', or nothing for a command that is taken silently.
std::optional<std::string> executeCommand(RadioState& state, std::string_view command,
                                          const MeterReadings& meters);

}  // namespace quorvan::sim
