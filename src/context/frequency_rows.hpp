// What the radio last reported of each of the panel's three frequency rows (VFO A, VFO B, the
// memory channel), as the rows show it: the panel paints them again from here when it comes back
// from a full-screen sub-screen, so that a row not in use keeps what is known of it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "protocol/radio_codes.hpp"

namespace quorvan {

struct FrequencyRow {
  bool shown = false;         // its label and frequency have been painted
  long long hertz = 0;        // the frequency painted from column 48
  int channel = 0;            // the memory row's channel number
  bool emptyChannel = false;  // the memory row shows the empty-channel placeholder
  std::optional<Mode> mode;   // the mode last painted on the row; none yet
};

struct FrequencyRows {
  static constexpr std::size_t kVfoA = 0, kVfoB = 1, kMemory = 2;
  // The screen row of each, from row 4 down.
  static constexpr int kFirstRow = 4;

  std::array<FrequencyRow, 3> rows{};
  // The rows not in use that nothing is known of have been asked for, once in a run.
  bool asked = false;

  // The row of what the radio receives on.
  static constexpr std::size_t indexOf(RadioFunction function) {
    return static_cast<std::size_t>(codeOf(function) - codeOf(RadioFunction::VfoA));
  }
  FrequencyRow& of(RadioFunction function) { return rows[indexOf(function)]; }
  FrequencyRow* onScreenRow(int row) {
    if (row < kFirstRow || row >= kFirstRow + static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(row - kFirstRow)];
  }
};

}  // namespace quorvan
