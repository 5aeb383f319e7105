// The shared radio ports' clients: the station's other programs, as one source of input.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan {

// The network clients of the shared radio ports (--share): the station's other programs. Each
// connection has a number that the platform never gives to another one, whichever port it
// came through.
using ClientId = std::uint64_t;

// One of the shared radio ports: each speaks one protocol to the station's programs. The
// program names the ports it listens on; the radio hub serves each with its protocol.
struct SharedPort {
  std::uint8_t number = 0;
  friend auto operator<=>(const SharedPort&, const SharedPort&) = default;
};
// Hamlib's NET rigctl protocol (--share).
inline constexpr SharedPort kRigctlPort{0};
// flrig's XML-RPC protocol (--share-xmlrpc).
inline constexpr SharedPort kFlrigPort{1};

struct ClientInput {
  // InputEnded: the client shut down its sending side (what it sent is all it will send) and
  // still reads its answers.
  enum class Kind { Connected, Received, InputEnded, Closed };
  Kind kind = Kind::Received;
  ClientId client = 0;
  std::string bytes;              // what arrived (Received only)
  SharedPort port = kRigctlPort;  // the port the client came through
  // Its address and port as text, "127.0.0.1:53412" or "[::1]:53412" (Connected only; empty
  // when not known).
  std::string peer{};
};

// The clients of every shared radio port, as one source of input.
class ClientLinks {
 public:
  virtual ~ClientLinks() = default;

  // Accepts waiting connections and takes what the clients have sent, without blocking. A
  // client that has sent all it will is reported InputEnded once; a connection that ended, or
  // that the platform closed, is reported Closed once.
  virtual std::vector<ClientInput> take() = 0;
  // Queues text for a client and sends what its socket takes at once; never blocks. A client
  // whose queue grows past the platform's bound is closed.
  virtual void send(ClientId client, std::string_view text) = 0;
  // Ends a connection once what was queued for it has gone out.
  virtual void close(ClientId client) = 0;
};

}  // namespace quorvan
