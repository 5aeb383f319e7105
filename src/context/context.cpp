#include "context/context.hpp"

#include <algorithm>
#include <string>

#include "base/failure.hpp"
#include "base/pauses.hpp"

namespace quorvan {

void Context::writeRadio(std::string_view text) {
  try {
    state_.linkWatch.written(platform_.clocks().now());
    platform_.serial().writeSpendingWaits(
        text, [this](std::chrono::milliseconds upTo) { waitAnsweringFromView(upTo); });
  } catch (const Failure& f) {
    throw Failure(f.code(), f.detail(), FailureOrigin::SerialPort);
  }
  if (clientService_ != nullptr) clientService_->radioWritten(text);
  if (transmitGuard_ != nullptr) transmitGuard_->radioWritten(text, platform_.clocks().now());
}

void Context::answerCompleted(std::string_view text, const RadioAnswer& answer) {
  if (clientService_ != nullptr) clientService_->answerCompleted(text, answer);
  if (transmitGuard_ != nullptr) transmitGuard_->answerCompleted(answer, platform_.clocks().now());
}

std::size_t Context::radioWaiting() {
  try {
    return platform_.serial().waiting();
  } catch (const Failure& f) {
    throw Failure(f.code(), f.detail(), FailureOrigin::SerialPort);
  }
}

std::string Context::readRadio() {
  std::string text;
  try {
    if (const std::size_t n = radioWaiting(); n > 0) text = platform_.serial().read(n);
  } catch (const Failure& f) {
    throw Failure(f.code(), f.detail(), FailureOrigin::SerialPort);
  }
  if (!text.empty()) state_.linkWatch.heard();
  return text;
}

void Context::present() {
  if (linkNotice_ != nullptr) linkNotice_(*this);
  if (!liveSubScreen_) {
    platform_.console().present(screen_);
    return;
  }
  Screen shown;
  liveSubScreen_(shown);
  platform_.console().present(shown);
}

std::optional<SharedRadioUse> Context::sharedRadioUse() {
  if (clientService_ == nullptr || platform_.clients() == nullptr) return std::nullopt;
  return clientService_->use();
}

std::optional<std::chrono::steady_clock::time_point> Context::radioSilenceDeadline() const {
  if (radioDataHandler_ == nullptr) return std::nullopt;
  return state_.linkWatch.deadline(platform_.clocks().now());
}

std::optional<std::chrono::steady_clock::time_point> Context::noticeDeadline() const {
  const auto from = state_.sharedBeyondNoticeFrom;
  if (!from || platform_.clocks().now() >= *from + kSharedBeyondNoticeFor) return std::nullopt;
  return *from + kSharedBeyondNoticeFor;
}

WaitFor Context::radioWait() const {
  return radioDataHandler_ != nullptr && !state_.inReceiveHandler ? WaitFor::Radio
                                                                  : WaitFor::Nothing;
}

void Context::serviceRadio() {
  if (radioDataHandler_ == nullptr || state_.inReceiveHandler) return;
  if (state_.unassembled.empty() && radioWaiting() == 0) return;
  radioDataHandler_(*this);
}

void Context::serviceClients() {
  if (clientService_ == nullptr || inClientService_ || state_.inReceiveHandler) return;
  inClientService_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inClientService_};
  clientService_->serve();
}

void Context::serviceTransmitGuard() {
  if (transmitGuard_ == nullptr || inTransmitGuard_) return;
  inTransmitGuard_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inTransmitGuard_};
  transmitGuard_->serve(*this);
}

std::chrono::milliseconds Context::timeUntil(std::chrono::steady_clock::time_point moment) {
  const auto left = moment - platform_.clocks().now();
  return left <= left.zero() ? std::chrono::milliseconds(0)
                             : std::chrono::ceil<std::chrono::milliseconds>(left);
}

std::optional<std::chrono::steady_clock::time_point> Context::transmitGuardDeadline() {
  if (transmitGuard_ == nullptr || inTransmitGuard_) return std::nullopt;
  return transmitGuard_->nextDeadline(*this);
}

void Context::waitForInput(WaitFor what,
                           std::optional<std::chrono::steady_clock::time_point> until) {
  // Clients end a wait only where they can be served (not inside the receive handler).
  if (clientService_ != nullptr && platform_.clients() != nullptr && !inClientService_ &&
      !state_.inReceiveHandler) {
    what = what | WaitFor::Clients;
    if (const auto due = clientService_->nextDeadline())
      until = until ? std::min(*until, *due) : due;
  }
  // A wait ends at the latest when the radio's answer time runs out, so that the no-answer
  // notice shows without anything polling.
  if (const auto silent = radioSilenceDeadline())
    until = until ? std::min(*until, *silent) : silent;
  // And when the transmitter's guard must act, however the radio is shared.
  if (const auto guard = transmitGuardDeadline()) until = until ? std::min(*until, *guard) : guard;
  // And when a notice's moment is over, so that it goes by itself.
  if (const auto over = noticeDeadline()) until = until ? std::min(*until, *over) : over;
  std::optional<std::chrono::milliseconds> timeout;
  if (until) timeout = timeUntil(*until);
  platform_.waiter().wait(what, timeout);
}

std::optional<KeyCode> Context::keyIfAny() {
  serviceRadio();
  serviceTransmitGuard();
  serviceClients();
  return platform_.keys().readKey();
}

void Context::discardKeys() {
  while (keyIfAny()) {
  }
}

KeyCode Context::waitKey() {
  for (;;) {
    if (auto key = keyIfAny()) return *key;
    present();
    waitForInput(WaitFor::Keys | radioWait(), std::nullopt);
  }
}

KeyCode Context::discardThenWaitKey() {
  discardKeys();
  return waitKey();
}

void Context::pause(std::chrono::milliseconds length) {
  const auto deadline = platform_.clocks().now() + length;
  for (;;) {
    serviceRadio();
    serviceTransmitGuard();
    serviceClients();
    if (platform_.clocks().now() >= deadline) return;
    present();
    waitForInput(radioWait(), deadline);
  }
}

void Context::pauseWithoutReceiving(std::chrono::milliseconds length) {
  const auto deadline = platform_.clocks().now() + length;
  present();
  for (auto now = platform_.clocks().now(); now < deadline; now = platform_.clocks().now()) {
    waitAnsweringFromView(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
  }
}

void Context::waitAnsweringFromView(std::chrono::milliseconds upTo) {
  // The transmitter's guard acts at its time here too: these waits may be long (a meter's bar
  // stands for a while).
  if (const auto due = transmitGuardDeadline()) upTo = std::min(upTo, timeUntil(*due));
  if (clientService_ == nullptr || platform_.clients() == nullptr || answeringFromView_) {
    platform_.waiter().wait(WaitFor::Nothing, upTo);
    serviceTransmitGuard();
    return;
  }
  // What became answerable before the wait (the radio's answer that this very pause paints
  // brings a read its facts) goes at once, not when the wait is over.
  answerFromView();
  if (const auto due = clientService_->nextTimeOut()) upTo = std::min(upTo, timeUntil(*due));
  platform_.waiter().wait(WaitFor::Clients, upTo);
  answerFromView();
  serviceTransmitGuard();
}

void Context::answerFromView() {
  answeringFromView_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{answeringFromView_};
  clientService_->answerFromView();
}

void Context::beep(int times) {
  for (int i = 0; i < times; ++i) {
    if (i > 0) pause(pauses::kBetweenBeeps);
    present();
    platform_.console().beep();
  }
}

}  // namespace quorvan
