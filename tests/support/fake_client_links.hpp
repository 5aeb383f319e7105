// The clients of the shared radio ports, in memory: the test connects clients, makes them send
// text (each text arrives as one read, in the order the clients sent them) and reads what the
// program answered them.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client_links.hpp"
#include "support/fake_clocks.hpp"
#include "support/fake_machine.hpp"

namespace quorvan::testing {

class FakeClientLinks : public ClientLinks {
 public:
  FakeClientLinks(FakeMachine& machine, FakeClocks& clocks) : machine_(machine), clocks_(clocks) {}

  // --- the test's side ---
  // A client connects to a shared port from the address given; its number.
  ClientId connect(SharedPort port, std::string peer);
  // The client sends text (it arrives as one read).
  void clientSends(ClientId client, std::string_view text);
  // The client shuts down its sending side: it has sent all it will, and still reads.
  void clientEndsInput(ClientId client);
  // The client goes away.
  void disconnect(ClientId client);
  // What the program sent the client since the last call.
  std::string takeAnswer(ClientId client);
  // When, on the virtual clock, the program last sent the client something.
  std::optional<std::chrono::steady_clock::time_point> lastAnsweredAt(ClientId client) const;
  // Whether the program has closed the client's connection.
  bool closedByProgram(ClientId client) const;

  // --- the program's side ---
  std::vector<ClientInput> take() override;
  void send(ClientId client, std::string_view text) override;
  void close(ClientId client) override;

  // --- for a wait, with the machine's lock held ---
  bool waitingLocked() const { return !arrivals_.empty(); }

 private:
  struct Client {
    SharedPort port;
    std::string sent;  // by the program, not yet taken by the test
    std::optional<std::chrono::steady_clock::time_point> lastSentAt;  // on the virtual clock
    bool closedByProgram = false;
    bool gone = false;  // the client went away
  };

  FakeMachine& machine_;
  FakeClocks& clocks_;
  std::vector<ClientInput> arrivals_;
  std::map<ClientId, Client> clients_;
  ClientId nextId_ = 1;
};

}  // namespace quorvan::testing
