// The platform a fuzz target runs the program on: the fakes of tests/support on one thread, in
// virtual time, and a script that gives the next step (keys, radio bytes, a failing file or
// port, the shared port's clients, time passing) whenever the program waits with nothing to do.
// When the program waits for a key and the script has no step left, the run ends with
// ScriptEnded thrown out of the wait. Files are kept in memory.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/script.hpp"
#include "harness/scripted_clients.hpp"
#include "platform/platform.hpp"
#include "support/fake_clocks.hpp"
#include "support/fake_console.hpp"
#include "support/fake_keys.hpp"
#include "support/fake_machine.hpp"
#include "support/fake_serial_port.hpp"
#include "support/fake_shell.hpp"
#include "support/fake_text_files.hpp"

namespace quorvan::fuzz {

// Not a failure of the program: the script has been played to its end.
struct ScriptEnded {};

// Runs a part of the program until the script ends; true when it returned by itself first.
// Anything else that comes out of it breaks the promise named.
bool playUntilScriptEnds(const std::function<void()>& run, std::string_view promise);

class ScriptedPlatform : public Platform, private Waiter {
 public:
  explicit ScriptedPlatform(StepSource& script);

  // --- for the target ---
  // The program is about to wait for a key with nothing waiting.
  std::function<void()> onKeyWait;
  // The program begins a wait, of any kind, for these sources.
  std::function<void(WaitFor)> onWait;
  // A step as it is taken from the script.
  std::function<void(const Step&)> onStep;
  // A step of the target's own (Step::Kind::Cue), as it arrives.
  std::function<void(int)> onCue;
  // (Each text the program writes to the radio: serial().onWrite; each screen it shows:
  // console().onPresent.)

  std::optional<KeyCode> lastKeyTaken() const { return keys_.lastTaken(); }
  bool portOpen() const { return serial_.isOpen(); }
  int portCloses() const { return serial_.closes(); }
  // Keys typed at once, one for each character.
  void type(std::string_view text) { apply(Step::typed(text)); }
  // The radio sends text (lost while the port is closed: opening it drops it).
  void radioSends(std::string_view text) { serial_.radioSends(text); }
  // The shared radio port: once enabled, clients() offers the scripted clients.
  void enableSharing() { sharing_ = true; }
  ScriptedClients& scriptedClients() { return clients_; }
  // Time passes with nothing happening.
  void passTime(std::chrono::milliseconds by) { clocks_.advance(by); }

  // --- the services, for the program ---
  testing::FakeConsole& console() override { return console_; }
  testing::FakeKeys& keys() override { return keys_; }
  testing::FakeSerialPort& serial() override { return serial_; }
  testing::FakeTextFiles& files() override { return files_; }
  ClientLinks* clients() override { return sharing_ ? &clients_ : nullptr; }
  Waiter& waiter() override { return *this; }
  testing::FakeClocks& clocks() override { return clocks_; }
  testing::FakeShell& shell() override { return shell_; }

 private:
  void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) override;
  bool ready(WaitFor what) const;
  // Takes the next step from the script (or the one looked at), or none at its end.
  std::optional<Step> takeStep();
  const Step* peekStep();
  void apply(const Step& step);
  void applyClientStep(const Step& step);

  StepSource& script_;
  std::optional<Step> peeked_;
  mutable testing::FakeMachine machine_;
  testing::FakeClocks clocks_{machine_};
  testing::FakeConsole console_{machine_};
  testing::FakeKeys keys_{machine_};
  testing::FakeSerialPort serial_{machine_, clocks_};
  testing::FakeTextFiles files_;
  testing::FakeShell shell_{machine_};
  ScriptedClients clients_;
  bool shellFails_ = false;
  bool sharing_ = false;
  long timedWaitsWithoutStep_ = 0;
};

}  // namespace quorvan::fuzz
