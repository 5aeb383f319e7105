/*
 * Each lookup prefers the keyed-in value, then the latest status report, and gives none without
 * either.
 */
#include "context/status_in_use.hpp"

#include "context/program_state.hpp"

namespace quorvan {

std::optional<Mode> modeInUse(const ProgramState& state) {
  if (state.keyedIn.mode) return state.keyedIn.mode;
  const auto& status = state.reception.reports.status;
  if (!status) return std::nullopt;
  return status->mode;
}

std::optional<bool> splitInUse(const ProgramState& state) {
  // The flag can only force split off; when false, the report decides.
  if (state.keyedIn.simplex) return false;
  const auto& status = state.reception.reports.status;
  if (!status) return std::nullopt;
  return status->split;
}

std::optional<long> frequencyUnitsInUse(const ProgramState& state) {
  if (state.keyedIn.frequencyUnits) return state.keyedIn.frequencyUnits;
  const auto& status = state.reception.reports.status;
  if (!status) return std::nullopt;
  // A report of 14,195,006 Hz gives 1,419,500, the unit keyed-in values already have.
  return shownUnitsOf(status->hertz);
}

}  // namespace quorvan
