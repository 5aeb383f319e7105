#include "link/frequency_row_reports.hpp"

#include "display/status_fields.hpp"
#include "display/status_texts.hpp"

namespace quorvan {

namespace {

// A mode that paints nothing leaves the mode the row showed.
void rememberMode(FrequencyRow& row, Mode mode) {
  if (!modeTextOf(mode).text.empty()) row.mode = mode;
}

}  // namespace

void rememberActiveRow(FrequencyRows& rows, const IfReport& status, int lineRow) {
  FrequencyRow& memory = rows.rows[FrequencyRows::kMemory];
  FrequencyRow& active = rows.of(status.function);
  active.shown = true;
  active.hertz = status.hertz;
  if (&active == &memory) {
    memory.channel = status.channel;
    memory.emptyChannel = false;
  }
  if (status.hertz < kEmptyChannelBelowHz) memory.emptyChannel = true;
  if (FrequencyRow* row = rows.onScreenRow(lineRow)) rememberMode(*row, status.mode);
}

void rememberVfoRow(FrequencyRows& rows, Vfo vfo, long long hertz) {
  FrequencyRow& row = rows.rows[vfo == Vfo::A ? FrequencyRows::kVfoA : FrequencyRows::kVfoB];
  row.shown = true;
  row.hertz = hertz;
}

void rememberMemoryRow(FrequencyRows& rows, int channel, long long hertz, Mode mode) {
  FrequencyRow& row = rows.rows[FrequencyRows::kMemory];
  row.shown = true;
  row.channel = channel;
  row.emptyChannel = hertz < kEmptyChannelBelowHz;
  // The placeholder covers the frequency: the one shown before is kept beneath it.
  if (!row.emptyChannel) row.hertz = hertz;
  rememberMode(row, mode);
}

}  // namespace quorvan
