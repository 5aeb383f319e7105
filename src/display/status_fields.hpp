// The radio's state in the display window: the three frequency lines with the active marker and
// the mode, SPLIT, RIT, XIT and the offset, RCVE/XMIT, the tone area, the AIP, F.LOCK and
// FINE STEP indicators as the radio reports them, and the current channel's notes on the
// PromptLine. Each function is one painting step of the answer processing; they keep no state.
#pragma once

#include <string>
#include <string_view>

#include "context/frequency_rows.hpp"
#include "context/memory_table.hpp"
#include "protocol/if_status.hpp"
#include "screen/screen.hpp"

namespace quorvan {

// An answer "MX1", "MX0", "LK1", "LK0", "FS1" or "FS0" paints its indicator.
void paintReportedIndicator(Screen& s, std::string_view answer);
// The notes of the channel with the given index on row 13 (or a clear row 13).
void paintChannelNotes(Screen& s, const MemoryTable& table, long channelIndex,
                       std::string_view functionDigit);
// The active frequency line and the empty-channel placeholder. Returns the row written last,
// or 0 when nothing was written.
int paintFrequencyLine(Screen& s, const IfStatus& status, std::string_view ifText);
// The mode text on the given row (0: nothing is written).
void paintMode(Screen& s, int row, std::string_view modeDigit);
void paintMarkerAndSplit(Screen& s, std::string_view functionDigit, std::string_view splitDigit);
// The tone area. Takes ToneDigits and ToneNumber into status unless the area ends early (a
// memory channel without tone, an empty memory channel). mrToneDigits: the tone number of an
// MR answer that has just completed, which takes the place of the IF answer's.
void paintToneArea(Screen& s, IfStatus& status, std::string_view ifText,
                   const std::string* mrToneDigits);
void paintRitXit(Screen& s, const IfStatus& status);
void paintTransmit(Screen& s, std::string_view txRxDigit);

// The rows the IF report leaves out while another row is in use, painted in their usual form
// from what the radio reports of them: VFO A's or VFO B's frequency (an FA or FB answer; its
// mode is not part of it, so the mode cells stay), and the current memory channel's contents
// (an MR answer, with its mode).
void paintVfoRow(Screen& s, char functionDigit, long long hertz);
void paintMemoryRow(Screen& s, const std::string& channelDigits, long long hertz,
                    std::string_view modeDigit);
// The frequency as these rows show it, from the radio's hertz (the 10 MHz to 10 Hz digits).
std::string shownFrequency(long long hertz);

// A frequency row (4, 5 or 6) painted again from what is known of it, as the painters above
// left it: label, frequency or the empty-channel placeholder, and mode, each where known.
void paintKnownFrequencyRow(Screen& s, int row, const FrequencyRow& known);

// The 5-character text and colour of a mode digit; empty text for an unknown digit.
struct ModeText {
  std::string_view text;
  int colour;
};
ModeText modeTextOf(std::string_view modeDigit);

}  // namespace quorvan
