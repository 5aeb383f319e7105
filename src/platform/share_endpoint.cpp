/*
 * Turns the text of a listening address into a checked address and port, and such a pair back into
 * text for messages. The parser settles the address by its form, brackets for IPv6 or a last colon
 * for IPv4, and hands what remains to the port check; a failure in either gives no endpoint. The
 * exposure warning builds on the loopback test and the formatter. No state is kept between calls.
 */
#include "platform/share_endpoint.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace quorvan {

namespace {

std::optional<std::uint16_t> portOf(std::string_view text) {
  // Five digits at most keep std::stol within range. Leading zeros count: "00080" is port 80,
  // "000080" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const long value = std::stol(std::string(text));
  if (value < 1 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

bool isAddress(int family, const std::string& text) {
  unsigned char buffer[16];
  return ::inet_pton(family, text.c_str(), buffer) == 1;
}

}  // namespace

std::optional<ShareEndpoint> parseShareEndpoint(std::string_view text) {
  ShareEndpoint endpoint;
  // A text without a colon is all port, and the endpoint keeps its default address.
  std::string_view portText = text;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find("]:");
    if (close == std::string_view::npos) return std::nullopt;
    // In "[::1]:4532" close is 4: the address is the three characters from index 1, the port
    // starts at index 6.
    endpoint.address = std::string(text.substr(1, close - 1));
    if (!isAddress(AF_INET6, endpoint.address)) return std::nullopt;
    portText = text.substr(close + 2);
  } else if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    endpoint.address = std::string(text.substr(0, colon));
    if (endpoint.address == "localhost") endpoint.address = "127.0.0.1";
    if (!isAddress(AF_INET, endpoint.address)) return std::nullopt;
    portText = text.substr(colon + 1);
  }
  const auto port = portOf(portText);
  if (!port) return std::nullopt;
  endpoint.port = *port;
  return endpoint;
}

std::string endpointText(const ShareEndpoint& endpoint) {
  const bool v6 = endpoint.address.find(':') != std::string::npos;
  return (v6 ? "[" + endpoint.address + "]" : endpoint.address) + ":" +
         std::to_string(endpoint.port);
}

bool isLoopback(const ShareEndpoint& endpoint) {
  return endpoint.address == "::1" || endpoint.address.rfind("127.", 0) == 0;
}

std::string exposureWarning(const ShareEndpoint& endpoint) {
  if (isLoopback(endpoint)) return {};
  return "quorvan: warning: the shared radio port listens on " + endpointText(endpoint) +
         ", not on this computer alone: anyone who can reach it can tune the radio and key the "
         "transmitter (there is no password)\n";
}

}  // namespace quorvan
