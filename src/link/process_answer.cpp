#include "link/process_answer.hpp"

#include "base/basic_text.hpp"
#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/filter_fields.hpp"
#include "display/meters.hpp"
#include "display/model_identification.hpp"
#include "display/status_fields.hpp"
#include "link/frequency_row_reports.hpp"
#include "protocol/if_parsing.hpp"
#include "protocol/memory_report.hpp"

namespace quorvan {

namespace {

// The radio's word on a row not in use (asked for when a client of the shared port changed
// it) shows on that row.
void paintRowsOutOfUse(Context& ctx, const std::string& answer) {
  const IfStatus& st = ctx.state().ifStatus;
  const std::string head = answer.substr(0, 2);
  if ((head == "FA" || head == "FB") && answer.size() == 2 + 11) {
    const char function = head == "FA" ? '0' : '1';
    if (st.functionDigit != std::string(1, function)) {
      paintVfoRow(ctx.screen(), function, leadingNumber(answer.substr(2)));
      rememberVfoRow(ctx.state().frequencyRows, function, leadingNumber(answer.substr(2)));
    }
    return;
  }
  if (head != "MR") return;
  const auto* report = std::get_if<MemoryReport>(&ctx.state().reception.answer);
  if (report == nullptr || report->transmitPart || st.functionDigit == "2") return;
  if (report->channel != channelIndexOf(ctx.state().reception.answers.ifText())) return;
  paintMemoryRow(ctx.screen(), st.channelDigits, report->hertz, std::string(1, codeOf(report->mode)));
  rememberMemoryRow(ctx.state().frequencyRows, st.channelDigits, report->hertz,
                    std::string(1, codeOf(report->mode)));
}

}  // namespace

void processAnswer(Context& ctx) {
  Screen& s = ctx.screen();
  ProgramState& state = ctx.state();
  Reception& rx = state.reception;
  IfStatus& st = state.ifStatus;
  const std::string answer = rx.rxBuffer;  // the answer that has just completed
  const std::string ifText = rx.answers.ifText();

  st.functionDigit = functionDigitOf(ifText);
  paintReportedIndicator(s, answer);
  // Taken from the answer that completed, never from the stored IF answer: an old report must
  // not outweigh what a key sent after it.
  state.functionStates.takeAnswer(answer);

  takeFrequency(st, ifText);

  st.channelDigits = channelDigitsOf(ifText);
  paintChannelNotes(s, state.memoryTable, channelIndexOf(ifText), st.functionDigit);

  const int lineRow = paintFrequencyLine(s, st, ifText);

  if (ifText.empty()) {
    // Nothing can be interpreted before the first IF answer: the failure routing asks the
    // radio for one.
    rx.rxBuffer.clear();
    throw Failure(FailureCode::IllegalFunctionCall, "answer before the first IF answer");
  }
  st.modeDigit = modeDigitOf(ifText);
  paintMode(s, lineRow, st.modeDigit);
  rememberActiveRow(state.frequencyRows, st, ifText, lineRow);

  st.splitDigit = splitDigitOf(ifText);
  paintMarkerAndSplit(s, st.functionDigit, st.splitDigit);

  std::string mrToneDigits;
  const bool isMr = answer.rfind("MR", 0) == 0;
  if (isMr) mrToneDigits = fieldAt(answer, 21, 2);
  paintToneArea(s, st, ifText, isMr ? &mrToneDigits : nullptr);

  st.ritDigit = ritDigitOf(ifText);
  st.xitDigit = xitDigitOf(ifText);
  st.ritOffsetText = ritOffsetTextOf(ifText);
  paintRitXit(s, st);

  showSMeter(ctx, answer);

  st.txRxDigit = txRxDigitOf(ifText);
  paintTransmit(s, st.txRxDigit);

  showFiltersAndPitch(ctx);
  showMeterReading(ctx, answer);
  showModelName(ctx, answer);
  paintRowsOutOfUse(ctx, answer);

  rx.rxBuffer.clear();
}

}  // namespace quorvan
