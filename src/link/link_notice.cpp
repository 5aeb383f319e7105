/*
 * Picks the one text row 25 should carry at this moment and paints or removes it. keepLinkNotice
 * asks noticeDue afresh on each call, so a timed notice ends simply because its test against the
 * clock fails, with nothing to cancel. The cells both row helpers work on live in the program
 * state, so they outlast the call.
 */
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
  const auto now = ctx.clocks().now();
  if (const auto reached = st.transmitLimitReachedAt;
      reached && now < *reached + kTransmitLimitNoticeFor) {
    return kTransmitLimitNotice;
  }
  if (const auto released = st.clientKeyReleasedAt;
      released && now < *released + kClientKeyNoticeFor) {
    return kClientKeyReleasedNotice;
  }
  if (!st.sharedBeyondNotice.empty()) {
    // The time counts from the first call that gets this far, not from the program's start; a
    // transmit or client notice standing before it delays that start.
    if (!st.sharedBeyondNoticeFrom) st.sharedBeyondNoticeFrom = now;
    if (now < *st.sharedBeyondNoticeFrom + kSharedBeyondNoticeFor) return st.sharedBeyondNotice;
  }
  if (ctx.radioSilent()) return kNoAnswerNotice;
  return std::nullopt;
}

}  // namespace

std::string sharedBeyondNotice(const std::vector<std::string>& endpoints) {
  if (endpoints.empty()) return {};
  constexpr std::string_view kHead = " RADIO SHARED BEYOND THIS COMPUTER: ";
  std::string named(kHead);
  std::string ports(std::string(kHead) + (endpoints.size() == 1 ? "PORT " : "PORTS "));
  for (std::size_t i = 0; i < endpoints.size(); ++i) {
    const std::string& endpoint = endpoints[i];
    named += (i == 0 ? "" : ", ") + endpoint;
    ports += (i == 0 ? "" : ", ") + endpoint.substr(endpoint.rfind(':') + 1);
  }
  named += ' ';
  ports += ' ';
  return named.size() <= static_cast<std::size_t>(Screen::kCols) ? named : ports;
}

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
