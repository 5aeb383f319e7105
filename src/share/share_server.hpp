// The rigctl server: serves the station's other programs on the shared radio port, inside the
// program's own step boundaries. Each client's lines become requests, answered in order; a read
// the radio view cannot answer waits for the radio's answer to a query (one query on the line
// for all the clients that need it) and fails as a time-out after two seconds; a set becomes
// its CAT command, written whole in a write of its own. While the memory screens hold the
// receive side, reads are answered from the view as it stood, and whatever needs the radio is
// refused as busy. Nothing here blocks: a slow or stuck client only delays itself. While the
// panel waits where nothing may interrupt it (a pause inside the answer handling, a write on its
// way to the radio, this server's own writes among them), the clients are still answered what
// the view answers alone; a request that needs the radio then waits for the next turn.
//
// A server serves one run of the program, with that run's view of the radio; the clients'
// sessions (the lines not yet answered, the line arriving, a read waiting) outlive the runs, so
// that a restart drops no request and cuts no line in two: what a run leaves, a read that
// waited included, is served by the next one (which tells those that need the radio that its
// link is down until the port is open again).
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string_view>

#include "context/client_service.hpp"
#include "context/platform.hpp"
#include "share/radio_view.hpp"
#include "share/rigctl_commands.hpp"
#include "share/rigctl_handlers.hpp"
#include "share/rigctl_lines.hpp"

namespace quorvan {
class Context;
}

namespace quorvan::share {

// What each client has sent and not yet been answered, kept across the program's runs.
class ClientSessions {
 public:
  explicit ClientSessions(Platform& platform) : platform_(platform) {}
  // Reads still waiting when the program ends are answered as timed out.
  ~ClientSessions();
  ClientSessions(const ClientSessions&) = delete;
  ClientSessions& operator=(const ClientSessions&) = delete;

 private:
  friend class ShareServer;
  struct Waiting {
    Request request;
    Clock::time_point deadline;
  };
  struct Session {
    LineFramer lines;
    std::optional<Waiting> waiting;
    bool closing = false;
    bool busy = false;  // a request of it is being carried out further up the stack
  };

  Platform& platform_;
  std::map<ClientId, Session> sessions_;
};

class ShareServer : public ClientService {
 public:
  // Clients served at once; the next ones are turned away.
  static constexpr std::size_t kMaxClients = 64;
  // How long a read waits for the radio's answer.
  static constexpr std::chrono::milliseconds kAnswerWait{2000};
  // After a client's set, how long the radio's own report is waited for before it is asked.
  static constexpr std::chrono::milliseconds kReportWait{1000};
  // Input a client may have sent ahead of its answers; past it the client is disconnected.
  static constexpr std::size_t kMaxBacklog = 16 * 1024;
  // Lines of one client handled at one step boundary; the rest at the next.
  static constexpr std::size_t kLinesPerTurn = 4096;
  // The same in a view-only turn, which the panel's own wait lends: a client flooding it must
  // not make that wait longer.
  static constexpr std::size_t kLinesPerViewOnlyTurn = 8;

  // Serves the run of ctx; the sessions are the ones the runs before left.
  ShareServer(Context& ctx, ClientSessions& sessions)
      : ctx_(ctx), sessions_(sessions.sessions_), workLeft_(!sessions_.empty()) {}
  ShareServer(const ShareServer&) = delete;
  ShareServer& operator=(const ShareServer&) = delete;

  void serve() override;
  void answerFromView() override;
  std::optional<Clock::time_point> nextDeadline() const override;
  std::optional<Clock::time_point> nextTimeOut() const override;
  void radioWritten(std::string_view text) override;
  void answerCompleted(std::string_view answer) override;

 private:
  using Waiting = ClientSessions::Waiting;
  using Session = ClientSessions::Session;
  // Whether a turn may write to the radio, or answers from the view alone.
  enum class Turn { Full, ViewOnly };

  // Takes the clients' input and serves every session; sessions that end are removed when no
  // turn is under way any more.
  void runTurn(Turn turn);
  void takeInput(ClientLinks& links);
  // The clients whose sessions go on.
  std::size_t clientsServed() const;
  void serveSession(ClientId id, Session& session, ClientLinks& links, Turn turn);
  // Handles a request; false when it must wait for the radio (or, in a view-only turn, for a
  // turn that may write).
  bool carryOut(ClientId id, Session& session, const Request& request, ClientLinks& links,
                Clock::time_point now, Turn turn);
  void reply(ClientId id, Session& session, const Request& request, const Reply& reply,
             ClientLinks& links);
  // Writes to the radio; the failure's code, if the write failed.
  std::optional<RigCode> writeRadio(std::string_view text);
  void followUpOnSet(Clock::time_point now);

  Context& ctx_;
  RadioView view_;
  std::map<ClientId, Session>& sessions_;
  // Lines left over (by the run before, too), or an answer arrived: serve again at once.
  bool workLeft_ = false;
  std::optional<Clock::time_point> followUpAt_;
  int turnsUnderWay_ = 0;  // a view-only turn may run inside a full one
};

}  // namespace quorvan::share
