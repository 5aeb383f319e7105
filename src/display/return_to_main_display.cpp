/*
 * Redraws the frame first, since that clears the screen, and then paints the remembered frequency
 * rows into it.
 */
#include "display/return_to_main_display.hpp"

#include "display/main_display.hpp"
#include "display/status_fields.hpp"

namespace quorvan {

void returnToMainDisplay(Screen& s, const ProgramState& state) {
  redrawMainDisplay(s, state.stepLabel);
  const auto& status = state.reception.reports.status;
  const FrequencyRows& known = state.frequencyRows;
  for (std::size_t i = 0; i < known.rows.size(); ++i) {
    // Without a status report no row counts as in use.
    const bool inUse = status && FrequencyRows::indexOf(status->function) == i;
    if (!inUse) {
      paintKnownFrequencyRow(s, FrequencyRows::kFirstRow + static_cast<int>(i), known.rows[i]);
    }
  }
}

}  // namespace quorvan
