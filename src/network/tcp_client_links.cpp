/*
 * Carries the shared ports over non-blocking TCP sockets, turning socket events into a list of
 * ClientInput and queueing what is sent to clients. A caller adds the sockets with addPollFds,
 * polls, and hands the same vector to afterPoll, which writes queued text and tells whether take
 * has something to look at; take then accepts, reads and reports. Text goes out through flush, at
 * once where the socket has room and otherwise from afterPoll. A client dropped by the program
 * keeps its map entry with fd -1 until the next take, which reports it Closed and erases it.
 */
#include "network/tcp_client_links.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorvan {

namespace {

[[noreturn]] void cannotListen(const ShareEndpoint& endpoint, int error) {
  throw std::runtime_error("cannot listen on " + endpointText(endpoint) + ": " +
                           std::strerror(error));
}

// A client's address and port as the list of clients shows it: "127.0.0.1:53412",
// "[::1]:53412"; empty for an address of another family.
std::string peerText(const sockaddr_storage& peer) {
  char address[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&peer);
    if (::inet_ntop(AF_INET, &a->sin_addr, address, sizeof address) == nullptr) return {};
    return std::string(address) + ":" + std::to_string(ntohs(a->sin_port));
  }
  if (peer.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&peer);
    if (::inet_ntop(AF_INET6, &a->sin6_addr, address, sizeof address) == nullptr) return {};
    return "[" + std::string(address) + "]:" + std::to_string(ntohs(a->sin6_port));
  }
  return {};
}

}  // namespace

void TcpClientLinks::listen(SharedPort port, const ShareEndpoint& endpoint, TraceTap trace) {
  // A numeric IPv4 address has no colon, so a colon decides the family here as it does in
  // endpointText.
  const bool v6 = endpoint.address.find(':') != std::string::npos;
  sockaddr_storage address{};
  socklen_t length = 0;
  if (v6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&address);
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(endpoint.port);
    if (::inet_pton(AF_INET6, endpoint.address.c_str(), &a->sin6_addr) != 1) {
      cannotListen(endpoint, EINVAL);
    }
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&address);
    a->sin_family = AF_INET;
    a->sin_port = htons(endpoint.port);
    if (::inet_pton(AF_INET, endpoint.address.c_str(), &a->sin_addr) != 1) {
      cannotListen(endpoint, EINVAL);
    }
    length = sizeof *a;
  }
  const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) cannotListen(endpoint, errno);
  // SO_REUSEADDR lets a restarted program bind the port while connections of its last run are
  // still in TIME_WAIT.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(fd, kListenBacklog) != 0) {
    // Saved before the close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    cannotListen(endpoint, error);
  }
  // Binding to port 0 makes the system choose a port, so the number is read back from the socket
  // for tcpPort to report.
  sockaddr_storage bound{};
  socklen_t boundLength = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
  listeners_.push_back({port, fd,
                        ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                 : reinterpret_cast<sockaddr_in*>(&bound)->sin_port),
                        std::move(trace)});
}

// Answers from the first listener of this shared port; 0 means that there is none.
std::uint16_t TcpClientLinks::tcpPort(SharedPort port) const {
  for (const Listener& listener : listeners_) {
    if (listener.port == port) return listener.tcpPort;
  }
  return 0;
}

TcpClientLinks::~TcpClientLinks() {
  for (auto& [id, client] : clients_) ::close(client.fd);
  for (const Listener& listener : listeners_) ::close(listener.fd);
}

void TcpClientLinks::acceptWaiting(const Listener& listener, std::vector<ClientInput>& out) {
  for (;;) {
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    const int fd = ::accept4(listener.fd, reinterpret_cast<sockaddr*>(&peer), &peerLength,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;  // none waiting (or a connection that went before it was taken)
    const int on = 1;
    // Answers are short and each is awaited by its client: send them at once.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Ids count up and are not reused, so a late send or close for a client that has gone finds no
    // entry and does nothing.
    const ClientId id = nextId_++;
    Client& client = clients_[id];
    client.fd = fd;
    client.port = listener.port;
    client.trace = listener.trace;
    client.trace.note("connected", id);
    out.push_back({ClientInput::Kind::Connected, id, {}, listener.port, peerText(peer)});
  }
}

// Closes the socket at once, with any queued text unsent, but leaves the map entry in place:
// afterPoll calls this while it walks clients_, and callers still hold the reference. The Closed
// report waits in closedByUs_ for the next take.
void TcpClientLinks::drop(ClientId id, Client& client) {
  client.trace.note("closed by the program", id);
  ::close(client.fd);
  client.fd = -1;
  closedByUs_.push_back({ClientInput::Kind::Closed, id, {}, client.port});
}

std::vector<ClientInput> TcpClientLinks::take() {
  std::vector<ClientInput> out;
  // Swapping hands over the waiting Closed reports and empties the list, so each is given out
  // once.
  out.swap(closedByUs_);
  std::erase_if(clients_, [](const auto& entry) { return entry.second.fd < 0; });

  // One look at every socket that may still send, then only the ready ones are read.
  std::vector<pollfd> fds;
  for (const Listener& listener : listeners_) fds.push_back({listener.fd, POLLIN, 0});
  // The client sockets follow the listeners, so ids[i] belongs to fds[first + i]: with two
  // listeners, the first client is at index 2.
  const std::size_t first = fds.size();
  std::vector<ClientId> ids;
  for (const auto& [id, client] : clients_) {
    // A socket at its end of input stays readable, and reading it again would report the same end
    // on each call.
    if (client.inputEnded) continue;
    fds.push_back({client.fd, POLLIN, 0});
    ids.push_back(id);
  }
  // The timeout of 0 makes this a look without waiting. Clients accepted below are not in ids and
  // are first read by the next take.
  if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0) return out;
  for (std::size_t i = 0; i < first; ++i) {
    if (fds[i].revents != 0) acceptWaiting(listeners_[i], out);
  }

  char buffer[kReadChunk];
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (fds[first + i].revents == 0) continue;
    const ClientId id = ids[i];
    Client& client = clients_[id];
    const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      client.trace.received(std::string_view(buffer, static_cast<std::size_t>(n)), id);
      // Bytes from a client that is being closed are still read and traced, but not passed on.
      if (!client.closing) {
        out.push_back({ClientInput::Kind::Received, id,
                       std::string(buffer, static_cast<std::size_t>(n)), client.port});
      }
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n == 0 && !client.closing) {
      // The client shut down its sending side: it may still read what it is owed.
      client.inputEnded = true;
      client.trace.note("ended its input", id);
      out.push_back({ClientInput::Kind::InputEnded, id, {}, client.port});
      continue;
    }
    // The connection failed (or ended while it was being closed).
    client.trace.note("went away", id);
    ::close(client.fd);
    client.fd = -1;
    out.push_back({ClientInput::Kind::Closed, id, {}, client.port});
  }
  std::erase_if(clients_, [](const auto& entry) { return entry.second.fd < 0; });
  return out;
}

// Returns false when the connection has failed and true otherwise, even with text left over. If
// the socket takes 4 of 10 queued bytes, those 4 are erased and the loop tries the other 6; a full
// socket leaves them for a later call.
bool TcpClientLinks::flush(Client& client) {
  while (!client.queued.empty()) {
    const ssize_t n =
        ::send(client.fd, client.queued.data(), client.queued.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      client.queued.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    return false;
  }
  return true;
}

void TcpClientLinks::send(ClientId id, std::string_view text) {
  auto it = clients_.find(id);
  if (it == clients_.end() || it->second.fd < 0 || it->second.closing) return;
  Client& client = it->second;
  client.trace.sent(text, id);
  client.queued += text;
  // A client that does not read lets its queue grow; past kMaxQueued it is dropped, which bounds
  // the memory it can hold.
  if (!flush(client) || client.queued.size() > kMaxQueued) drop(id, client);
}

void TcpClientLinks::close(ClientId id) {
  auto it = clients_.find(id);
  if (it == clients_.end() || it->second.fd < 0) return;
  Client& client = it->second;
  // From here on send ignores this client. With nothing left to write it is dropped at once;
  // otherwise afterPoll drops it when the queue has run empty or the connection fails.
  client.closing = true;
  if (!flush(client) || client.queued.empty()) drop(id, client);
}

void TcpClientLinks::addPollFds(std::vector<pollfd>& fds) const {
  for (const Listener& listener : listeners_) fds.push_back({listener.fd, POLLIN, 0});
  for (const auto& [id, client] : clients_) {
    if (client.fd < 0) continue;
    // Waiting for input on a closing or ended client could wake the poll again and again for
    // nothing. Even with no events asked for, poll still reports POLLHUP and POLLERR.
    const bool reads = !client.closing && !client.inputEnded;
    const short events =
        static_cast<short>((reads ? POLLIN : 0) | (client.queued.empty() ? 0 : POLLOUT));
    fds.push_back({client.fd, events, 0});
  }
}

// Walks the listeners and clients in the order addPollFds added them, starting at index first, so
// clients must not be added or dropped between the two calls. The result is true when take should
// be called.
bool TcpClientLinks::afterPoll(const std::vector<pollfd>& fds, std::size_t first) {
  // A client dropped by send or close has a report waiting although no socket has an event.
  bool input = !closedByUs_.empty();
  std::size_t i = first;
  for (std::size_t n = 0; n < listeners_.size() && i < fds.size(); ++n, ++i) {
    if (fds[i].revents != 0) input = true;
  }
  for (auto& [id, client] : clients_) {
    // Skipped without advancing i, because addPollFds gave such a client no place in the vector.
    if (client.fd < 0) continue;
    if (i >= fds.size()) break;
    const short revents = fds[i++].revents;
    const bool failed = (revents & (POLLHUP | POLLERR)) != 0;
    // A closing client whose connection has failed is dropped even with text still queued, since
    // waiting longer would not deliver it.
    if ((revents & POLLOUT) != 0 || (client.closing && failed)) {
      if (!flush(client) || (client.closing && (client.queued.empty() || failed))) {
        drop(id, client);
        input = true;
        continue;
      }
    }
    // A client whose sending side is shut that hangs up or fails is gone altogether.
    if (client.inputEnded && failed && !client.closing) {
      drop(id, client);
      input = true;
      continue;
    }
    // A hang-up or error counts as input too: the recv in take finds out what happened and reports
    // it.
    if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !client.closing) input = true;
  }
  return input;
}

}  // namespace quorvan
