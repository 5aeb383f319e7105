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

// Whether the two cannot both listen: the same port on addresses that meet. Addresses meet when
// they are the same address (an IPv4 address and its IPv6 form ::ffff:a.b.c.d are one), or one
// of them is a wildcard that takes the port on the other too: 0.0.0.0 on every IPv4 address, ::
// on every address (Linux lets an IPv6 socket take IPv4 as well unless net.ipv6.bindv6only is
// set, which Debian leaves off). 127.0.0.1 and 127.0.0.2, or 127.0.0.1 and ::1, do not meet.
bool endpointsClash(const ShareEndpoint& a, const ShareEndpoint& b);

// Whether only this computer can reach the endpoint (127.0.0.0/8 or ::1).
bool isLoopback(const ShareEndpoint& endpoint);
// The warning printed at start when others can reach the port; empty for a loopback address.
std::string exposureWarning(const ShareEndpoint& endpoint);

}  // namespace quorvan
