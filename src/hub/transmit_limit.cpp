#include "hub/transmit_limit.hpp"

#include "base/failure.hpp"
#include "context/context.hpp"
#include "protocol/radio_commands.hpp"

namespace quorvan::share {

void TransmitLimit::radioWritten(std::string_view text, TimePoint now) {
  view_.written(text, now);
  for (const std::string& command : commandsOf(text)) {
    if (releasesTransmitter(command)) keying_.reset();
    if (keysTransmitter(command) && !keying_) keying_ = Keying{now, view_.epoch()};
  }
}

void TransmitLimit::answerCompleted(const RadioAnswer& answer, TimePoint now) {
  view_.hear(answer, now);
  if (!keying_ || !view_.knownSince(Fact::Status, keying_->epoch, now)) return;
  if (const auto status = view_.status(); status && !status->transmitting) keying_.reset();
}

std::optional<TransmitGuard::TimePoint> TransmitLimit::nextDeadline(Context& ctx) const {
  std::optional<TimePoint> next;
  // While the link is down nothing can be sent: the limit acts once it is up again.
  if (limited() && ctx.radioLinkOpen()) next = keying_->at + limit_;
  // The panel's word goes when its moment is over.
  if (const auto reached = ctx.state().transmitLimitReachedAt) {
    const TimePoint over = *reached + kTransmitLimitNoticeFor;
    if (over > ctx.clocks().now() && (!next || over < *next)) next = over;
  }
  return next;
}

void TransmitLimit::serve(Context& ctx) {
  if (!limited() || !ctx.radioLinkOpen()) return;
  if (ctx.clocks().now() < keying_->at + limit_) return;
  keying_.reset();
  try {
    ctx.writeRadio("RX;");
  } catch (const Failure&) {
    // The panel meets the same fault at its own next write or read, and shows it there.
    return;
  }
  ctx.state().transmitLimitReachedAt = ctx.clocks().now();
}

void TransmitLimit::runEnding(Context& ctx) {
  if (!keying_ || !ctx.radioLinkOpen() || !ctx.serial().isOpen()) return;
  try {
    ctx.writeRadio("RX;");
  } catch (const Failure&) {
    // The program is ending; a port that fails now cannot be helped.
  }
}

}  // namespace quorvan::share
