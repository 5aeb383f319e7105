// The scripted platform: a step from the script at each wait, and what the steps drive.
#include "harness/scripted_platform.hpp"

#include <utility>

#include "harness/fuzz_check.hpp"

namespace quorvan::fuzz {

namespace {

// Virtual time that one step arriving inside a pause takes.
constexpr std::chrono::milliseconds kArrivalTime{1};
// A program that pauses this often in a row without waiting for input is spinning.
constexpr long kMostTimedWaitsInARow = 1'000'000;

}  // namespace

// ScriptEnded is thrown inside the program's own wait and unwinds through it to here, so code
// under `run` must let it pass. It is the one exception that counts as a normal end. Failure is
// caught ahead of std::exception to be reported under its own wording, and the three request types
// have handlers of their own.
bool playUntilScriptEnds(const std::function<void()>& run, std::string_view promise) {
  try {
    run();
    return true;
  } catch (const ScriptEnded&) {
    return false;
  } catch (const Failure& failure) {
    broken(promise, std::string("a failure came out: ") + failure.what());
  } catch (const std::exception& error) {
    broken(promise, std::string("an exception came out: ") + error.what());
  } catch (const RestartRequest&) {
    broken(promise, "a restart came out");
  } catch (const QuitRequest&) {
    broken(promise, "a quit came out");
  } catch (const TerminationRequest&) {
    broken(promise, "a termination came out");
  }
}

ScriptedPlatform::ScriptedPlatform(StepSource& script) : script_(script) {
  shell_.onRun = [this] {
    if (std::exchange(shellFails_, false))
      throw Failure(FailureCode::Other, "no shell (the script)");
  };
}

bool ScriptedPlatform::ready(WaitFor what) const {
  if (waitsFor(what, WaitFor::Clients) && sharing_ && clients_.waiting()) return true;
  testing::FakeMachine::Lock lock(machine_.mutex);
  if (waitsFor(what, WaitFor::Keys) && keys_.waitingLocked()) return true;
  return waitsFor(what, WaitFor::Radio) && serial_.hasNewsLocked();
}

// Holds the step looked at until takeStep() moves it out, so a pause can inspect a step without
// consuming it. At the end nothing is held and the source is asked again at each look, so a source
// must go on answering with none.
const Step* ScriptedPlatform::peekStep() {
  if (!peeked_) peeked_ = script_.next();
  return peeked_ ? &*peeked_ : nullptr;
}

std::optional<Step> ScriptedPlatform::takeStep() {
  peekStep();
  std::optional<Step> step = std::move(peeked_);
  peeked_.reset();
  // The target hears of the step before apply() changes anything.
  if (step && onStep) onStep(*step);
  return step;
}

void ScriptedPlatform::apply(const Step& step) {
  switch (step.kind) {
    case Step::Kind::Keys:
      keys_.press(step.keys);
      break;
    case Step::Kind::Radio:
      // Bytes sent while the port is closed are lost, as on a real line.
      radioSends(step.radio);
      break;
    case Step::Kind::Client:
      applyClientStep(step);
      break;
    case Step::Kind::Time:
      clocks_.advance(step.elapsed);
      break;
    case Step::Kind::Cue:
      if (onCue) onCue(step.cue);
      break;
    case Step::Kind::FileFailure:
      files_.failNext(step.fileStep, step.fileCode);
      break;
    case Step::Kind::Trouble:
      switch (step.trouble) {
        case PortTrouble::ClearToSendOff:
          serial_.setClearToSend(false);
          break;
        case PortTrouble::ClearToSendOn:
          serial_.setClearToSend(true);
          break;
        case PortTrouble::ReadsFail:
          serial_.setReadsFail(true);
          break;
        case PortTrouble::ReadsWork:
          serial_.setReadsFail(false);
          break;
        case PortTrouble::RefuseNextOpen:
          serial_.refuseNextOpen("refused by the script");
          break;
        case PortTrouble::ShellFails:
          shellFails_ = true;
          break;
      }
      break;
  }
}

void ScriptedPlatform::applyClientStep(const Step& step) {
  if (step.clientEvent == ClientEvent::Connect) {
    clients_.connect();
    return;
  }
  std::vector<ClientId> clients;
  // Tested before byIndex(), which would wrap this value to a single connection. Before the first
  // connection both ways give an empty list and the step does nothing.
  if (step.client == kEveryClient) {
    clients = clients_.connections();
  } else if (const std::optional<ClientId> client = clients_.byIndex(step.client)) {
    clients.push_back(*client);
  }
  for (const ClientId client : clients) {
    switch (step.clientEvent) {
      case ClientEvent::Send:
        clients_.clientSends(client, step.bytes, step.times);
        break;
      case ClientEvent::EndInput:
        clients_.endInput(client);
        break;
      default:
        clients_.hangUp(client);
        break;
    }
  }
}

void ScriptedPlatform::wait(WaitFor what, std::optional<std::chrono::milliseconds> timeout) {
  if (onWait) onWait(what);
  if (ready(what)) return;
  if (timeout) {
    // A pause, or a wait that a deadline ends: an early step arrives during it (and a step for a
    // key wait, if it waits for keys); otherwise it runs its length.
    check(++timedWaitsWithoutStep_ < kMostTimedWaitsInARow,
          "the program waits for input at the latest after a bounded number of pauses",
          [&] { return std::string("it paused a million times in a row"); });
    const Step* step = peekStep();
    if (step != nullptr && (step->early || (step->atKeyWait && waitsFor(what, WaitFor::Keys)))) {
      apply(*takeStep());
      timedWaitsWithoutStep_ = 0;
      clocks_.advance(std::min(*timeout, kArrivalTime));
      return;
    }
    clocks_.advance(*timeout);
    return;
  }
  if (onKeyWait) onKeyWait();
  timedWaitsWithoutStep_ = 0;
  for (;;) {
    std::optional<Step> step = takeStep();
    if (!step) throw ScriptEnded{};
    apply(*step);
    if (ready(what)) return;
  }
}

}  // namespace quorvan::fuzz
