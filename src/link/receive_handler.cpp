#include "link/receive_handler.hpp"

#include <string>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "link/process_answer.hpp"
#include "link/row_queries.hpp"

namespace quorvan {

void onRadioData(Context& ctx) {
  ProgramState& st = ctx.state();

  std::string text = std::move(st.unassembled);
  st.unassembled.clear();
  text += ctx.readRadio();
  if (text.empty()) return;

  // From the first data received on, failures are routed by their kind.
  st.routeErrorInForce = true;
  if (st.receiveHold) return;

  CursorKeeper keeper(ctx.screen());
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
  }
  askForRowsNotKnown(ctx);
}

}  // namespace quorvan
