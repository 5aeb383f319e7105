// Keeping what the answer processing paints on the three frequency rows: the row in use from the
// IF report, the rows out of use from the radio's FA, FB and MR answers. The panel paints the
// rows again from it when it comes back from a full-screen sub-screen.
#pragma once

#include <string>
#include <string_view>

#include "context/frequency_rows.hpp"
#include "protocol/if_status.hpp"

namespace quorvan {

// What the line and mode steps have just painted from the IF report (lineRow: the row the mode
// went to, 0 for none).
void rememberActiveRow(FrequencyRows& rows, const IfStatus& status, std::string_view ifText,
                       int lineRow);
// A VFO row painted from an FA ('0') or FB ('1') answer; its mode is not part of the answer.
void rememberVfoRow(FrequencyRows& rows, char functionDigit, long long hertz);
// The memory row painted from an MR answer.
void rememberMemoryRow(FrequencyRows& rows, const std::string& channelDigits, long long hertz,
                       const std::string& modeDigit);

}  // namespace quorvan
