// The radio's state in the display window: the three frequency lines with the active marker and
// the mode, SPLIT, RIT, XIT and the offset, RCVE/XMIT, the tone area, the AIP, F.LOCK and
// FINE STEP indicators as the radio reports them, and the current channel's notes on the
// PromptLine. Each function is one painting step of the answer processing, from the radio's
// values (protocol/radio_answer); the texts are status_texts'.
#pragma once

#include "context/frequency_rows.hpp"
#include "context/memory_table.hpp"
#include "context/status_in_use.hpp"
#include "protocol/radio_answer.hpp"
#include "screen/screen.hpp"

namespace quorvan {

// An MX, LK or FS answer paints its indicator.
void paintReportedIndicator(Screen& s, const RadioAnswer& answer);
// The notes of the channel with the given index on row 13 (or a clear row 13); onMemory: the
// radio receives on a memory channel.
void paintChannelNotes(Screen& s, const MemoryTable& table, int channelIndex, bool onMemory);
// The active frequency line and the empty-channel placeholder (none before the first IF
// report). Returns the row written last, or 0 when nothing was written.
int paintFrequencyLine(Screen& s, const IfReport* status);
// The mode text on the given row (0: nothing is written).
void paintMode(Screen& s, int row, Mode mode);
void paintMarkerAndSplit(Screen& s, const IfReport& status);
// The tone area. Takes the tone number into `taken` unless the area ends early (a memory channel
// without tone, an empty memory channel). justRead: an MR answer that has just completed, whose
// tone number takes the place of the IF report's.
void paintToneArea(Screen& s, const IfReport& status, const MemoryReport* justRead,
                   ToneTaken& taken);
void paintRitXit(Screen& s, const IfReport& status);
void paintTransmit(Screen& s, const IfReport& status);

// The rows the IF report leaves out while another row is in use, painted in their usual form
// from what the radio reports of them: VFO A's or VFO B's frequency (an FA or FB answer; its
// mode is not part of it, so the mode cells stay), and the current memory channel's contents
// (an MR answer, with its mode).
void paintVfoRow(Screen& s, Vfo vfo, long long hertz);
void paintMemoryRow(Screen& s, int channel, long long hertz, Mode mode);

// A frequency row (4, 5 or 6) painted again from what is known of it, as the painters above
// left it: label, frequency or the empty-channel placeholder, and mode, each where known.
void paintKnownFrequencyRow(Screen& s, int row, const FrequencyRow& known);

// The frequency below which the radio's report is an empty memory channel's.
inline constexpr long long kEmptyChannelBelowHz = 1000;

}  // namespace quorvan
