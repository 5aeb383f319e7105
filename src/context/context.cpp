#include "context/context.hpp"

#include "base/failure.hpp"
#include "base/pauses.hpp"

namespace quorvan {

void Context::writeRadio(std::string_view text) {
  try {
    platform_.serial().write(text);
  } catch (const Failure& f) {
    throw Failure(f.code(), f.detail(), FailureOrigin::SerialPort);
  }
}

WaitFor Context::radioWait() const {
  return radioDataHandler_ != nullptr && !state_.inReceiveHandler ? WaitFor::Radio
                                                                  : WaitFor::Nothing;
}

void Context::serviceRadio() {
  if (radioDataHandler_ == nullptr || state_.inReceiveHandler) return;
  if (state_.unassembled.empty() && platform_.serial().waiting() == 0) return;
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
    platform_.wait(what, std::nullopt);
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
    platform_.wait(radioWait(), std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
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
