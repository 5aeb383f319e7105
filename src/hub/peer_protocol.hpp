// What the radio hub asks of a protocol it serves (Hamlib's rigctl, flrig's XML-RPC): the
// cutting of a client's bytes into requests, what each request needs of the radio, and the
// bytes of its answer. The hub owns everything else, the same for every protocol: the radio view,
// when a request may be carried out and what it waits for, the writing of the radio commands
// between the panel's own, the clients' sessions and their limits, the lock on mode changes and the
// guard that releases a transmitter a client left keyed. A protocol is pure: it writes nothing
// and sends nothing itself.
//
// The conversation with one client, as the hub holds it:
//   - openSession() when the client connects; receive() with its bytes as they arrive, and
//     endOfInput() when it has sent all it will (its last request then counts as whole);
//   - nextRequest() takes the next whole request; usesRadio() says whether it needs the radio
//     (those that do not are answered however the radio link stands);
//   - attempt() is called with the view as of the request's arrival (Sight) until the Step it
//     gives has no needs: a Step with needs makes the hub ask the radio for those facts, all in
//     one write (or write its radioCommand once, when it has one) and attempt the request again
//     when an answer comes (a protocol first attempts a request on a guess from what the view
//     last heard, Sight::guessedFrom, to name every fact it reads at once); a Step without needs
//     is carried out: its radioCommand written (of a long run of offset steps, offsetTo, the
//     first slice, the rest left to the hub), then its answer sent, then the connection closed
//     if closeAfter (or once the session is finished() and all it sent is answered);
//   - a Step with a radioCommand and needs writes the command once, and the attempts after it
//     see when it was written (Sight::afterCommand), so that a request can wait for the radio's
//     report of what its own command did; a Step with an answerHead writes the command once and
//     waits for the radio's own answer to it, which the next attempt sees (Sight::radioAnswer);
//   - refusal() gives the answer when the hub cannot carry the request out (a time-out after
//     the radio's wait, RadioView::answerWait, the link down, the memory screens holding the
//     radio);
//   - a request must arrive whole within the hub's limit once its first byte has come: when no
//     whole request is left to take and holdsInput() says part of one is there, the hub waits
//     for the rest up to that limit, then sends what cutShort() gives and closes the connection.
// Requests of one client are answered in order; the sessions live across the program's
// restarts. How a protocol is given its port is in radio_hub.hpp.
//
// A protocol whose clients may open a connection for each call (HTTP's) gives a key that its
// connection left standing a moment for the client to come back on a new connection and key or
// release the transmitter (keyHandover()); the hub releases it when none does.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/radio_view.hpp"

namespace quorvan::share {

// Why the hub could not carry out a request.
enum class HubRefusal {
  TimedOut,  // the radio did not answer in time, or did not take a write
  LinkDown,  // the radio link is down or failed
  Busy,      // the radio's line is held by the memory screens
};

// A data mode a client set on a VFO (Hamlib's PKTUSB, flrig's USB-D), which this radio carries
// out as the sideband's own mode: the sideband's mode digit, and the view's epoch just after it
// was set. The hub keeps it while no other mode is set on that VFO (by a key of the panel, by a
// client, by the radio itself, as it reports), for every client of every port: the radio sends
// data in it, whoever reads.
struct DataMode {
  char sideband;
  Epoch since;
};

// What the hub keeps for all the clients of every protocol.
struct HubState {
  bool modeLocked = false;                             // mode changes are taken and not carried out
  std::array<std::optional<DataMode>, 2> dataModes{};  // VFO A, VFO B
};

// What a request sees when it is carried out: the view as of the request's arrival.
struct Sight {
  const RadioView& view;
  Epoch since;  // the view's epoch when the request arrived
  Clock::time_point now;
  const HubState& hub;
  // Once the request's own radio command is written: the view's epoch just after it, from
  // which on the facts tell what the command did.
  std::optional<Epoch> afterCommand = std::nullopt;
  // The radio's answer to the request's command, as it sent it (";" included), once it came
  // (a Step with an answerHead).
  std::optional<std::string_view> radioAnswer = std::nullopt;

  // While set, a fact the view heard but does not hold as of the request counts as known, and is
  // noted here: the attempt is then only a guess, which shows every fact the request reads, so
  // that they are asked for together (the protocol answers nothing from a guess).
  std::vector<Fact>* guessedFrom = nullptr;

