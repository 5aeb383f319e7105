#include "link/link_notice.hpp"

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "display/no_answer_notice.hpp"

namespace quorvan {

void keepLinkNotice(Context& ctx) {
  ProgramState& st = ctx.state();
  const bool wanted = ctx.radioSilent() && !st.receiveHold && mainDisplayIsShown(ctx.screen());
  if (wanted) {
    showNoAnswerNotice(ctx.screen(), st.underLinkNotice);
  } else {
    hideNoAnswerNotice(ctx.screen(), st.underLinkNotice);
  }
}

}  // namespace quorvan
