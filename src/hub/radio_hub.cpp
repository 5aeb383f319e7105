#include "hub/radio_hub.hpp"

#include <algorithm>
#include <utility>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "protocol/radio_commands.hpp"

namespace quorvan::share {

namespace {

std::size_t commandCount(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), ';'));
}

// Where the first `count` commands of a text end (its size when it holds no more).
std::size_t endOfCommands(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    const std::size_t end = text.find(';', at);
    if (end == std::string_view::npos) return text.size();
    at = end + 1;
  }
  return at;
}

// The query for a fact ("MR0 05;" for a memory channel).
std::string queryText(Fact fact, int memoryChannel) {
  if (fact != Fact::Memory) return std::string(queryFor(fact));
  return memoryReadCommand(std::clamp(memoryChannel, 0, 99));
}

}  // namespace

PeerProtocol* ClientSessions::protocolOf(SharedPort port) const {
  for (const ServedProtocol& served : protocols_) {
    if (served.port == port) return served.protocol;
  }
  return nullptr;
}

ClientSessions::~ClientSessions() {
  if (links_ == nullptr) return;
  for (auto& [id, session] : sessions_) {
    if (!session.inRequest || session.closing) continue;
    try {
      links_->send(id, session.peer->refusal(HubRefusal::TimedOut));
    } catch (...) {
      // The program is ending; a client that cannot be told waits for its own time-out.
    }
  }
}

RadioHub::RadioHub(Context& ctx, ClientSessions& sessions)
    : ctx_(ctx), all_(sessions), sessions_(sessions.sessions_), workLeft_(!sessions_.empty()) {
  // A key released as the run before ended is told on this run's panel, for what is left of
  // the moment.
  ctx_.state().clientKeyReleasedAt = all_.keyReleasedAt_;
  for (auto& [id, session] : sessions_) {
    // The view of the run before is gone: what waited is asked again from this one (its letters
    // went with the run's outbox).
    session.since = view_.epoch();
    session.letterOut = false;
    session.commandWritten = false;
    session.answerHead.clear();
    session.radioAnswer.reset();
  }
  // What the clients set is dated in the view of the run before.
  all_.hub_.dataModes = {};
  // An offset run goes on from this run's first report of the radio.
  if (all_.offsetRun_) {
    all_.offsetRun_->afterSlice = view_.epoch();
    all_.offsetRun_->paced = false;
    all_.offsetRun_->sliceOut = false;
    workLeft_ = true;
  }
}

RadioHub::~RadioHub() {
  try {
    runEnding();
    ctx_.drainRadio();
  } catch (...) {
    // The run is ending on a failure of its own; the port error is told there.
  }
  // What is left in the outbox is not the hub's to hear of any more.
  ctx_.installClientService(nullptr);
}

void RadioHub::runEnding() {
  if (!keyedBy_ || !ctx_.radioLinkOpen() || !ctx_.serial().isOpen()) return;
  writeRadio("RX;", Posted{.then = [this](const Failure* failure) {
               if (failure == nullptr) all_.keyReleasedAt_ = ctx_.clocks().now();
             }});
}

void RadioHub::radioWritten(std::string_view text) {
  noteWritten(text, std::nullopt, false);
}

void RadioHub::letterDone(const Letter& letter, const Failure* failure) {
  const auto it = posted_.find(letter.ticket);
  if (it == posted_.end()) return;
  const Posted posted = std::move(it->second);
  posted_.erase(it);
  if (failure == nullptr) noteWritten(letter.text, posted.writer, posted.offsetSlice);
  if (posted.then) posted.then(failure);
}

