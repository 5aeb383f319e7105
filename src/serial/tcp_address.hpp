// The device text of a serial port served over the network: "tcp:HOST:PORT", as ser2net's raw
// TCP accepter serves a port. HOST is a name or an address (an IPv6 address in brackets); PORT
// is a number from 1 to 65535. Pure: nothing here looks a name up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvan {

inline constexpr std::string_view kTcpDevicePrefix = "tcp:";

struct TcpAddress {
  std::string host;  // without brackets
  std::string port;  // digits
  friend bool operator==(const TcpAddress&, const TcpAddress&) = default;
};

// Whether the device text names a network port (it may still be malformed).
bool isTcpDevice(std::string_view device);

// The host and port of "tcp:HOST:PORT", or none when the text is not of that form.
std::optional<TcpAddress> parseTcpAddress(std::string_view device);

// "HOST:PORT" as the user wrote it, for messages.
std::string tcpAddressText(const TcpAddress& address);

}  // namespace quorvan
