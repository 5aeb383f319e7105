// Splitting "tcp:HOST:PORT".
#include "serial/tcp_address.hpp"

namespace quorvan {

namespace {

bool isPortNumber(std::string_view text) {
  // At most five digits keeps the value to 99999, so it cannot overflow; the range check then
  // refuses 0 and 65536.
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

bool isTcpDevice(std::string_view device) {
  return device.starts_with(kTcpDevicePrefix);
}

std::optional<TcpAddress> parseTcpAddress(std::string_view device) {
  if (!isTcpDevice(device)) return std::nullopt;
  std::string_view rest = device.substr(kTcpDevicePrefix.size());
  std::string_view host;
  std::string_view port;
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    // For "[::1]:3000" close is 4, the host is "::1" and the port starts at 6. With nothing after
    // the bracket, substr() gives an empty text and the address is refused.
    if (close == std::string_view::npos || rest.substr(close + 1, 1) != ":") return std::nullopt;
    host = rest.substr(1, close - 1);
    port = rest.substr(close + 2);
  } else {
    // The last colon splits the text, so "::1:3000" gives the host "::1", which the colon check
    // below refuses.
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) return std::nullopt;  // IPv6 needs brackets
  }
  if (host.empty() || host.find_first_of(" \t/") != std::string_view::npos) return std::nullopt;
  if (!isPortNumber(port)) return std::nullopt;
  return TcpAddress{std::string(host), std::string(port)};
}

std::string tcpAddressText(const TcpAddress& address) {
  // The parser lets a colon into a host only from brackets, so they are put back here.
  const bool v6 = address.host.find(':') != std::string::npos;
  return (v6 ? "[" + address.host + "]" : address.host) + ":" + address.port;
}

}  // namespace quorvan
