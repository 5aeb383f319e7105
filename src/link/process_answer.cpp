#include "link/process_answer.hpp"

#include "base/basic_text.hpp"
#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/filter_fields.hpp"
#include "display/meters.hpp"
#include "display/model_identification.hpp"
#include "display/status_fields.hpp"
#include "protocol/if_parsing.hpp"

namespace quorvan {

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

  rx.rxBuffer.clear();
}

}  // namespace quorvan
