/*
 * Turns the text of a listening address into a ShareEndpoint and back, and compares or judges
 * endpoints without opening a socket. Parsing checks the address with inet_pton and the port as
 * plain digits, so what it returns has a numeric address and a port from 1 to 65535. The clash
 * test compares both addresses in 16-byte IPv6 form, whereas the text, loopback and warning
 * functions work on the address as it is spelled.
 */
#include "network/share_endpoint.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

namespace quorvan {

namespace {

std::optional<std::uint16_t> portOf(std::string_view text) {
  // Five characters are enough for 65535 and keep stol from overflowing; leading zeros pass, so
  // "00080" gives 80.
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

// An address as IPv6 bytes, IPv4 in its mapped form ::ffff:a.b.c.d; none for a text that is
// neither.
std::optional<std::array<unsigned char, 16>> ipv6Bytes(const std::string& text) {
  std::array<unsigned char, 16> bytes{};
  if (::inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) return bytes;
  unsigned char v4[4];
  if (::inet_pton(AF_INET, text.c_str(), v4) != 1) return std::nullopt;
  bytes[10] = 0xFF;
  bytes[11] = 0xFF;
  std::copy(std::begin(v4), std::end(v4), bytes.begin() + 12);
  return bytes;
}

bool isMappedIpv4(const std::array<unsigned char, 16>& bytes) {
  return std::all_of(bytes.begin(), bytes.begin() + 10, [](unsigned char b) { return b == 0; }) &&
         bytes[10] == 0xFF && bytes[11] == 0xFF;
}

}  // namespace

bool endpointsClash(const ShareEndpoint& a, const ShareEndpoint& b) {
  if (a.port != b.port) return false;
  const auto first = ipv6Bytes(a.address);
  const auto second = ipv6Bytes(b.address);
  // Texts that are not numeric addresses clash when they are spelled alike.
  if (!first || !second) return a.address == b.address;
  const std::array<unsigned char, 16> anyIpv6{};
  std::array<unsigned char, 16> anyIpv4{};
  anyIpv4[10] = anyIpv4[11] = 0xFF;
  if (*first == anyIpv6 || *second == anyIpv6) return true;
  if (*first == anyIpv4) return isMappedIpv4(*second);
  if (*second == anyIpv4) return isMappedIpv4(*first);
  return *first == *second;
}

std::optional<ShareEndpoint> parseShareEndpoint(std::string_view text) {
  ShareEndpoint endpoint;
  std::string_view portText = text;
  if (!text.empty() && text.front() == '[') {
    // For "[::1]:4532" close is 4: the address is the three characters from 1, and the port text
    // starts at 6.
    const auto close = text.find("]:");
    if (close == std::string_view::npos) return std::nullopt;
    endpoint.address = std::string(text.substr(1, close - 1));
    if (!isAddress(AF_INET6, endpoint.address)) return std::nullopt;
    portText = text.substr(close + 2);
  } else if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
    // The last colon splits the text, so an unbracketed "::1:4532" leaves "::1", which is refused
    // as IPv4. Text without a colon skips this branch and keeps the default address.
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
