#include "link/receive_handler.hpp"

#include <optional>
#include <string>
#include <utility>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "link/process_answer.hpp"
#include "link/row_queries.hpp"

namespace quorvan {

namespace {

// Ends the hold that has run out: its bar is blanked and the answer it stopped goes on.
void endHold(Context& ctx) {
  ProgramState& st = ctx.state();
  const AnswerHold hold = *std::exchange(st.answerHold, std::nullopt);
  if (hold.blank) {
    ctx.screen().writeAt(hold.blank->row, hold.blank->col, 0, 0,
                         std::string(static_cast<std::size_t>(hold.blank->cells), ' '));
  }
  try {
    processHeldAnswerRest(ctx, hold.answerStepsDone);
  } catch (...) {
    // The answer that failed is abandoned; what came after it stays held back for the next run.
    st.answerHold.reset();
    throw;
  }
}

}  // namespace

void onRadioData(Context& ctx) {
  ProgramState& st = ctx.state();
  CursorKeeper keeper(ctx.screen());

  std::string text;
  if (st.answerHold) {
    // The answers held back are taken as they were when the hold began: what the radio sent
    // since waits for the next run.
    endHold(ctx);
    if (st.answerHold) return;
    text = std::exchange(st.unassembled, {});
  } else {
    text = std::exchange(st.unassembled, {});
    text += ctx.readRadio();
    if (text.empty()) return;

    // From the first data received on, failures are routed by their kind.
    st.routeErrorInForce = true;
    if (st.receiveHold) return;
  }

  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!takeCharacter(st.reception, text[i])) continue;
    if (st.reception.refused) ctx.serial().note(refusalNote(*st.reception.refused));
    ctx.answerCompleted(st.reception.rxBuffer, st.reception.answer);
    try {
      processAnswer(ctx);
    } catch (...) {
      // The answer that failed is abandoned; what came after it in the same read is kept for
      // the next run of the handler rather than lost.
      st.unassembled = text.substr(i + 1);
      throw;
    }
    if (st.answerHold) {
      // A meter's bar stands: the rest waits for the hold's end.
      st.unassembled = text.substr(i + 1);
      return;
    }
  }
  askForRowsNotKnown(ctx);
}

}  // namespace quorvan
