// The radio hub: serves the station's other programs on the shared radio ports, at the
// program's one wait, each port in its own protocol (a PeerProtocol). One hub serves
// the clients of every port with one view of the radio, one order of the radio writes between
// the panel's own, one rule that makes the panel follow a client's set, one lock on mode changes
// and one guard on the transmitter; only the framing and the answers differ from port to port.
// Each client's requests are answered in order. A read whose facts the view does not hold as of
// the request's arrival asks the radio at once (one query on the line for all the clients that
// need it, whatever their protocol; every fact the request needs in one write) and is answered
// from the answer to that query, or fails as a time-out after two seconds, or three times the
// radio's longest recent answer time when that is longer; a set becomes its CAT command, written
// whole in a write of its own between the panel's (a long run of offset steps a slice at a time:
// the client is answered after the first, and the rest goes on between the clients' requests).
// While the memory screens hold the receive side, reads are answered from the view as it stood and
// sets are refused as busy. Nothing here blocks: a slow or stuck client only delays itself, and
// what the hub writes goes into the program's outbox. A set is answered once its letter has left
// on the line, and the view counts it from then: meanwhile the other clients are answered from
// the view as it stands, and the requests behind the set wait. While the panel pauses inside its
// answer handling (a meter's bar stands), the clients are still answered what the view answers,
// and the queries they need are written at once; a set then waits until the pause is over.
//
// The transmitter is never left keyed by a client: when a client that keyed it goes away
// without unkeying, or the run ends while its key stands, "RX;" is written and the panel says
// so for a moment. A key the operator pressed (F10) is the operator's, and is left alone. On a
// port whose clients may open a connection per call (the protocol's keyHandover()), the key of
// a connection that closed stands for the handover, for a client to say what becomes of it:
// a keying takes it over as its own key, a release ends it. Nothing else holds it (a client
// that reads, on a new connection per call, does not): when the handover is over, it is
// released.
//
// A hub serves one run of the program, with that run's view of the radio; the clients'
// sessions (their requests not yet answered, the line arriving) outlive the runs, so that a
// restart drops no request and cuts no line in two: what a run leaves is served by the next
// one (which tells those that need the radio that its link is down until the port is open
// again).
//
// How a protocol plugs in:
//   1. Its PeerProtocol (peer_protocol.hpp): a session per connection that cuts the client's
//      bytes into requests, says what each needs of the radio (Step) and gives the bytes of
//      its answers. It writes nothing and sends nothing itself.
//   2. A SharedPort for it (platform/client_links.hpp) and a listener endpoint: an option
//      that gives the endpoint, and its row in main.cpp's table of shared ports, which listens
//      on it.
//   3. One line where the run is set up (flow/program.cpp): {its port, its protocol} among the
//      protocols the ClientSessions serve.
// Its clients then share everything above with the other ports' clients; each port takes at
// most kMaxClients of them, and a new one takes the place of the one idle longest.
//
// Idle and slow clients never shut a new one out: a request must arrive whole within
// kArrivalLimit of its first byte (a client that dribbles its bytes is told and disconnected,
// whatever it sends meanwhile), and a connection that has sent no request for longest is closed
// to admit a new one when its port is full.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/client_service.hpp"
#include "hub/peer_protocol.hpp"
#include "hub/radio_view.hpp"
#include "platform/client_links.hpp"

namespace quorvan {
class Context;
}

namespace quorvan::share {

// A protocol the hub serves, and the shared port its clients come through.
struct ServedProtocol {
  SharedPort port;
  PeerProtocol* protocol;
};

// What each client has sent and not yet been answered, and what the hub keeps for all of them,
// across the program's runs.
class ClientSessions {
 public:
  // A client of a port that no protocol is served on is turned away. links: the clients of the
  // shared ports; none when the radio is not shared.
  ClientSessions(ClientLinks* links, std::vector<ServedProtocol> protocols)
      : links_(links), protocols_(std::move(protocols)) {}
  // Requests still waiting when the program ends are answered as timed out.
  ~ClientSessions();
  ClientSessions(const ClientSessions&) = delete;
  ClientSessions& operator=(const ClientSessions&) = delete;

