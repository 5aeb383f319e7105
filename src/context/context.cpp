/*
 * Carries radio traffic between the panel, the client service and the port, and runs the loops in
 * which the program waits. Texts for the radio go into one outbox; sendRadio offers them to the
 * port and letterDone routes each result by the letter's ticket. The waiting loops share one
 * shape: take what came, test for the end, then block in waitForInput until input or the nearest
 * deadline. A port failure on a panel letter is parked in panelFailure_ and thrown by the next
 * sendRadio(true), so it surfaces in panel code and not in the middle of the client service's
 * work.
 */
#include "context/context.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "base/failure.hpp"
#include "base/pauses.hpp"

namespace quorvan {

void Context::writeRadio(std::string_view text) {
  state_.linkWatch.written(platform_.clocks().now());
  // Ticket 0 marks the letter as the panel's own; letterDone tells the two kinds of sender apart
  // by this alone.
  outbox_.post(Letter{std::string(text), 0});
  sendRadio(true);
}

void Context::postRadio(Letter letter) {
  state_.linkWatch.written(platform_.clocks().now());
  outbox_.post(std::move(letter));
  // A panel letter may fail while this one is being sent; that failure stays parked until the next
  // sendRadio(true).
  sendRadio(false);
}

void Context::sendRadio(bool rethrow) {
  if (!outbox_.empty()) {
    outbox_.send(platform_.serial(), [this](const Letter& letter, const Failure* failure) {
      letterDone(letter, failure);
    });
  }
  // Tested even when the outbox is empty, since the failure may date from an earlier postRadio.
  // The exchange clears it before the throw, so it is reported once.
  if (rethrow && panelFailure_) {
    const Failure failure = *std::exchange(panelFailure_, std::nullopt);
    throw Failure(failure.code(), failure.detail(), FailureOrigin::SerialPort);
  }
}

void Context::letterDone(const Letter& letter, const Failure* failure) {
  if (letter.ticket != 0) {
    if (clientService_ != nullptr) clientService_->letterDone(letter, failure);
  } else if (failure != nullptr) {
    // The first failure met is the one told; the letters behind it went with it.
    if (!panelFailure_) panelFailure_ = *failure;
    // A failed panel letter never reached the radio, so neither the service nor the guard may
    // count it as written.
    return;
  } else if (clientService_ != nullptr) {
    clientService_->radioWritten(letter.text);
  }
  // Reached for letters of both senders, so the guard also learns of what the clients had sent.
  if (failure == nullptr && transmitGuard_ != nullptr) {
    transmitGuard_->radioWritten(letter.text, platform_.clocks().now());
  }
}

void Context::drainRadio() {
  for (;;) {
    sendRadio(true);
    if (outbox_.empty()) return;
    // Waits for no input source, only for the time of one line check, then offers the letters
    // again.
    platform_.waiter().wait(WaitFor::Nothing, SerialPort::kLineCheck);
  }
}

void Context::removeRadioDataHandler() {
  radioDataHandler_ = nullptr;
  linkNotice_ = nullptr;
  const Failure closed(FailureCode::DeviceIoError, "the radio link is closed",
                       FailureOrigin::SerialPort);
  // Panel letters are dropped without a word; the service is told of its own, so that it does not
  // go on expecting them.
  for (const Letter& letter : outbox_.takeAll()) {
    if (letter.ticket != 0 && clientService_ != nullptr)
      clientService_->letterDone(letter, &closed);
  }
  // A failure left here would be thrown by the next sendRadio(true), although its link is gone.
  panelFailure_.reset();
}

// The drain comes last because the service and the guard may both post letters in their own
// endings.
void Context::runEnding() {
  if (clientService_ != nullptr) clientService_->runEnding();
  if (transmitGuard_ != nullptr) transmitGuard_->runEnding(*this);
  try {
    drainRadio();
  } catch (const Failure&) {
    // The program is ending; a port that fails now cannot be helped.
  }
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
  // An empty read must not count as a sign of life from the radio.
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
  // Once the moment has passed there is no deadline; returning the old one would give waitForInput
  // a timeout of 0 each time, and the waiting loops would spin.
  if (!from || platform_.clocks().now() >= *from + kSharedBeyondNoticeFor) return std::nullopt;
  return *from + kSharedBeyondNoticeFor;
}

WaitFor Context::radioWait() const {
  return radioDataHandler_ != nullptr ? WaitFor::Radio : WaitFor::Nothing;
}

void Context::takeWhatCame(bool radio) {
  sendRadio(true);
  if (radio) serviceRadio();
  serviceTransmitGuard();
  serviceClients();
}

void Context::serviceRadio() {
  if (radioDataHandler_ == nullptr) return;
  // Text left unassembled by an earlier run is reason enough to call the handler, even with
  // nothing new in the port.
  if (state_.unassembled.empty() && radioWaiting() == 0) return;
  radioDataHandler_(*this);
}

void Context::serviceClients() {
  if (clientService_ != nullptr) clientService_->serve();
}

void Context::serviceTransmitGuard() {
  if (transmitGuard_ != nullptr) transmitGuard_->serve(*this);
}

std::chrono::milliseconds Context::timeUntil(std::chrono::steady_clock::time_point moment) {
  const auto left = moment - platform_.clocks().now();
  // Rounding down would turn 0.4 ms into 0, and the caller would loop without blocking until the
  // moment came; rounded up, it waits 1 ms.
  return left <= left.zero() ? std::chrono::milliseconds(0)
                             : std::chrono::ceil<std::chrono::milliseconds>(left);
}

std::optional<std::chrono::steady_clock::time_point> Context::transmitGuardDeadline() {
  if (transmitGuard_ == nullptr) return std::nullopt;
  return transmitGuard_->nextDeadline(*this);
}

void Context::waitForInput(WaitFor what,
                           std::optional<std::chrono::steady_clock::time_point> until) {
  // Keeps the earliest deadline: with until at 500 ms from now, a candidate at 200 ms replaces it,
  // and one at 800 ms or none leaves it.
  const auto sooner = [&](std::optional<std::chrono::steady_clock::time_point> t) {
    if (t && (!until || *t < *until)) until = t;
  };
  if (clientService_ != nullptr && platform_.clients() != nullptr) {
    what = what | WaitFor::Clients;
    sooner(clientService_->nextDeadline());
  }
  // The transmitter's guard acts at its time, however the radio is shared.
  sooner(transmitGuardDeadline());
  // Letters waiting for the port are looked at again after a while; the keys wait for them, as
  // a key's action follows what was written before it.
  if (!outbox_.empty()) {
    what =
        static_cast<WaitFor>(static_cast<unsigned>(what) & ~static_cast<unsigned>(WaitFor::Keys));
    sooner(platform_.clocks().now() + SerialPort::kLineCheck);
  }
  // Nothing is painted during a pause inside the answer handling; otherwise a wait ends at the
  // latest when the radio's answer time runs out, so that the no-answer notice shows without
  // anything polling, and when a notice's moment is over, so that it goes by itself.
  if (!state_.inAnswerPause) {
    sooner(radioSilenceDeadline());
    sooner(noticeDeadline());
  }
  std::optional<std::chrono::milliseconds> timeout;
  if (until) timeout = timeUntil(*until);
  platform_.waiter().wait(what, timeout);
}

std::optional<KeyCode> Context::keyIfAny() {
  takeWhatCame(true);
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
    takeWhatCame(true);
    // Tested after the servicing, so even a pause of zero length takes what came once.
    if (platform_.clocks().now() >= deadline) return;
    present();
    waitForInput(radioWait(), deadline);
  }
}

void Context::pauseWithoutReceiving(std::chrono::milliseconds length) {
  const auto deadline = platform_.clocks().now() + length;
  state_.inAnswerPause = true;
  struct Leave {
    bool& paused;
    // Runs when takeWhatCame throws as well; a flag left set would keep waitForInput from ever
    // counting the silence and notice deadlines.
    ~Leave() { paused = false; }
  } leave{state_.inAnswerPause};
  present();
  for (;;) {
    takeWhatCame(false);
    if (platform_.clocks().now() >= deadline) return;
    waitForInput(WaitFor::Nothing, deadline);
  }
}

void Context::beep(int times) {
  for (int i = 0; i < times; ++i) {
    // The pause stands only between beeps: three beeps make two pauses, and a count of 0 does
    // nothing.
    if (i > 0) pause(pauses::kBetweenBeeps);
    present();
    platform_.console().beep();
  }
}

}  // namespace quorvan
