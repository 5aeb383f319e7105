// The shared ports checked against each other.
#include "cli/shared_ports_check.hpp"

namespace quorvan {

namespace {

// "--share 127.0.0.1:4532", or "share = 127.0.0.1:4532 (FILE:LINE)" when the settings file gave it.
std::string givenAs(const Options& options, const std::string& key, const ShareEndpoint& endpoint) {
  const auto inFile = options.givenInSettings.find(key);
  if (inFile == options.givenInSettings.end()) return "--" + key + " " + endpointText(endpoint);
  return key + " = " + endpointText(endpoint) + " (" + inFile->second + ")";
}

// Why two endpoints that are not written alike still clash: a wildcard takes the others.
std::string wildcardNote(const ShareEndpoint& a, const ShareEndpoint& b) {
  const std::string port = std::to_string(a.port);
  for (const ShareEndpoint* endpoint : {&a, &b}) {
    if (endpoint->address == "::") return " (:: takes port " + port + " on every address)";
  }
  if (a.address == b.address) return {};
  for (const ShareEndpoint* endpoint : {&a, &b}) {
    if (endpoint->address == "0.0.0.0") {
      return " (0.0.0.0 takes port " + port + " on every IPv4 address)";
    }
  }
  return {};
}

}  // namespace

std::optional<std::string> sharedPortsClash(const Options& options) {
  if (!options.share || !options.shareXmlrpc) return std::nullopt;
  if (!endpointsClash(*options.share, *options.shareXmlrpc)) return std::nullopt;
  return givenAs(options, "share", *options.share) + " and " +
         givenAs(options, "share-xmlrpc", *options.shareXmlrpc) + " would listen on the same port" +
         wildcardNote(*options.share, *options.shareXmlrpc) + ": give each a port of its own";
}

}  // namespace quorvan
