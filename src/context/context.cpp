#include "context/context.hpp"

#include <string>

#include "base/failure.hpp"
#include "base/pauses.hpp"

namespace quorvan {

void Context::writeRadio(std::string_view text) {
  try {
    state_.linkWatch.written(platform_.now());
    platform_.serial().write(text);
  } catch (const Failure& f) {
    throw Failure(f.code(), f.detail(), FailureOrigin::SerialPort);
  }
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
  platform_.present(screen_);
}

std::optional<std::chrono::milliseconds> Context::untilRadioSilent() {
  if (radioDataHandler_ == nullptr) return std::nullopt;
  const auto now = platform_.now();
  const auto deadline = state_.linkWatch.deadline(now);
  if (!deadline) return std::nullopt;
  return std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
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

std::optional<KeyCode> Context::keyIfAny() {
  serviceRadio();
  return platform_.readKey();
}

void Context::discardKeys() {
  while (keyIfAny()) {
  }
}

KeyCode Context::waitKey() {
  for (;;) {
    if (auto key = keyIfAny()) return *key;
    present();
    const auto what = static_cast<WaitFor>(static_cast<unsigned>(WaitFor::Keys) |
                                           static_cast<unsigned>(radioWait()));
    platform_.wait(what, untilRadioSilent());
  }
}

KeyCode Context::discardThenWaitKey() {
  discardKeys();
  return waitKey();
}

void Context::pause(std::chrono::milliseconds length) {
  const auto deadline = platform_.now() + length;
  for (;;) {
    serviceRadio();
    const auto now = platform_.now();
    if (now >= deadline) return;
    present();
    auto timeout = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (const auto silentIn = untilRadioSilent(); silentIn && *silentIn < timeout) {
      timeout = *silentIn;
    }
    platform_.wait(radioWait(), timeout);
  }
}

void Context::pauseWithoutReceiving(std::chrono::milliseconds length) {
  const auto deadline = platform_.now() + length;
  present();
  for (auto now = platform_.now(); now < deadline; now = platform_.now()) {
    platform_.wait(WaitFor::Nothing, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
  }
}

void Context::beep(int times) {
  for (int i = 0; i < times; ++i) {
    if (i > 0) pause(pauses::kBetweenBeeps);
    present();
    platform_.beep();
  }
}

}  // namespace quorvan
