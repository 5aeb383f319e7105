#include "rigctl/rigctl_protocol.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "rigctl/rigctl_commands.hpp"
#include "rigctl/rigctl_handlers.hpp"
#include "rigctl/rigctl_lines.hpp"
#include "rigctl/rigctl_reply.hpp"

namespace quorvan::share {

namespace {

RigCode codeOf(HubRefusal why) {
  switch (why) {
    case HubRefusal::TimedOut:
      return RigCode::TimedOut;
    case HubRefusal::LinkDown:
      return RigCode::IoError;
    case HubRefusal::Busy:
      return RigCode::Busy;
  }
  return RigCode::IoError;
}

// The commands that ask to change the radio: the sets, and the VFO operations (up, down, copy).
bool changesRadio(const CommandEntry& entry) {
  return entry.longName.starts_with("set_") || entry.longName == "vfo_op";
}

std::string withoutOuterBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

class RigctlSession : public PeerSession {
 public:
  void receive(std::string_view bytes) override { lines_.add(bytes); }
  void endOfInput() override { lines_.endOfInput(); }
  std::size_t backlog() const override { return lines_.backlog(); }

  bool nextRequest() override {
    while (std::optional<ClientLine> line = lines_.next()) {
      if (line->overlong) {
        current_ = overlongRequest();
        currentLine_.clear();
        return true;
      }
      // A blank line asks nothing.
      if (parseRequest(line->text, vfoMode_, current_)) {
        currentLine_ = std::move(line->text);
        return true;
      }
    }
    return false;
  }

  bool usesRadio() const override { return share::usesRadio(current_); }

  Step attempt(const Sight& sight) override {
    // A guess first, from what the view last heard: every fact it read that is not known as of
    // the request is asked for with the others at once, and the request attempted again.
    std::vector<Fact> guessedFrom;
    Sight guess = sight;
    guess.guessedFrom = &guessedFrom;
    Outcome outcome = handleRequest(current_, guess);
    Step step;
    if (!guessedFrom.empty()) {
      step.needs = std::move(guessedFrom);
      for (const Fact fact : outcome.needs) {
        if (std::find(step.needs.begin(), step.needs.end(), fact) == step.needs.end()) {
          step.needs.push_back(fact);
        }
      }
      step.memoryChannel = outcome.memoryChannel;
      step.offsetTo = outcome.offsetTo;
      return step;
    }
    step.needs = std::move(outcome.needs);
    step.memoryChannel = outcome.memoryChannel;
    step.radioCommand = std::move(outcome.radioCommand);
    step.offsetTo = outcome.offsetTo;
    step.dataMode = outcome.dataMode;
    if (!step.needs.empty()) return step;
    // The request is answered: what it changes of the conversation takes effect.
    if (outcome.vfoMode) vfoMode_ = *outcome.vfoMode;
    step.lockModes = outcome.lockModes;
    step.closeAfter = outcome.closeAfter;
    step.answer = formatReply(current_, outcome.reply);
    return step;
  }

  std::string refusal(HubRefusal why) override {
    Reply reply;
    reply.code = codeOf(why);
    return formatReply(current_, reply);
  }

  bool holdsInput() const override { return lines_.backlog() > 0 || lines_.lineArriving(); }
  bool finished() const override { return cut_; }
  // A line that does not end in time is not read: what came of it is no command to carry out,
  // and what follows could be taken for one.
  std::string cutShort() override {
    lines_.stop();
    cut_ = true;
    Reply reply;
    reply.code = RigCode::TimedOut;
    return formatReply(Request{}, reply);
  }

  std::string setText() const override {
    if (current_.entry == nullptr || !changesRadio(*current_.entry)) return {};
    return withoutOuterBlanks(currentLine_);
  }

 private:
  LineFramer lines_;
  bool cut_ = false;  // a line did not arrive whole in time: nothing more is read
  bool vfoMode_ = false;
  Request current_;
  std::string currentLine_;  // the line of the current request, as the client wrote it
};

}  // namespace

std::unique_ptr<PeerSession> RigctlProtocol::openSession() {
  return std::make_unique<RigctlSession>();
}

}  // namespace quorvan::share