void RadioHub::noteWritten(std::string_view text, std::optional<ClientId> writer,
                           bool offsetSlice) {
  const Clock::time_point now = ctx_.clocks().now();
  view_.written(text, now);
  forgetChangedDataModes();
  for (const std::string& command : commandsOf(text)) {
    // The offset moved by anyone else (the panel's offset keys, a client's raw command): the
    // last command wins, and what is left of the run is not stepped on from there.
    if (movesOffset(command) && !offsetSlice) all_.offsetRun_.reset();
    if (releasesTransmitter(command)) forgetKey();
    if (!keysTransmitter(command)) continue;
    // The operator's key is the operator's: a client's key no longer stands under it.
    forgetKey();
    keyedBy_ = writer;
    keyedAt_ = view_.epoch();
    keyedByPanel_ = !writer;
    if (const auto it = writer ? sessions_.find(*writer) : sessions_.end(); it != sessions_.end())
      keyedPort_ = it->second.port;
  }
}

void RadioHub::answerCompleted(std::string_view text, const RadioAnswer& answer) {
  const Clock::time_point now = ctx_.clocks().now();
  view_.hear(answer, now);
  forgetChangedDataModes();
  // A report came after a client's set: the panel shows the radio as it is (not one of the
  // other VFO, selected for a moment).
  if (followUpAt_ && std::holds_alternative<IfReport>(answer) && !view_.lastReportMomentary()) {
    followUpAt_.reset();
  }
  // The radio reports receiving since the key: no key stands (it was released on the radio).
  if ((keyedBy_ || keyedByPanel_) && view_.knownSince(Fact::Status, keyedAt_, now)) {
    if (const auto status = view_.status(); status && !status->transmitting) forgetKey();
  }
  if (all_.offsetRun_) workLeft_ = true;
  for (auto& [id, session] : sessions_) {
    if (session.inRequest) workLeft_ = true;
    // The answer a request's own command waits for: the next one under its head, or the
    // radio's refusal.
    if (!session.inRequest || session.answerHead.empty() || session.radioAnswer) continue;
    if (text == "?" || text.substr(0, 2) == session.answerHead) {
      std::string sent(text);
      std::replace(sent.begin(), sent.end(), '*', ' ');
      session.radioAnswer = sent + ";";
    }
  }
}

void RadioHub::forgetChangedDataModes() {
  for (const char vfo : {'0', '1'}) {
    std::optional<DataMode>& set = all_.hub_.dataModes[vfo == '0' ? 0 : 1];
    if (!set) continue;
    const std::optional<char> reported = view_.vfoModeReportedSince(vfo, set->since);
    if (view_.vfoModeSetSince(vfo, set->since) || (reported && *reported != set->sideband)) {
      set.reset();
    }
  }
}

void RadioHub::keepDataMode(const std::optional<DataModeSet>& set) {
  if (!set) return;
  all_.hub_.dataModes[set->functionDigit == '0' ? 0 : 1] = DataMode{set->sideband, view_.epoch()};
}

std::optional<Clock::time_point> RadioHub::nextDeadline() const {
  if (ctx_.clients() == nullptr) return std::nullopt;
  // While the panel pauses, only a read's time-out is kept: the rest waits for the pause's end.
  if (setsWait()) return nextTimeOut();
  if (workLeft_) return Clock::time_point{};
  std::optional<Clock::time_point> next = followUpAt_;
  const auto earlier = [&](std::optional<Clock::time_point> t) {
    if (t && (!next || *t < *next)) next = t;
  };
  earlier(nextTimeOut());
  earlier(keyLeftUntil_);
  // A request arriving in pieces is cut when its time is up.
  for (const auto& [id, session] : sessions_) {
    if (session.closing || session.inRequest || !session.arrivingSince) continue;
    earlier(*session.arrivingSince + kArrivalLimit);
  }
  earlier(sliceAfter_);
  earlier(offsetRunDeadline());
  // The panel's word on a released key goes when its moment is over.
  if (const auto released = ctx_.state().clientKeyReleasedAt) {
    const auto over = *released + kClientKeyNoticeFor;
    if (over > ctx_.clocks().now()) earlier(over);
  }
  return next;
}

bool RadioHub::setsWait() const {
  return ctx_.state().inAnswerPause;
}