  // Whether the VFO's mode ('0' VFO A, '1' VFO B), read as the radio's mode digit, is a data
  // mode a client set on that sideband: a read then names the data mode.
  bool inDataMode(char functionDigit, char modeDigit) const {
    if (functionDigit != '0' && functionDigit != '1') return false;
    const std::optional<DataMode>& set = hub.dataModes[functionDigit == '0' ? 0 : 1];
    return set && set->sideband == modeDigit;
  }

  bool known(Fact fact) const {
    if (view.knownSince(fact, since, now)) return true;
    if (guessedFrom == nullptr || !view.heard(fact)) return false;
    if (std::find(guessedFrom->begin(), guessedFrom->end(), fact) == guessedFrom->end()) {
      guessedFrom->push_back(fact);
    }
    return true;
  }
};

// A data mode being set: on which VFO ('0' VFO A, '1' VFO B), and the sideband's mode digit.
struct DataModeSet {
  char functionDigit;
  char sideband;
};

// What one attempt at a request comes to.
struct Step {
  // Facts to ask the radio for; the request is attempted again when an answer comes.
  std::vector<Fact> needs;
  // The memory channel whose contents are needed (with Fact::Memory).
  int memoryChannel = 0;
  // Whole CAT commands to write; the answer is sent once they are written. With needs as
  // well, the commands are written once and the request waits for the facts (a radio command
  // that brings them, as switching to the other VFO to read its mode does).
  std::string radioCommand;
  // With radioCommand: the request waits for the radio's own answer to it, the next answer
  // under this head (or the radio's refusal "?;"); a time-out after the radio's wait.
  std::string answerHead;
  std::string answer;  // the bytes for the client
  // The request moves the RIT/XIT offset to this, in hertz (its radioCommand the radio's 10 Hz
  // steps from the offset the radio holds, offsetCommand): what is left of an earlier run of
  // steps ends as soon as it is attempted. A long run goes a slice at a time: the first before
  // the answer, the rest as the hub's own work between the clients' requests, each slice the
  // steps from the radio's report after the one before.
  std::optional<long> offsetTo;
  // The radioCommand sets a data mode on a VFO: the hub keeps it once the command is written
  // (or at once, when the VFO holds that sideband already and there is no command).
  std::optional<DataModeSet> dataMode;
  bool closeAfter = false;
  std::optional<bool> lockModes;  // the request locks (or unlocks) mode changes for all
};

// One client's conversation in the protocol.
class PeerSession {
 public:
  virtual ~PeerSession() = default;
  // Bytes the client sent.
  virtual void receive(std::string_view bytes) = 0;
  // The client has sent all it will: what it sent last counts as a whole request.
  virtual void endOfInput() = 0;
  // Bytes held that are not yet answered requests.
  virtual std::size_t backlog() const = 0;
  // Takes the next whole request as the current one; false when none has arrived (a request
  // that asks nothing, such as a blank line, is passed over).
  virtual bool nextRequest() = 0;
  // Whether the current request needs the radio (its view or a command to it); the others are
  // answered however the radio link stands.
  virtual bool usesRadio() const = 0;
  // One attempt at the current request.
  virtual Step attempt(const Sight& sight) = 0;
  // The current request's answer when the hub cannot carry it out.
  virtual std::string refusal(HubRefusal why) = 0;
  // No request will follow those taken (the client asked to close, or sent what the protocol
  // refuses to read further): the connection closes once they are answered.
  virtual bool finished() const { return false; }
  // Whether bytes of a request not taken are held: one not yet cut from what arrived, or, once
  // nextRequest() has found no whole one, the part of one that has come.
  virtual bool holdsInput() const { return backlog() > 0; }
  // The answer to the request whose rest did not come in time (empty: none); the connection
  // closes after it, and nothing more is taken.
  virtual std::string cutShort() { return {}; }
  // The current request in its client's words (a rigctl line, an XML-RPC method with its
  // arguments) when it asks to change the radio; empty when it reads or asks nothing of it.
  virtual std::string setText() const { return {}; }
};

class PeerProtocol {
 public:
  virtual ~PeerProtocol() = default;
  virtual std::unique_ptr<PeerSession> openSession() = 0;
  // How long a key whose client's connection closed waits for a client to key or release the
  // transmitter, for clients that open a connection per call; zero: released at once.
  virtual std::chrono::milliseconds keyHandover() const { return {}; }
};

}  // namespace quorvan::share
