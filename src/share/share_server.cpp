#include "share/share_server.hpp"

#include <algorithm>

#include "base/failure.hpp"
#include "context/context.hpp"
#include "share/rigctl_reply.hpp"

namespace quorvan::share {

ClientSessions::~ClientSessions() {
  ClientLinks* links = platform_.clients();
  if (links == nullptr) return;
  for (auto& [id, session] : sessions_) {
    if (!session.waiting || session.closing) continue;
    Reply timedOut;
    timedOut.code = RigCode::TimedOut;
    try {
      links->send(id, formatReply(session.waiting->request, timedOut));
    } catch (...) {
      // The program is ending; a client that cannot be told waits for its own time-out.
    }
  }
}

void ShareServer::radioWritten(std::string_view text) {
  view_.written(text, ctx_.platform().now());
}

void ShareServer::answerCompleted(std::string_view answer) {
  view_.hear(answer, ctx_.platform().now());
  for (const auto& [id, session] : sessions_) {
    if (session.waiting) workLeft_ = true;
  }
}

std::optional<Clock::time_point> ShareServer::nextDeadline() const {
  if (ctx_.platform().clients() == nullptr) return std::nullopt;
  if (workLeft_) return Clock::time_point{};
  std::optional<Clock::time_point> next = followUpAt_;
  if (const auto timeOut = nextTimeOut(); timeOut && (!next || *timeOut < *next)) next = timeOut;
  return next;
}

std::optional<Clock::time_point> ShareServer::nextTimeOut() const {
  std::optional<Clock::time_point> next;
  for (const auto& [id, session] : sessions_) {
    if (!session.waiting || session.closing) continue;
    if (!next || session.waiting->deadline < *next) next = session.waiting->deadline;
  }
  return next;
}

void ShareServer::serve() {
  if (ctx_.platform().clients() == nullptr) return;
  workLeft_ = false;
  runTurn(Turn::Full);
  followUpOnSet(ctx_.platform().now());
}

void ShareServer::answerFromView() {
  if (ctx_.platform().clients() == nullptr) return;
  runTurn(Turn::ViewOnly);
}

void ShareServer::runTurn(Turn turn) {
  ClientLinks& links = *ctx_.platform().clients();
  ++turnsUnderWay_;
  struct Leave {
    ShareServer& server;
    ~Leave() {
      // A turn further up the stack may still hold one of the sessions.
      if (--server.turnsUnderWay_ > 0) return;
      std::erase_if(server.sessions_, [](const auto& entry) { return entry.second.closing; });
    }
  } leave{*this};
  takeInput(links);
  // A session added meanwhile (by a turn inside one of this turn's writes) keeps its place:
  // std::map moves no element.
  for (auto& [id, session] : sessions_) {
    if (!session.busy) serveSession(id, session, links, turn);
  }
}

std::size_t ShareServer::clientsServed() const {
  // A session that ends stays until the turns are over, but its place is free at once.
  return static_cast<std::size_t>(std::count_if(
      sessions_.begin(), sessions_.end(), [](const auto& entry) { return !entry.second.closing; }));
}

void ShareServer::takeInput(ClientLinks& links) {
  for (ClientInput& input : links.take()) {
    switch (input.kind) {
      case ClientInput::Kind::Connected:
        if (clientsServed() >= kMaxClients) {
          links.close(input.client);
        } else {
          sessions_[input.client];
        }
        break;
      case ClientInput::Kind::Received: {
        // A client not known yet (whose connection was not reported) is taken on when it speaks.
        auto it = sessions_.find(input.client);
        if (it == sessions_.end()) {
          if (clientsServed() >= kMaxClients) {
            links.close(input.client);
            break;
          }
          it = sessions_.emplace(input.client, Session{}).first;
        }
        Session& session = it->second;
        if (session.closing) break;
        session.lines.add(input.bytes);
        if (session.lines.backlog() > kMaxBacklog) {
          links.close(input.client);
          session.closing = true;
        }
        break;
      }
      case ClientInput::Kind::Closed:
        // Removed at the end of the turns: one further up the stack may be serving it.
        if (auto it = sessions_.find(input.client); it != sessions_.end()) {
          it->second.closing = true;
        }
        break;
    }
  }
}

void ShareServer::serveSession(ClientId id, Session& session, ClientLinks& links, Turn turn) {
  session.busy = true;
  struct Leave {
    bool& busy;
    ~Leave() { busy = false; }
  } leave{session.busy};
  // Read afresh for every session: a write of an earlier one may have waited.
  const Clock::time_point now = ctx_.platform().now();
  const std::size_t lineBound = turn == Turn::Full ? kLinesPerTurn : kLinesPerViewOnlyTurn;
  for (std::size_t handled = 0; !session.closing;) {
    if (session.waiting) {
      const Request request = session.waiting->request;
      if (!carryOut(id, session, request, links, now, turn)) {
        if (now < session.waiting->deadline) return;
        Reply timedOut;
        timedOut.code = RigCode::TimedOut;
        reply(id, session, request, timedOut, links);
      }
      session.waiting.reset();
      continue;
    }
    if (handled == lineBound) {
      if (session.lines.backlog() > 0) workLeft_ = true;
      return;
    }
    std::optional<ClientLine> line = session.lines.next();
    if (!line) return;
    ++handled;
    Request request;
    if (line->overlong) {
      request = overlongRequest();
    } else if (!parseRequest(line->text, request)) {
      continue;  // a blank line asks nothing
    }
    if (!carryOut(id, session, request, links, now, turn)) {
      session.waiting = Waiting{std::move(request), now + kAnswerWait};
      // A request held back from a view-only turn needs a full turn soon.
      if (turn == Turn::ViewOnly) workLeft_ = true;
      return;
    }
  }
}

bool ShareServer::carryOut(ClientId id, Session& session, const Request& request,
                           ClientLinks& links, Clock::time_point now, Turn turn) {
  const auto refuse = [&](RigCode code) {
    Reply r;
    r.code = code;
    reply(id, session, request, r, links);
    return true;
  };
  const bool radio = usesRadio(request);
  if (radio && !ctx_.radioLinkOpen()) return refuse(RigCode::IoError);
  const bool held = ctx_.state().receiveHold;

  const Outcome outcome = handleRequest(request, view_, now);
  if (outcome.waitFor) {
    // The radio's answers are thrown away while the memory screens hold the receive side.
    if (held) return refuse(RigCode::Busy);
    // After a client's set the radio's own report is awaited first (see followUpOnSet).
    const bool reportDue = *outcome.waitFor == Fact::Status && followUpAt_.has_value();
    if (!reportDue && !view_.asked(*outcome.waitFor, now)) {
      if (turn == Turn::ViewOnly) return false;  // asked in the next full turn
      if (const auto failed = writeRadio(queryFor(*outcome.waitFor))) return refuse(*failed);
    }
    return false;
  }
  if (!outcome.radioCommand.empty()) {
    if (held) return refuse(RigCode::Busy);
    if (turn == Turn::ViewOnly) return false;  // written in the next full turn
    if (const auto failed = writeRadio(outcome.radioCommand)) return refuse(*failed);
    followUpAt_ = now + kReportWait;
  }
  reply(id, session, request, outcome.reply, links);
  if (outcome.closeAfter) {
    links.close(id);
    session.closing = true;
  }
  return true;
}

void ShareServer::reply(ClientId id, Session&, const Request& request, const Reply& reply,
                        ClientLinks& links) {
  links.send(id, formatReply(request, reply));
}

std::optional<RigCode> ShareServer::writeRadio(std::string_view text) {
  try {
    ctx_.writeRadio(text);
  } catch (const Failure& failure) {
    // The panel meets the same fault at its own next write and shows it there.
    return failure.code() == FailureCode::DeviceTimeout ? RigCode::TimedOut : RigCode::IoError;
  }
  return std::nullopt;
}

// The radio reports a change by itself; if no report came after a client's set (the set
// changed nothing, or the radio stayed silent), it is asked, so that the panel and the next
// reads follow the radio.
void ShareServer::followUpOnSet(Clock::time_point now) {
  if (!followUpAt_ || now < *followUpAt_) return;
  followUpAt_.reset();
  if (view_.current(Fact::Status, now) || view_.asked(Fact::Status, now)) return;
  if (!ctx_.radioLinkOpen() || ctx_.state().receiveHold) return;
  writeRadio(queryFor(Fact::Status));
}

}  // namespace quorvan::share