std::optional<Clock::time_point> RadioHub::nextTimeOut() const {
  std::optional<Clock::time_point> next;
  for (const auto& [id, session] : sessions_) {
    if (!session.inRequest || session.closing) continue;
    if (!next || session.deadline < *next) next = session.deadline;
  }
  return next;
}

void RadioHub::serve() {
  if (ctx_.clients() == nullptr) return;
  if (setsWait()) {
    runTurn();
    return;
  }
  workLeft_ = false;
  sliceAfter_.reset();
  releaseUnclaimedKey(ctx_.clocks().now());
  runTurn();
  stepOffsetRun(ctx_.clocks().now());
  followUpOnSet(ctx_.clocks().now());
}

void RadioHub::runTurn() {
  ClientLinks& links = *ctx_.clients();
  takeInput(links);
  for (auto& [id, session] : sessions_) serveSession(id, session, links);
  std::erase_if(sessions_, [](const auto& entry) { return entry.second.closing; });
}

std::size_t RadioHub::clientsServed(SharedPort port) const {
  // A session that ends stays until the turn is over, but its place is free at once.
  return static_cast<std::size_t>(std::count_if(
      sessions_.begin(), sessions_.end(),
      [&](const auto& entry) { return entry.second.port == port && !entry.second.closing; }));
}

void RadioHub::makeRoom(SharedPort port, ClientLinks& links) {
  // The longest idle is the one whose last request came first; one with a request under way
  // or with its key standing only when every other has one.
  const auto rank = [&](ClientId id, const Session& session) {
    return std::pair{session.inRequest || keyedBy_ == id, session.lastRequest};
  };
  std::optional<std::pair<ClientId, Session*>> idlest;
  for (auto& [id, session] : sessions_) {
    if (session.port != port || session.closing) continue;
    if (!idlest || rank(id, session) < rank(idlest->first, *idlest->second)) {
      idlest = std::pair{id, &session};
    }
  }
  if (idlest) endSession(idlest->first, *idlest->second, &links);
}

void RadioHub::takeInput(ClientLinks& links) {
  const Clock::time_point now = ctx_.clocks().now();
  for (ClientInput& input : links.take()) {
    auto it = sessions_.find(input.client);
    if (input.kind == ClientInput::Kind::Connected ||
        (input.kind == ClientInput::Kind::Received && it == sessions_.end())) {
      // A client not known yet (whose connection was not reported) is taken on when it speaks.
      if (it != sessions_.end()) continue;
      PeerProtocol* protocol = all_.protocolOf(input.port);
      if (protocol == nullptr) {
        links.close(input.client);
        continue;
      }
      if (clientsServed(input.port) >= kMaxClients) makeRoom(input.port, links);
      it = sessions_.emplace(input.client, Session{}).first;
      it->second.port = input.port;
      it->second.peer = protocol->openSession();
      it->second.peerAddress = input.peer;
      it->second.connectedAt = ctx_.clocks().localDateTime();
      it->second.lastRequest = now;
    }
    if (it == sessions_.end() || it->second.closing) continue;
    Session& session = it->second;
    switch (input.kind) {
      case ClientInput::Kind::Connected:
        break;
      case ClientInput::Kind::Received:
        if (session.inputEnded) break;
        if (!session.arrivingSince) session.arrivingSince = now;
        session.peer->receive(input.bytes);
        if (session.peer->backlog() > kMaxBacklog) endSession(input.client, session, &links);
        break;
      case ClientInput::Kind::InputEnded:
        // Everything it sent is still carried out and answered; then the connection closes.
        session.inputEnded = true;
        session.peer->endOfInput();
        workLeft_ = true;
        break;
      case ClientInput::Kind::Closed:
        // Removed at the end of the turn.
        endSession(input.client, session, nullptr);
        break;
    }
  }
}

void RadioHub::endSession(ClientId id, Session& session, ClientLinks* links) {
  if (links != nullptr) links->close(id);
  session.closing = true;
  releaseKeyOf(id, session);
}