 private:
  friend class RadioHub;
  struct Session {
    SharedPort port;
    std::unique_ptr<PeerSession> peer;
    bool inRequest = false;  // a request taken and not yet answered
    Epoch since = 0;
    Clock::time_point deadline{};
    bool commandWritten = false;  // its radio command is on the line; it waits for facts
    bool inputEnded = false;      // the client sent all it will
    bool closing = false;
    bool letterOut = false;  // the letter its request wrote has not left on the line yet
    // When it connected or its last request was taken: how long it has been idle.
    Clock::time_point lastRequest{};
    // When the bytes it holds beyond its requests began to arrive: the rest of the request they
    // begin is due within kArrivalLimit.
    std::optional<Clock::time_point> arrivingSince;
    // Once its radio command is written: the epoch after it, and the answer it waits for.
    Epoch afterCommand = 0;
    std::string answerHead;
    std::optional<std::string> radioAnswer;
    // What the list of clients shows of it.
    std::string peerAddress;
    LocalDateTime connectedAt;
    std::uint64_t requests = 0;
    std::string lastSet;
    LocalDateTime lastSetAt;
  };
  // What is left of a far RIT/XIT offset a client asked for: the steps go on a slice at a time
  // as the hub's own work, between the requests of every client, each slice ended by the
  // question whose answer the next slice waits for.
  struct OffsetRun {
    long toHz = 0;               // the offset the steps go to
    std::size_t stepsLeft = 0;   // the steps it may still write
    std::size_t sliceSteps = 0;  // how many the next slice holds
    Epoch afterSlice = 0;        // the view's epoch just after the last slice
    Clock::time_point sliceStartedAt{};
    // The time to the answer after the last slice tells the radio's pace (not after a question
    // asked again).
    bool paced = true;
    bool sliceOut = false;  // the last slice has not left on the line yet
  };

  // The protocol of a port; none when the port is not served.
  PeerProtocol* protocolOf(SharedPort port) const;

  ClientLinks* links_;
  std::vector<ServedProtocol> protocols_;
  std::map<ClientId, Session> sessions_;
  HubState hub_;
  std::optional<OffsetRun> offsetRun_;
  std::optional<Clock::time_point> keyReleasedAt_;  // when RX was last sent for a client
};

class RadioHub : public ClientService {
 public:
  // Clients of one port served at once; a new one takes the place of the one idle longest.
  static constexpr std::size_t kMaxClients = 64;
  // How long a request may take to arrive whole once its first byte has come; the rest of one
  // that does not is waited for no longer: the client is told, and disconnected.
  static constexpr std::chrono::milliseconds kArrivalLimit{10000};
  // How long a request waits for the radio's answer at least; longer when the radio has been
  // answering slowly (RadioView::answerWait).
  static constexpr std::chrono::milliseconds kAnswerWait{RadioView::kQueryLostAfter};
  // A run of steps (a far RIT/XIT offset) goes to the radio a slice at a time, each slice
  // followed by the question whose answer lets the clients' requests in between: the client
  // that asked is answered once the first slice is written, and the rest goes on as the hub's
  // own work until the radio holds the offset, or a later offset from any client (or the
  // panel's offset keys) takes its place. A slice holds as many steps as the radio took about
  // kSliceTime over, as the slice before measured (the time to the radio's last report after it,
  // beyond the radio's fastest answer): 24 characters at first (50 ms of the line at 4800 baud,
  // under a second on a radio that reports every step), as few as the radio takes a step slowly,
  // as many as the line carries in that time when it takes them fast.
  static constexpr std::size_t kFirstSliceSteps = 8;
  // A run this short goes whole (72 characters, 0.15 s at 4800 baud; its reports two seconds
  // on a radio that reports every step).
  static constexpr std::size_t kWholeSteps = 24;
  static constexpr std::size_t kFewestSliceSteps = 4;
  static constexpr std::size_t kMostSliceSteps = 256;
  static constexpr std::chrono::milliseconds kSliceTime{1000};
  // The next slice waits for the radio to fall quiet this long: longer than one report takes
  // on the line (38 characters, 87 ms at 4800 baud).
  static constexpr std::chrono::milliseconds kQuietBeforeSlice{200};
  // After a client's set, how long the radio's own report is waited for before it is asked,
  // so that the panel follows the radio.
  static constexpr std::chrono::milliseconds kReportWait{1000};
  // Input a client may have sent ahead of its answers; past it the client is disconnected.
  static constexpr std::size_t kMaxBacklog = 16 * 1024;
  // Requests of one client handled at one turn of the wait; the rest at the next.
  static constexpr std::size_t kRequestsPerTurn = 4096;
  // The same while the panel pauses inside its answer handling: a client flooding the pause
  // must not make it longer.
  static constexpr std::size_t kRequestsPerPausedTurn = 8;
  // How much of a client's last set the list of clients is given.
  static constexpr std::size_t kSetTextKept = 80;

  // Serves the run of ctx; the sessions are the ones the runs before left.
  RadioHub(Context& ctx, ClientSessions& sessions);
  // A key a client left standing is released as the run ends.
  ~RadioHub() override;
  RadioHub(const RadioHub&) = delete;
  RadioHub& operator=(const RadioHub&) = delete;

