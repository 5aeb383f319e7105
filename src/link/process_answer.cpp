#include "link/process_answer.hpp"

#include "base/failure.hpp"
#include "context/context.hpp"
#include "display/filter_fields.hpp"
#include "display/meters.hpp"
#include "display/model_identification.hpp"
#include "display/status_fields.hpp"
#include "link/frequency_row_reports.hpp"

namespace quorvan {

namespace {

// The radio's word on a row not in use (asked for when a client of the shared port changed
// it) shows on that row.
void paintRowsOutOfUse(Context& ctx, const IfReport& status, const RadioAnswer& answer) {
  FrequencyRows& rows = ctx.state().frequencyRows;
  if (const auto* vfo = std::get_if<VfoFrequency>(&answer)) {
    const RadioFunction function = vfo->vfo == Vfo::A ? RadioFunction::VfoA : RadioFunction::VfoB;
    if (status.function == function) return;
    paintVfoRow(ctx.screen(), vfo->vfo, vfo->hertz);
    rememberVfoRow(rows, vfo->vfo, vfo->hertz);
    return;
  }
  const auto* memory = std::get_if<MemoryReport>(&answer);
  if (memory == nullptr || memory->transmitPart || status.function == RadioFunction::Memory) return;
  if (memory->channel != status.channel) return;
  paintMemoryRow(ctx.screen(), status.channel, memory->hertz, memory->mode);
  rememberMemoryRow(rows, status.channel, memory->hertz, memory->mode);
}

}  // namespace

void processAnswer(Context& ctx) {
  Screen& s = ctx.screen();
  ProgramState& state = ctx.state();
  Reception& rx = state.reception;
  const RadioAnswer& answer = rx.answer;  // the answer that has just completed
  // Every field is painted from the latest IF report, whatever answer completed.
  const IfReport* status = rx.reports.status ? &*rx.reports.status : nullptr;

  paintReportedIndicator(s, answer);
  // Taken from the answer that completed, never from the latest IF report: an old report must
  // not outweigh what a key sent after it.
  state.functionStates.takeAnswer(answer);

  // The frequency the memory write's keyed-in dialogue left is the radio's again.
  state.keyedIn.frequencyUnits.reset();
  state.anyAnswerProcessed = true;

  paintChannelNotes(s, state.memoryTable, status != nullptr ? status->channel : 0,
                    status != nullptr && status->function == RadioFunction::Memory);

  const int lineRow = paintFrequencyLine(s, status);

  if (status == nullptr) {
    // Nothing can be interpreted before the first IF answer: the failure routing asks the
    // radio for one.
    rx.rxBuffer.clear();
    throw Failure(FailureCode::IllegalFunctionCall, "answer before the first IF answer");
  }
  // So are the keyed-in mode and split.
  state.keyedIn.mode.reset();
  state.keyedIn.simplex = false;
  paintMode(s, lineRow, status->mode);
  rememberActiveRow(state.frequencyRows, *status, lineRow);

  paintMarkerAndSplit(s, *status);
  paintToneArea(s, *status, std::get_if<MemoryReport>(&answer), state.toneTaken);
  paintRitXit(s, *status);
  showSMeter(ctx, answer);
  paintTransmit(s, *status);

  showFiltersAndPitch(ctx);
  showMeterReading(ctx, answer);
  showModelName(ctx, answer);
  paintRowsOutOfUse(ctx, *status, answer);

  rx.rxBuffer.clear();
}

}  // namespace quorvan