void RadioHub::releaseKeyOf(ClientId id, const Session& session) {
  if (keyedBy_ != id || keyLeftUntil_) return;
  const PeerProtocol* protocol = all_.protocolOf(session.port);
  const auto handover = protocol != nullptr ? protocol->keyHandover() : Clock::duration{};
  if (handover > Clock::duration{}) {
    keyLeftUntil_ = ctx_.clocks().now() + handover;
    return;
  }
  releaseClientKey();
}

void RadioHub::releaseClientKey() {
  if (!ctx_.radioLinkOpen()) return;
  writeRadio("RX;", Posted{.then = [this](const Failure* failure) {
               if (failure != nullptr) return;
               all_.keyReleasedAt_ = ctx_.clocks().now();
               ctx_.state().clientKeyReleasedAt = all_.keyReleasedAt_;
             }});
}

void RadioHub::releaseUnclaimedKey(Clock::time_point now) {
  if (!keyLeftUntil_ || now < *keyLeftUntil_) return;
  releaseClientKey();
  forgetKey();
}

void RadioHub::forgetKey() {
  keyedBy_.reset();
  keyedByPanel_ = false;
  keyLeftUntil_.reset();
}

void RadioHub::serveSession(ClientId id, Session& session, ClientLinks& links) {
  const std::size_t bound = setsWait() ? kRequestsPerPausedTurn : kRequestsPerTurn;
  for (std::size_t handled = 0; !session.closing;) {
    // Read afresh for every request: the outcome of an earlier one's letter may have come.
    const Clock::time_point now = ctx_.clocks().now();
    if (!session.inRequest) {
      if (handled == bound) {
        if (session.peer->backlog() > 0) workLeft_ = true;
        return;
      }
      if (!session.peer->nextRequest()) {
        if (session.inputEnded || session.peer->finished()) {
          endSession(id, session, &links);
        } else if (!session.peer->holdsInput()) {
          session.arrivingSince.reset();
        } else if (!session.arrivingSince) {
          session.arrivingSince = now;
        } else if (now >= *session.arrivingSince + kArrivalLimit) {
          cutShort(id, session, links);
        }
        return;
      }
      ++handled;
      ++session.requests;
      session.lastRequest = now;
      // What follows the request is timed from now at the earliest.
      session.arrivingSince =
          session.peer->holdsInput() ? std::optional(now) : std::optional<Clock::time_point>();
      session.inRequest = true;
      session.since = view_.epoch();
      session.deadline = now + view_.answerWait();
      session.commandWritten = false;
      session.answerHead.clear();
      session.radioAnswer.reset();
    }
    if (!carryOut(id, session, links, now)) {
      // Its letter's outcome, come at once, may have ended it.
      if (!session.inRequest) continue;
      // A request whose letter is on its way hears of it from the letter.
      if (session.letterOut || now < session.deadline) return;
      refuse(id, session, links, HubRefusal::TimedOut);
    }
    session.inRequest = false;
  }
}

void RadioHub::cutShort(ClientId id, Session& session, ClientLinks& links) {
  if (const std::string answer = session.peer->cutShort(); !answer.empty()) links.send(id, answer);
  endSession(id, session, &links);
}

void RadioHub::refuse(ClientId id, Session& session, ClientLinks& links, HubRefusal why) {
  links.send(id, session.peer->refusal(why));
}

