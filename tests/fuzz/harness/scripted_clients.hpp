// The clients of the shared radio port on the scripted platform: connections made, bytes sent
// (a flood repeated many times over is made only as it is taken, so that it costs the harness
// nothing), and connections that go away, each in the order the script gives them. As the TCP
// links do, the program takes at most kReadChunk bytes of a client at a time, a connection that
// the program closes is reported Closed once, and nothing is sent to a closed connection. What
// the program takes and sends goes to the target as it happens.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client_links.hpp"

namespace quorvan::fuzz {

class ScriptedClients : public ClientLinks {
 public:
  static constexpr std::size_t kReadChunk = 4096;

  enum class State { Open, Gone, ClosedByProgram };

  // --- for the script ---
  ClientId connect(SharedPort port = kRigctlPort);
  // The connection made index-th (modulo the number made); none before the first.
  std::optional<ClientId> byIndex(std::size_t index) const;
  void clientSends(ClientId client, std::string bytes, std::size_t times = 1);
  // The client goes away once what it sent has been taken; or at once, the rest unsent.
  void hangUp(ClientId client, bool unsentLost = false);
  // The client shuts its sending side once what it sent has been taken: the program is told,
  // and what the client sends after is lost. It still reads its answers.
  void endInput(ClientId client);
  // Whether the program has something to take.
  bool waiting() const;

  // --- for the target ---
  std::function<void(ClientId, std::string_view)> onTaken;     // bytes the program took
  std::function<void(ClientId, std::string_view)> onAnswered;  // text the program sent
  std::function<void(ClientId)> onClosedByProgram;
  std::function<void(ClientId)> onInputEnded;  // the program took the end of its input
  State state(ClientId client) const { return clients_.at(client).state; }
  const std::vector<ClientId>& connections() const { return order_; }

  // --- for the program ---
  std::vector<ClientInput> take() override;
  void send(ClientId client, std::string_view text) override;
  void close(ClientId client) override;

 private:
  struct Piece {
    std::string bytes;
    std::size_t times = 1;
    std::size_t at = 0;  // bytes of the whole (bytes x times) already taken
    bool hangUp = false;
    bool endInput = false;
    bool marker() const { return hangUp || endInput; }
  };
  struct Client {
    SharedPort port;
    State state = State::Open;
    bool connectReported = false;
    bool closeReported = false;
    bool inputEnded = false;   // its sending side is shut (or will be, once its bytes are taken)
    std::deque<Piece> pieces;  // from the client, not yet taken
  };
  // Up to kReadChunk bytes from the front of the pieces.
  static std::string takeChunk(std::deque<Piece>& pieces);

  std::map<ClientId, Client> clients_;
  std::vector<ClientId> order_;
  ClientId nextId_ = 1;
};

}  // namespace quorvan::fuzz
