#include "link/link_notice.hpp"

#include <chrono>
#include <optional>

#include "context/context.hpp"
#include "display/main_display.hpp"
#include "display/row_notice.hpp"

namespace quorvan {

namespace {

// The notice row 25 carries now, if any.
std::optional<std::string_view> noticeDue(Context& ctx) {
  ProgramState& st = ctx.state();
  if (st.receiveHold || !mainDisplayIsShown(ctx.screen())) return std::nullopt;
  const auto now = ctx.platform().now();
  if (const auto reached = st.transmitLimitReachedAt;
      reached && now < *reached + kTransmitLimitNoticeFor) {
    return kTransmitLimitNotice;
  }
  if (const auto released = st.clientKeyReleasedAt;
      released && now < *released + kClientKeyNoticeFor) {
    return kClientKeyReleasedNotice;
  }
  if (ctx.radioSilent()) return kNoAnswerNotice;
  return std::nullopt;
}

}  // namespace

void keepLinkNotice(Context& ctx) {
  ProgramState& st = ctx.state();
  const RowNoticeCells cells{st.underLinkNotice, st.linkNoticeShown};
  if (const auto due = noticeDue(ctx)) {
    showRowNotice(ctx.screen(), *due, cells);
  } else {
    hideRowNotice(ctx.screen(), cells);
  }
}

}  // namespace quorvan