bool RadioHub::carryOut(ClientId id, Session& session, ClientLinks& links, Clock::time_point now) {
  // Its letter is on its way: the request waits for what becomes of it.
  if (session.letterOut) return false;
  PeerSession& peer = *session.peer;
  const auto refused = [&](HubRefusal why) {
    refuse(id, session, links, why);
    return true;
  };
  if (peer.usesRadio() && !ctx_.radioLinkOpen()) return refused(HubRefusal::LinkDown);
  // The radio's answers are thrown away while the memory screens hold the receive side.
  const bool held = ctx_.state().receiveHold;
  Sight sight{view_, session.since, now, all_.hub_};
  if (session.commandWritten) sight.afterCommand = session.afterCommand;
  if (session.radioAnswer) sight.radioAnswer = *session.radioAnswer;
  const Step step = peer.attempt(sight);
  if (step.lockModes) all_.hub_.modeLocked = *step.lockModes;
  // A later offset takes the place of what is left of a run, before it reads the radio's
  // offset: no slice of the old run goes between its question and its steps.
  if (step.offsetTo && !held) all_.offsetRun_.reset();
  if (!step.needs.empty() || !step.answerHead.empty()) {
    // Sets are refused, and reads answered only from the view as it stood.
    if (held) return refused(HubRefusal::Busy);
    if (!step.radioCommand.empty()) {
      if (session.commandWritten) return false;
      if (setsWait()) {
        workLeft_ = true;  // written once the panel's pause is over
        return false;
      }
      // Its answer may come while the letter waits for the line.
      session.answerHead = step.answerHead;
      session.letterOut = true;
      writeRadio(step.radioCommand,
                 Posted{.writer = id,
                        .then = [this, id, now, dataMode = step.dataMode,
                                 request = session.requests](const Failure* failure) {
                          Session* s = sessionOf(id);
                          if (s != nullptr && s->requests != request) s = nullptr;
                          if (s != nullptr) s->letterOut = false;
                          workLeft_ = true;
                          if (failure != nullptr) {
                            if (s != nullptr) endRequestRefused(id, *s, *failure);
                            return;
                          }
                          keepDataMode(dataMode);
                          followUpAt_ = now + kReportWait;
                          followUpSince_ = view_.epoch();
                          if (s == nullptr) return;
                          noteSetWritten(*s);
                          s->commandWritten = true;
                          s->afterCommand = view_.epoch();
                        }});
      return false;
    }
    // Queries are written at once, during the panel's pause too: they change nothing (none for
    // a request that is giving up).
    if (now >= session.deadline) return false;
    ask(step.needs, session.since, step.memoryChannel,
        [this, id, request = session.requests](const Failure* failure) {
          Session* s = sessionOf(id);
          if (failure == nullptr || s == nullptr || s->requests != request || !s->inRequest) return;
          workLeft_ = true;
          endRequestRefused(id, *s, *failure);
        });
    return false;
  }
  if (!step.radioCommand.empty()) {
    if (held) return refused(HubRefusal::Busy);
    if (setsWait()) {
      workLeft_ = true;
      return false;
    }
    // A long run of offset steps goes a slice at a time, each ended by the question whose
    // answer the next slice waits for: the clients' queries go to the radio in between, and are
    // answered within their wait however many steps are left. The client is answered once the
    // first has left on the line; the rest is the hub's own.
    std::string text = step.radioCommand;
    const std::size_t wanted = commandCount(text);
    const bool slice = step.offsetTo && wanted > std::max(kFirstSliceSteps, kWholeSteps);
    if (slice) {
      text.resize(endOfCommands(text, kFirstSliceSteps));
      text += queryFor(Fact::Status);
    }
    session.letterOut = true;
    const auto written = [this, id, now, slice, wanted, offsetTo = step.offsetTo,
                          dataMode = step.dataMode, answer = step.answer,
                          closeAfter = step.closeAfter](const Failure* failure) {
      Session* s = sessionOf(id);
      if (s != nullptr) s->letterOut = false;
      workLeft_ = true;
      if (failure != nullptr) {
        if (s != nullptr) endRequestRefused(id, *s, *failure);
        return;
      }
      if (s != nullptr) noteSetWritten(*s);
      followUpAt_ = now + kReportWait;
      followUpSince_ = view_.epoch();
      if (slice) {
        // No more steps than the first slice wanted and a slice: a radio that does not follow
        // them (or a client stepping the other way) does not keep the run stepping.
        ClientSessions::OffsetRun run;
        run.toHz = *offsetTo;
        run.stepsLeft = wanted - kFirstSliceSteps + kMostSliceSteps;
        run.sliceSteps = kFirstSliceSteps;
        run.afterSlice = view_.epoch();
        run.sliceStartedAt = now;
        all_.offsetRun_ = run;
      }
      keepDataMode(dataMode);
      if (s == nullptr || s->closing) return;
      ctx_.clients()->send(id, answer);
      s->inRequest = false;
      if (closeAfter) endSession(id, *s, ctx_.clients());
    };
    writeRadio(text, Posted{.writer = id, .then = written});
    return false;
  }
  keepDataMode(step.dataMode);
  links.send(id, step.answer);
  if (step.closeAfter) endSession(id, session, &links);
  return true;
}

