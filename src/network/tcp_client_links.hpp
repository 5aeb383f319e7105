// src/network, the shared radio ports on Linux: their clients' sockets (this file), and the
// endpoints they listen on (share_endpoint).
//
// The shared radio ports on TCP: a listening socket for each port the program serves and the
// non-blocking sockets of their clients, one source of input for the waits. Reads take at most
// a chunk per client at a time; what is sent waits in a bounded queue per client and goes out
// as the socket takes it, so a slow or stuck client never blocks the program: one whose queue
// passes the bound is disconnected. The listening sockets are made once for the whole process
// (with SO_REUSEADDR, so that a new process can take a port at once) and live across the
// program's restarts; they close when the program ends. A client that shuts down its sending
// side (a script's pipe) is reported as such and kept until the program closes it, so that it
// gets every answer it is owed.
#pragma once

#include <poll.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "network/share_endpoint.hpp"
#include "platform/client_links.hpp"
#include "trace/byte_trace.hpp"

namespace quorvan {

class TcpClientLinks : public ClientLinks {
 public:
  static constexpr std::size_t kReadChunk = 4096;
  static constexpr std::size_t kMaxQueued = 256 * 1024;
  static constexpr int kListenBacklog = 32;

  TcpClientLinks() = default;
  // Listens on the endpoint for the clients of a port, whose bytes go to the trace tap, each
  // client as the tap's source with its number. Throws std::runtime_error with the system's
  // reason when it cannot (the TCP port is taken, the address is not this computer's).
  void listen(SharedPort port, const ShareEndpoint& endpoint, TraceTap trace = {});
  ~TcpClientLinks() override;
  TcpClientLinks(const TcpClientLinks&) = delete;
  TcpClientLinks& operator=(const TcpClientLinks&) = delete;

  std::vector<ClientInput> take() override;
  void send(ClientId client, std::string_view text) override;
  void close(ClientId client) override;

  // For the waits: the descriptors to poll (appended to fds), and after the poll whether a
  // client has something to take. Sockets that can take more of their queue are written to.
  void addPollFds(std::vector<pollfd>& fds) const;
  bool afterPoll(const std::vector<pollfd>& fds, std::size_t first);

  // The TCP port a shared port listens on (useful when its endpoint asked for port 0); 0 when
  // it does not listen.
  std::uint16_t tcpPort(SharedPort port) const;

 private:
  struct Listener {
    SharedPort port;
    int fd = -1;
    std::uint16_t tcpPort = 0;
    TraceTap trace;
  };
  struct Client {
    int fd = -1;
    SharedPort port;
    TraceTap trace;
    std::string queued;
    bool closing = false;     // close once the queue has gone out
    bool inputEnded = false;  // its sending side is shut: it is not read any more
  };
  void acceptWaiting(const Listener& listener, std::vector<ClientInput>& out);
  void drop(ClientId id, Client& client);
  // Sends what the socket takes; false when the connection failed.
  bool flush(Client& client);

  std::vector<Listener> listeners_;
  ClientId nextId_ = 1;
  std::map<ClientId, Client> clients_;
  std::vector<ClientInput> closedByUs_;  // disconnections to report at the next take()
};

}  // namespace quorvan
