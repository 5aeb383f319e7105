// Where the shared radio port listens: --share [ADDRESS:]PORT. The address is a numeric IPv4
// address, an IPv6 address in brackets, or "localhost"; without one the port is reached from
// this computer only (127.0.0.1). A pure parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvan {

struct ShareEndpoint {
  std::string address = "127.0.0.1";  // numeric, without brackets
  std::uint16_t port = 0;
  friend bool operator==(const ShareEndpoint&, const ShareEndpoint&) = default;
};

// The endpoint, or none when the text is not [ADDRESS:]PORT.
std::optional<ShareEndpoint> parseShareEndpoint(std::string_view text);

// "127.0.0.1:4532", "[::1]:4532".
std::string endpointText(const ShareEndpoint& endpoint);

// Whether only this computer can reach the endpoint (127.0.0.0/8 or ::1).
bool isLoopback(const ShareEndpoint& endpoint);
// The warning printed at start when others can reach the port; empty for a loopback address.
std::string exposureWarning(const ShareEndpoint& endpoint);

}  // namespace quorvan