RadioHub::Session* RadioHub::sessionOf(ClientId id) {
  const auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : &it->second;
}

void RadioHub::endRequestRefused(ClientId id, Session& session, const Failure& failure) {
  // The panel meets the same fault at its own next write and shows it there.
  const HubRefusal why =
      failure.code() == FailureCode::DeviceTimeout ? HubRefusal::TimedOut : HubRefusal::LinkDown;
  if (!session.closing) refuse(id, session, *ctx_.clients(), why);
  session.inRequest = false;
}

void RadioHub::stepOffsetRun(Clock::time_point now) {
  if (!all_.offsetRun_ || !ctx_.radioLinkOpen() || ctx_.state().receiveHold) return;
  ClientSessions::OffsetRun& run = *all_.offsetRun_;
  if (run.sliceOut) return;
  // The slice's answer, or the question asked again when it was lost.
  const bool answered = view_.knownSince(Fact::Status, run.afterSlice, now);
  if (!answered) {
    if (view_.askedSince(Fact::Status, run.afterSlice, now)) return;
    run.sliceSteps = kFewestSliceSteps;
    run.paced = false;
    ask({Fact::Status}, run.afterSlice, 0, [this](const Failure* failure) {
      if (failure != nullptr) all_.offsetRun_.reset();
    });
    return;
  }
  // And once the radio has fallen quiet: what it reports of each step has come too, whether
  // before the slice's answer or after it.
  const Clock::time_point quiet = view_.lastAnswerAt() + kQuietBeforeSlice;
  if (now < quiet) {
    if (!sliceAfter_ || quiet < *sliceAfter_) sliceAfter_ = quiet;
    return;
  }
  const std::optional<IfReport> status = view_.status();
  std::string text = status ? offsetCommand(status->offsetHz, run.toHz) : std::string();
  const std::size_t steps = std::min(commandCount(text), run.stepsLeft);
  if (steps == 0) {
    all_.offsetRun_.reset();
    return;
  }
  if (run.paced) {
    run.sliceSteps = nextSliceSteps(run.sliceSteps, view_.lastAnswerAt() - run.sliceStartedAt);
  }
  const bool slice = steps > std::max(run.sliceSteps, kWholeSteps);
  const std::size_t written = slice ? run.sliceSteps : steps;
  text.resize(endOfCommands(text, written));
  if (slice) text += queryFor(Fact::Status);
  run.stepsLeft -= written;
  run.sliceStartedAt = now;
  run.paced = true;
  run.sliceOut = true;
  writeRadio(text, Posted{.offsetSlice = true, .then = [this, now, slice](const Failure* failure) {
                            followUpAt_ = now + kReportWait;
                            followUpSince_ = view_.epoch();
                            // A later offset may have taken its place while the slice left.
                            if (!all_.offsetRun_) return;
                            all_.offsetRun_->sliceOut = false;
                            workLeft_ = true;
                            if (failure != nullptr || !slice) {
                              all_.offsetRun_.reset();
                              return;
                            }
                            all_.offsetRun_->afterSlice = view_.epoch();
                          }});
}

