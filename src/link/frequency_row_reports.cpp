#include "link/frequency_row_reports.hpp"

#include "display/status_fields.hpp"
#include "protocol/if_parsing.hpp"

namespace quorvan {

namespace {

// A mode digit that paints nothing leaves the mode the row showed.
void rememberMode(FrequencyRow& row, const std::string& modeDigit) {
  if (!modeTextOf(modeDigit).text.empty()) row.modeDigit = modeDigit;
}

}  // namespace

void rememberActiveRow(FrequencyRows& rows, const IfStatus& st, std::string_view ifText,
                       int lineRow) {
  FrequencyRow& memory = rows.rows[FrequencyRows::kMemory];
  if (FrequencyRow* active = rows.ofFunction(st.functionDigit)) {
    active->shown = true;
    active->frequencyText = st.freqText;
    if (active == &memory) {
      memory.channelDigits = st.channelDigits;
      memory.emptyChannel = false;
    }
  }
  if (reportsEmptyChannel(ifText)) memory.emptyChannel = true;
  if (FrequencyRow* row = rows.onScreenRow(lineRow)) rememberMode(*row, st.modeDigit);
}

void rememberVfoRow(FrequencyRows& rows, char functionDigit, long long hertz) {
  FrequencyRow& row = rows.rows[functionDigit == '0' ? FrequencyRows::kVfoA : FrequencyRows::kVfoB];
  row.shown = true;
  row.frequencyText = shownFrequency(hertz);
}

void rememberMemoryRow(FrequencyRows& rows, const std::string& channelDigits, long long hertz,
                       const std::string& modeDigit) {
  FrequencyRow& row = rows.rows[FrequencyRows::kMemory];
  row.shown = true;
  row.channelDigits = channelDigits;
  row.emptyChannel = hertz < 1000;
  if (!row.emptyChannel) row.frequencyText = shownFrequency(hertz);
  rememberMode(row, modeDigit);
}

}  // namespace quorvan