  void serve() override;
  std::optional<Clock::time_point> nextDeadline() const override;
  void radioWritten(std::string_view text) override;
  void letterDone(const Letter& letter, const Failure* failure) override;
  void answerCompleted(std::string_view text, const RadioAnswer& answer) override;
  // A key a client left standing is released.
  void runEnding() override;
  SharedRadioUse use() const override;

 private:
  using Session = ClientSessions::Session;
  // What becomes of a letter the hub posted, once it has left on the line (failure null) or
  // failed.
  using Then = std::function<void(const Failure* failure)>;
  struct Posted {
    std::string text{};
    std::optional<ClientId> writer{};  // the client it is written for; none: the hub's own
    bool offsetSlice = false;          // a slice of the offset run
    Then then{};
  };

  // While the panel pauses inside its answer handling, sets wait.
  bool setsWait() const;
  // When a request waiting for the radio times out.
  std::optional<Clock::time_point> nextTimeOut() const;
  void runTurn();
  void takeInput(ClientLinks& links);
  std::size_t clientsServed(SharedPort port) const;
  // Closes the connection of the port idle longest, to admit a new one.
  void makeRoom(SharedPort port, ClientLinks& links);
  // The session's request did not arrive whole in time.
  void cutShort(ClientId id, Session& session, ClientLinks& links);
  void serveSession(ClientId id, Session& session, ClientLinks& links);
  // Carries out the session's current request; false when it must wait (or its letter's
  // outcome ended it).
  bool carryOut(ClientId id, Session& session, ClientLinks& links, Clock::time_point now);
  void refuse(ClientId id, Session& session, ClientLinks& links, HubRefusal why);
  // Posts a letter to the radio on behalf of the posted writer (none: the hub's own); its
  // `then` is told what became of it.
  void writeRadio(std::string_view text, Posted posted);
  // Whether a letter of the hub's on its way holds the command (it counts as asked).
  bool onItsWay(std::string_view command) const;
  // The session of a client, while the hub holds it.
  Session* sessionOf(ClientId id);
  // The session's request is refused for the failure of its letter, and the next one may go.
  void endRequestRefused(ClientId id, Session& session, const Failure& failure);
  // The hub hears of a text delivered to the radio, by the panel or for a writer.
  void noteWritten(std::string_view text, std::optional<ClientId> writer, bool offsetSlice);
  // The steps of the next slice, from the time the last one of `steps` took.
  std::size_t nextSliceSteps(std::size_t steps, Clock::duration took) const;
  // Writes a slice of the offset run left to the hub when the radio has answered the last one
  // and fallen quiet.
  void stepOffsetRun(Clock::time_point now);
  // When the offset run may go on by itself (its question taken as lost), if it waits.
  std::optional<Clock::time_point> offsetRunDeadline() const;
  // Asks the radio for the facts, in one letter (none for those already asked since); `then`
  // hears what became of it. False when nothing needed asking.
  bool ask(const std::vector<Fact>& facts, Epoch since, int memoryChannel, Then then = {});
  void endSession(ClientId id, Session& session, ClientLinks* links);
  // Writes "RX;" when the client's key stands, or leaves the key standing for the handover
  // when its protocol hands keys over.
  void releaseKeyOf(ClientId id, const Session& session);
  // Writes "RX;" for the key, and the panel says so.
  void releaseClientKey();
  // A key left standing that no keying or release took over within the handover is released.
  void releaseUnclaimedKey(Clock::time_point now);
  // No client's key stands any more.
  void forgetKey();
  // The data modes clients set, kept while no other mode is set or reported on their VFO.
  void forgetChangedDataModes();
  void keepDataMode(const std::optional<DataModeSet>& set);
  // A client's set has been written to the radio: the list of clients names it.
  void noteSetWritten(Session& session);
  void followUpOnSet(Clock::time_point now);

  Context& ctx_;
  ClientSessions& all_;
  RadioView view_;
  std::map<ClientId, Session>& sessions_;
  // Requests left over (by the run before, too), or an answer arrived: serve again at once.
  bool workLeft_ = false;
  std::optional<Clock::time_point> followUpAt_;
  // When the offset run may write its next slice, the radio quiet by then.
  std::optional<Clock::time_point> sliceAfter_;
  Epoch followUpSince_ = 0;
  // The letters posted and not yet left on the line, by their tickets.
  std::map<LetterTicket, Posted> posted_;
  LetterTicket nextTicket_ = 1;
  // The client whose key stands, and the epoch of its key.
  std::optional<ClientId> keyedBy_;
  Epoch keyedAt_ = 0;
  SharedPort keyedPort_;       // the port of the client whose key stands
  bool keyedByPanel_ = false;  // the panel's own keying (F10) stands
  // The keying client's connection closed: until when its key waits for a client to key or
  // release the transmitter (and so take it over).
  std::optional<Clock::time_point> keyLeftUntil_;
};

}  // namespace quorvan::share
