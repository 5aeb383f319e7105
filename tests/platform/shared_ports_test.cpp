// The two shared radio ports must not take the same port: which endpoints clash (held against
// what Linux itself lets the program's listeners do), and the mistake told at start, naming
// where each came from, the command line, the settings file or one of each.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/settings_loader.hpp"
#include "cli/shared_ports_check.hpp"
#include "network/share_endpoint.hpp"
#include "network/tcp_client_links.hpp"

namespace quorvan {
namespace {

struct ClashCase {
  const char* first;
  const char* second;
  bool clash;
};

// Each pair on one port; the order within a pair does not matter.
constexpr ClashCase kClashes[] = {
    {"127.0.0.1", "127.0.0.1", true},
    {"0.0.0.0", "127.0.0.1", true},  // 0.0.0.0 takes the port on every IPv4 address
    {"0.0.0.0", "0.0.0.0", true},
    {"127.0.0.1", "127.0.0.2", false},
    {"::1", "127.0.0.1", false},  // the two families' loopbacks are two addresses
    {"::", "127.0.0.1", true},    // an IPv6 wildcard takes IPv4 too
    {"::", "::1", true},
    {"::", "0.0.0.0", true},
    {"0.0.0.0", "::1", false},
    {"::ffff:127.0.0.1", "127.0.0.1", true},  // one address in two spellings
    {"0.0.0.0", "::ffff:127.0.0.2", true},
    {"0:0::1", "::1", true},
};

TEST(SharedPortClash, EndpointsClashOnOnePortWhenTheirAddressesMeet) {
  for (const ClashCase& c : kClashes) {
    const ShareEndpoint a{c.first, 4532};
    const ShareEndpoint b{c.second, 4532};
    EXPECT_EQ(endpointsClash(a, b), c.clash) << c.first << " and " << c.second;
    EXPECT_EQ(endpointsClash(b, a), c.clash) << c.second << " and " << c.first;
    EXPECT_FALSE(endpointsClash(a, ShareEndpoint{c.second, 4533}))
        << c.first << " and " << c.second << " on two ports";
  }
}

// The same pairs listened on by the program's own listeners: the second listens exactly when
// the two do not clash. A pair whose first address this machine lacks (no IPv6) is passed over.
TEST(SharedPortClash, WhatClashesIsWhatLinuxRefuses) {
  for (const ClashCase& c : kClashes) {
    TcpClientLinks links;
    try {
      links.listen(kRigctlPort, ShareEndpoint{c.first, 0});
    } catch (const std::exception&) {
      continue;
    }
    const std::uint16_t port = links.tcpPort(kRigctlPort);
    bool listened = true;
    try {
      links.listen(kFlrigPort, ShareEndpoint{c.second, port});
    } catch (const std::exception&) {
      listened = false;
    }
    EXPECT_EQ(!listened, c.clash) << c.first << " then " << c.second << " on " << port;
  }
}

// The mistake, as the loader tells it, for options from each place: the command line, the
// settings file (under a temporary XDG_CONFIG_HOME, FILE standing for its path) or a mix.
struct StartCase {
  const char* name;
  std::vector<std::string_view> args;
  std::string settings;
  std::optional<std::string> mistake;  // FILE for the settings file's path
};

class SharedPortsAtStart : public testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("quorvan-shared-ports-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "quorvan");
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(root_);
  }
  std::string file() const { return (root_ / "quorvan" / "quorvan.conf").string(); }

  std::filesystem::path root_;
};

TEST_P(SharedPortsAtStart, SamePortIsAMistakeWhereverEachWasGiven) {
  const StartCase& c = GetParam();
  std::ofstream(file()) << c.settings;
  const auto loaded = loadSettings(std::get<Options>(parseCommandLine(c.args)));
  if (!c.mistake) {
    EXPECT_TRUE(std::holds_alternative<Options>(loaded)) << std::get<EarlyExit>(loaded).text;
    return;
  }
  ASSERT_TRUE(std::holds_alternative<EarlyExit>(loaded));
  std::string expected = "quorvan: " + *c.mistake + "\n";
  for (std::size_t at; (at = expected.find("FILE")) != std::string::npos;) {
    expected.replace(at, 4, file());
  }
  EXPECT_EQ(std::get<EarlyExit>(loaded), (EarlyExit{2, true, expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SharedPortsAtStart,
    testing::Values(
        StartCase{"OnTheCommandLine",
                  {"--share", "4532", "--share-xmlrpc", "4532"},
                  "",
                  "--share 127.0.0.1:4532 and --share-xmlrpc 127.0.0.1:4532 would listen on the "
                  "same port: give each a port of its own"},
        StartCase{"InTheSettingsFile",
                  {},
                  "# the shack\nshare = 4532\nhandshake = none\nshare-xmlrpc = localhost:4532\n",
                  "share = 127.0.0.1:4532 (FILE:2) and share-xmlrpc = 127.0.0.1:4532 (FILE:4) "
                  "would listen on the same port: give each a port of its own"},
        StartCase{"OneOfEach",
                  {"--share-xmlrpc", "0.0.0.0:12345"},
                  "share = 12345\n",
                  "share = 127.0.0.1:12345 (FILE:1) and --share-xmlrpc 0.0.0.0:12345 would listen "
                  "on the same port (0.0.0.0 takes port 12345 on every IPv4 address): give each a "
                  "port of its own"},
        StartCase{"TheIpv6Wildcard",
                  {"--share", "[::]:4532"},
                  "share-xmlrpc = 4532\n",
                  "--share [::]:4532 and share-xmlrpc = 127.0.0.1:4532 (FILE:1) would listen on "
                  "the same port (:: takes port 4532 on every address): give each a port of its "
                  "own"},
        // The command line wins over the file, so the file's port is not the one in use.
        StartCase{"TheCommandLineMovesThePortTheFileGave",
                  {"--share", "4533"},
                  "share = 4532\nshare-xmlrpc = 4532\n",
                  std::nullopt},
        StartCase{"TwoPorts", {"--share", "4532", "--share-xmlrpc", "12345"}, "", std::nullopt},
        StartCase{"TwoAddresses",
                  {"--share", "127.0.0.1:4532", "--share-xmlrpc", "127.0.0.2:4532"},
                  "",
                  std::nullopt},
        StartCase{"OneShare", {}, "share = 4532\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvan
