#include "loopback_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace quorvan::e2e {

int connectToLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string receiveFromLoopback(int fd, const std::string& until, std::chrono::milliseconds within,
                                int times) {
  std::string out;
  const auto end = std::chrono::steady_clock::now() + within;
  const auto seen = [&] {
    int n = 0;
    for (auto at = out.find(until); at != std::string::npos; at = out.find(until, at + 1)) ++n;
    return n;
  };
  // Both conditions must hold: with until "IF;" and times 2, "IF;FA;IF;" ends the loop, but
  // "IF;IF;FA;" reads on.
  while (std::chrono::steady_clock::now() < end &&
         (out.size() < until.size() || seen() < times ||
          out.compare(out.size() - until.size(), until.size(), until) != 0)) {
    pollfd p{fd, POLLIN, 0};
    // The short wait of 20 ms brings the loop back to its deadline check while the line is silent.
    if (::poll(&p, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace quorvan::e2e
