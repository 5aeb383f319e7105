// The scripted platform: a step from the script at each wait, and what the steps drive.
#include "harness/scripted_platform.hpp"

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

void ScriptedPlatform::Port::open(int port) {
  if (owner_.refuseNextOpen_) {
    // Cleared before the throw: one refusal step costs one opening, and a retry succeeds.
    owner_.refuseNextOpen_ = false;
    throw Failure(FailureCode::DeviceIoError, "refused by the script");
  }
  owner_.openPort_ = port;
  // Bytes left from an earlier opening are dropped, so a reopened port starts empty.
  owner_.fromRadio_.clear();
}

void ScriptedPlatform::Port::close() {
  // Closing a port that is already closed is not counted.
  if (owner_.openPort_ != 0) ++owner_.portCloses_;
  owner_.openPort_ = 0;
}

void ScriptedPlatform::Port::write(std::string_view text) {
  if (owner_.openPort_ == 0) throw Failure(FailureCode::DeviceIoError, "port not open");
  if (!owner_.clearToSend_) {
    // A blocked write costs one second of virtual time before it fails, and onWrite never sees its
    // text.
    owner_.clock_ += std::chrono::milliseconds(1000);
    throw Failure(FailureCode::DeviceTimeout, "clear-to-send stayed off");
  }
  if (owner_.onWrite) owner_.onWrite(text);
}

std::size_t ScriptedPlatform::Port::waiting() {
  return owner_.openPort_ == 0 ? 0 : owner_.fromRadio_.size();
}

std::string ScriptedPlatform::Port::read(std::size_t n) {
  if (owner_.openPort_ == 0) return {};
  // Fails before anything is removed, so the buffered bytes can still be read once reads work
  // again.
  if (owner_.readsFail_) throw Failure(FailureCode::DeviceIoError, "read failed");
  std::string out = owner_.fromRadio_.substr(0, n);
  owner_.fromRadio_.erase(0, out.size());
  return out;
}

void ScriptedPlatform::present(const Screen& screen) {
  if (onPresent) onPresent(screen);
}

// An empty queue leaves lastKey_ alone: lastKeyTaken() keeps naming the last key really taken.
std::optional<KeyCode> ScriptedPlatform::readKey() {
  if (keys_.empty()) return std::nullopt;
  lastKey_ = keys_.front();
  keys_.pop_front();
  return lastKey_;
}

void ScriptedPlatform::runShell() {
  if (shellFails_) {
    shellFails_ = false;
    throw Failure(FailureCode::Other, "no shell (the script)");
  }
}

void ScriptedPlatform::radioSends(std::string_view text) {
  if (openPort_ != 0) fromRadio_ += text;
}

// One ready source among those asked for is enough. Clients count only while sharing is enabled,
// and radio bytes only while the port is open, because the program could not take them otherwise.
bool ScriptedPlatform::ready(WaitFor what) const {
  const auto bits = static_cast<unsigned>(what);
  if ((bits & static_cast<unsigned>(WaitFor::Keys)) && !keys_.empty()) return true;
  if ((bits & static_cast<unsigned>(WaitFor::Clients)) && sharing_ && clients_.waiting()) {
    return true;
  }
  return (bits & static_cast<unsigned>(WaitFor::Radio)) && openPort_ != 0 && !fromRadio_.empty();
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
      keys_.insert(keys_.end(), step.keys.begin(), step.keys.end());
      break;
    case Step::Kind::Radio:
      // Bytes sent while the port is closed are lost, as on a real line.
      radioSends(step.radio);
      break;
    case Step::Kind::Client:
      applyClientStep(step);
      break;
    case Step::Kind::Time:
      clock_ += step.elapsed;
      break;
    case Step::Kind::Cue:
      if (onCue) onCue(step.cue);
      break;
    case Step::Kind::FileFailure:
      files_.failNext(step.fileStep, step.fileCode);
      break;
    case Step::Kind::Trouble:
      // Clear-to-send and reads stay as set until the opposite step arrives; a refused opening and
      // a failing shell are used up by the next attempt.
      switch (step.trouble) {
        case PortTrouble::ClearToSendOff:
          clearToSend_ = false;
          break;
        case PortTrouble::ClearToSendOn:
          clearToSend_ = true;
          break;
        case PortTrouble::ReadsFail:
          readsFail_ = true;
          break;
        case PortTrouble::ReadsWork:
          readsFail_ = false;
          break;
        case PortTrouble::RefuseNextOpen:
          refuseNextOpen_ = true;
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
  // Input already there ends the wait with no step taken and no time passed.
  if (ready(what)) return;
  if (timeout) {
    // A pause, or a wait that a deadline ends: an early step arrives during it (and a step for a
    // key wait, if it waits for keys); otherwise it runs its length.
    check(++timedWaitsWithoutStep_ < kMostTimedWaitsInARow,
          "the program waits for input at the latest after a bounded number of pauses",
          [&] { return std::string("it paused a million times in a row"); });
    const Step* step = peekStep();
    // A step that may not arrive here stays peeked for a later wait. Only one step is applied per
    // timed wait, and the wait then returns even if that step brought no input, so callers must
    // check again.
    if (step != nullptr && (step->early || (step->atKeyWait && waitsFor(what, WaitFor::Keys)))) {
      apply(*takeStep());
      timedWaitsWithoutStep_ = 0;
      // A pause of 100 ms interrupted by a step moves the clock 1 ms, a pause of 0 ms not at all.
      clock_ += std::min(*timeout, kArrivalTime);
      return;
    }
    clock_ += *timeout;
    return;
  }
  if (onKeyWait) onKeyWait();
  timedWaitsWithoutStep_ = 0;
  // Without a deadline, steps are applied whatever their flags until one makes an awaited source
  // ready. A trouble or time step alone does not, so several may be consumed in one wait.
  for (;;) {
    std::optional<Step> step = takeStep();
    if (!step) throw ScriptEnded{};
    apply(*step);
    if (ready(what)) return;
  }
}

}  // namespace quorvan::fuzz
