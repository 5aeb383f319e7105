// Keeping what the answer processing paints on the three frequency rows: the row in use from the
// IF report, the rows out of use from the radio's FA, FB and MR answers. The panel paints the
// rows again from it when it comes back from a full-screen sub-screen.
#pragma once

#include "context/frequency_rows.hpp"
#include "protocol/radio_answer.hpp"

namespace quorvan {

// What the line and mode steps have just painted from the IF report (lineRow: the row the mode
// went to, 0 for none).
void rememberActiveRow(FrequencyRows& rows, const IfReport& status, int lineRow);
// A VFO row painted from an FA or FB answer; its mode is not part of the answer.
void rememberVfoRow(FrequencyRows& rows, Vfo vfo, long long hertz);
// The memory row painted from an MR answer.
void rememberMemoryRow(FrequencyRows& rows, int channel, long long hertz, Mode mode);

}  // namespace quorvan