std::optional<Clock::time_point> RadioHub::offsetRunDeadline() const {
  const auto& run = all_.offsetRun_;
  if (!run || !ctx_.radioLinkOpen() || ctx_.state().receiveHold) return std::nullopt;
  // Waiting for the radio to fall quiet has a deadline of its own (sliceAfter_).
  if (view_.knownSince(Fact::Status, run->afterSlice, ctx_.clocks().now())) return std::nullopt;
  return view_.askedLostAt(Fact::Status, run->afterSlice);
}

std::size_t RadioHub::nextSliceSteps(std::size_t steps, Clock::duration took) const {
  const Clock::duration extra = took - view_.fastestAnswer();
  if (extra <= Clock::duration::zero()) return kMostSliceSteps;
  const auto fitting = static_cast<std::size_t>(kSliceTime * static_cast<long long>(steps) / extra);
  return std::clamp(fitting, kFewestSliceSteps, kMostSliceSteps);
}

bool RadioHub::ask(const std::vector<Fact>& facts, Epoch since, int memoryChannel, Then then) {
  // One letter, so that the facts cost one answer time; each query once ("FL;IF;" asks the
  // filters too).
  const Clock::time_point now = ctx_.clocks().now();
  std::string queries;
  std::vector<std::string> asked;
  for (const Fact fact : facts) {
    if (view_.askedSince(fact, since, now)) continue;
    const std::string query = queryText(fact, memoryChannel);
    for (const std::string& command : commandsOf(query)) {
      if (std::find(asked.begin(), asked.end(), command) != asked.end()) continue;
      if (onItsWay(command)) continue;
      asked.push_back(command);
      queries += command + ";";
    }
  }
  if (queries.empty()) return false;
  writeRadio(queries, Posted{.then = std::move(then)});
  return true;
}

void RadioHub::writeRadio(std::string_view text, Posted posted) {
  const LetterTicket ticket = nextTicket_++;
  posted.text = text;
  posted_.emplace(ticket, std::move(posted));
  ctx_.postRadio(Letter{std::string(text), ticket});
}

bool RadioHub::onItsWay(std::string_view command) const {
  for (const auto& [ticket, posted] : posted_) {
    for (const std::string& sent : commandsOf(posted.text)) {
      if (sent == command) return true;
    }
  }
  return false;
}

// The radio reports a change by itself; if no report came after a client's set (the set
// changed nothing, or the radio stayed silent), it is asked, so that the panel follows the
// radio.
void RadioHub::followUpOnSet(Clock::time_point now) {
  if (!followUpAt_ || now < *followUpAt_) return;
  followUpAt_.reset();
  if (view_.knownSince(Fact::Status, followUpSince_, now) ||
      view_.askedSince(Fact::Status, followUpSince_, now)) {
    return;
  }
  if (!ctx_.radioLinkOpen() || ctx_.state().receiveHold) return;
  ask({Fact::Status}, followUpSince_, 0);
}

void RadioHub::noteSetWritten(Session& session) {
  // Only a request that asks to change the radio counts, not one that writes to read.
  std::string text = session.peer->setText();
  if (text.empty()) return;
  if (text.size() > kSetTextKept) text.resize(kSetTextKept);
  session.lastSet = std::move(text);
  session.lastSetAt = ctx_.clocks().localDateTime();
}

SharedRadioUse RadioHub::use() const {
  SharedRadioUse use;
  bool keyListed = false;
  for (const auto& [id, session] : sessions_) {
    if (session.closing) continue;
    ClientListing& client = use.clients.emplace_back();
    client.id = id;
    client.port = session.port;
    client.peer = session.peerAddress;
    client.connectedAt = session.connectedAt;
    client.requests = session.requests;
    client.lastSet = session.lastSet;
    client.lastSetAt = session.lastSetAt;
    client.holdsKey = keyedBy_ == id;
    keyListed = keyListed || client.holdsKey;
  }
  if (keyedBy_ && !keyListed) use.keyOfClosedConnection = clientName(keyedPort_, *keyedBy_);
  use.operatorKey = keyedByPanel_;
  return use;
}

}  // namespace quorvan::share
