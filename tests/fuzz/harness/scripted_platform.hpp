// The platform a fuzz target runs the program on: one thread, virtual time, and a script that
// gives the next step (keys, radio bytes, a failing file or port, the shared port's clients,
// time passing) whenever the program waits with nothing to do. When the program waits for a key
// and the script has no step left, the run ends with ScriptEnded thrown out of the wait. Files
// are kept in memory.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/script.hpp"
#include "harness/scripted_clients.hpp"
#include "platform/platform.hpp"
#include "support/fake_platform.hpp"

namespace quorvan::fuzz {

// Not a failure of the program: the script has been played to its end.
struct ScriptEnded {};

// Runs a part of the program until the script ends; true when it returned by itself first.
// Anything else that comes out of it breaks the promise named.
bool playUntilScriptEnds(const std::function<void()>& run, std::string_view promise);

class ScriptedPlatform : public Platform {
 public:
  explicit ScriptedPlatform(StepSource& script) : script_(script), serial_(*this) {}

  // --- for the target ---
  // Each text the program writes to the radio, as it is written.
  std::function<void(std::string_view)> onWrite;
  // The screen each time the program shows it.
  std::function<void(const Screen&)> onPresent;
  // The program is about to wait for a key with nothing waiting.
  std::function<void()> onKeyWait;
  // The program begins a wait, of any kind, for these sources.
  std::function<void(WaitFor)> onWait;
  // A step as it is taken from the script.
  std::function<void(const Step&)> onStep;
  // A step of the target's own (Step::Kind::Cue), as it arrives.
  std::function<void(int)> onCue;

  testing::FakeTextFiles& files() override { return files_; }
  const KeyCode* lastKeyTaken() const { return lastKey_ ? &*lastKey_ : nullptr; }
  bool portOpen() const { return openPort_ != 0; }
  int portCloses() const { return portCloses_; }
  // Keys typed at once, one for each character.
  void type(std::string_view text) { apply(Step::typed(text)); }
  // The radio sends text (lost while the port is closed).
  void radioSends(std::string_view text);
  // The shared radio port: once enabled, clients() offers the scripted clients.
  void enableSharing() { sharing_ = true; }
  ScriptedClients& scriptedClients() { return clients_; }

  // --- for the program ---
  void present(const Screen& screen) override;
  void beep() override {}
  std::optional<KeyCode> readKey() override;
  SerialPort& serial() override { return serial_; }
  void wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) override;
  std::chrono::steady_clock::time_point now() override { return clock_; }
  // Time passes with nothing happening.
  void passTime(std::chrono::milliseconds by) { clock_ += by; }
  LocalDateTime localDateTime() override { return {2025, 3, 15, 14, 5, 9}; }
  void runShell() override;
  ClientLinks* clients() override { return sharing_ ? &clients_ : nullptr; }

 private:
  class Port : public SerialPort {
   public:
    explicit Port(ScriptedPlatform& owner) : owner_(owner) {}
    void open(int port) override;
    void close() override;
    bool isOpen() const override { return owner_.openPort_ != 0; }
    void write(std::string_view text) override;
    std::size_t waiting() override;
    std::string read(std::size_t n) override;

   private:
    ScriptedPlatform& owner_;
  };

  bool ready(WaitFor what) const;
  // Takes the next step from the script (or the one looked at), or none at its end.
  std::optional<Step> takeStep();
  const Step* peekStep();
  void apply(const Step& step);
  void applyClientStep(const Step& step);

  StepSource& script_;
  std::optional<Step> peeked_;
  Port serial_;
  testing::FakeTextFiles files_;

  std::deque<KeyCode> keys_;
  std::optional<KeyCode> lastKey_;
  std::string fromRadio_;
  int openPort_ = 0;
  int portCloses_ = 0;
  bool clearToSend_ = true;
  bool readsFail_ = false;
  bool refuseNextOpen_ = false;
  bool shellFails_ = false;
  bool sharing_ = false;
  ScriptedClients clients_;
  std::chrono::steady_clock::time_point clock_{};
  long timedWaitsWithoutStep_ = 0;
};

}  // namespace quorvan::fuzz
