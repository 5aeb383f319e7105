#include "flrig/flrig_protocol.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "flrig/flrig_call_text.hpp"
#include "flrig/flrig_methods.hpp"
#include "flrig/http_requests.hpp"
#include "flrig/http_responses.hpp"
#include "flrig/xmlrpc_calls.hpp"

namespace quorvan::share {

namespace {

// The head the radio answers a CAT command under: its first two letters, in upper case.
std::string headOf(std::string_view command) {
  std::string head(command.substr(0, 2));
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head;
}

class FlrigSessionOnHub : public PeerSession {
 public:
  explicit FlrigSessionOnHub(bool catStringAllowed) : catStringAllowed_(catStringAllowed) {}

  void receive(std::string_view bytes) override {
    // Nothing is read after the request that ends the conversation.
    if (framer_.finished()) return;
    waiting_ += bytes;
    feed();
  }
  // A request cut short by the end of the input is never answered: HTTP has no such request.
  void endOfInput() override {}
  // The framer holds one request of bounded size; what waits behind it counts.
  std::size_t backlog() const override { return waiting_.size(); }
  bool finished() const override { return framer_.finished(); }
  bool holdsInput() const override { return framer_.holdsRequest() || !waiting_.empty(); }
  std::string cutShort() override {
    waiting_.clear();
    return httpRefusal(framer_.cutShort().status);
  }

  bool nextRequest() override {
    std::optional<HttpEvent> event = framer_.next();
    if (!event) return false;
    feed();
    current_ = Request{};
    pending_.reset();
    commandWritten_ = false;
    current_.closing = !event->keepAlive;
    if (event->status != HttpStatus::Ok) {
      current_.refusal = event->status;
    } else {
      current_.call = readMethodCall(event->body);
    }
    return true;
  }

  bool usesRadio() const override {
    if (current_.refusal) return false;
    const FlrigMethod* row = flrigMethod(current_.call.methodName);
    return row != nullptr &&
           (row->name == "system.multicall" || row->reads.has_value() || !row->sets.empty());
  }

  Step attempt(const Sight& sight) override {
    if (current_.refusal) {
      Step step;
      step.answer = httpRefusal(*current_.refusal);
      return step;
    }
    // A call whose own command is not yet on its way (or only brings a report it reads, as the
    // other VFO's mode is read): a guess first, from what the view last heard, so that every
    // report it reads that is not current is asked for at once.
    if (!sight.afterCommand || !pending_) {
      std::vector<Fact> guessed;
      Sight guess = sight;
      guess.guessedFrom = &guessed;
      FlrigSession shown = shown_;
      FlrigOutcome o = handleFlrigCall(current_.call, context(guess, FlrigStage::Request, shown));
      if (!guessed.empty()) {
        Step step;
        step.needs = guessed;
        if (o.waitFor &&
            std::find(step.needs.begin(), step.needs.end(), *o.waitFor) == step.needs.end()) {
          step.needs.push_back(*o.waitFor);
        }
        return step;
      }
      shown_ = shown;
      if (o.waitFor) {
        Step step;
        step.needs = {*o.waitFor};
        step.radioCommand = std::move(o.radioCommand);
        return step;
      }
      if (o.confirmWith || o.passThrough) {
        pending_ = std::move(o);
        return waitingForRadio();
      }
      Step step;
      step.radioCommand = std::move(o.radioCommand);
      step.dataMode = o.dataMode;
      step.answer = respond(o);
      return step;
    }
    // The call's own command is on its way: what the radio made of it.
    commandWritten_ = true;
    if (pending_->passThrough) {
      if (!sight.radioAnswer) return waitingForRadio();
      FlrigOutcome o;
      o.reply = catStringReply(*sight.radioAnswer, pending_->hexAnswer);
      Step step;
      step.answer = respond(o);
      return step;
    }
    // As the radio reports it since the command.
    const Sight confirm{sight.view, *sight.afterCommand, sight.now, sight.hub};
    if (!confirm.known(*pending_->confirmWith)) return waitingForRadio();
    const FlrigOutcome o =
        handleFlrigCall(current_.call, context(confirm, FlrigStage::Confirming, shown_));
    if (o.waitFor) return waitingForRadio();
    Step step;
    step.answer = respond(o);
    return step;
  }

  std::string setText() const override {
    return current_.refusal ? std::string() : setCallText(current_.call);
  }

  std::string refusal(HubRefusal why) override {
    if (current_.refusal) return httpRefusal(*current_.refusal);
    // flrig's own answer when the radio says nothing to a passed-on command.
    if (pending_ && pending_->passThrough && commandWritten_ && why == HubRefusal::TimedOut) {
      FlrigOutcome o;
      o.reply = catStringReply("", pending_->hexAnswer);
      return respond(o);
    }
    return respond(why == HubRefusal::Busy ? flrigBusy() : flrigNoAnswer());
  }

 private:
  struct Request {
    std::optional<HttpStatus> refusal;  // the framer refused it: the answer is the status
    MethodCall call;
    bool closing = false;  // the connection closes after its answer
  };

  // Hands the framer what it has room for.
  void feed() {
    if (framer_.finished()) {
      waiting_.clear();
      return;
    }
    waiting_.erase(0, framer_.add(waiting_));
  }

  FlrigCallContext context(const Sight& sight, FlrigStage stage, FlrigSession& shown) {
    FlrigCallContext context{sight, shown, catStringAllowed_, stage, sight.hub.modeLocked};
    for (std::size_t vfo = 0; vfo < context.dataSidebands.size(); ++vfo) {
      if (const auto& set = sight.hub.dataModes[vfo]) context.dataSidebands[vfo] = set->sideband;
    }
    return context;
  }

  // The call's command, once, and what it waits for: the report that shows what it did (asked
  // by the command itself), or the radio's answer to it.
  Step waitingForRadio() const {
    Step step;
    step.radioCommand = pending_->radioCommand;
    step.dataMode = pending_->dataMode;
    if (pending_->confirmWith) {
      step.radioCommand += queryFor(*pending_->confirmWith);
      step.needs = {*pending_->confirmWith};
    } else {
      step.answerHead = headOf(pending_->radioCommand);
    }
    return step;
  }

  std::string respond(const FlrigOutcome& o) const {
    return httpXmlResponse(flrigResponseBody(o), current_.closing);
  }

  bool catStringAllowed_;
  HttpRequestFramer framer_;
  std::string waiting_;  // bytes behind the request the framer holds
  FlrigSession shown_;
  Request current_;
  // A call that waits for the radio after its command: its first outcome.
  std::optional<FlrigOutcome> pending_;
  bool commandWritten_ = false;
};

}  // namespace

std::unique_ptr<PeerSession> FlrigProtocol::openSession() {
  return std::make_unique<FlrigSessionOnHub>(catStringAllowed_);
}

}  // namespace quorvan::share
