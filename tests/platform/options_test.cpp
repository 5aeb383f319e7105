// The command line: device names, handshake, --simulator, and the early exits.
#include "platform/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quorvan {
namespace {

struct Case {
  const char* name;
  std::vector<std::string_view> args;
  CommandLine expected;
};

Options with(std::string com1, std::string com2, Handshake handshake, bool simulator = false,
             std::optional<ShareEndpoint> share = std::nullopt) {
  return Options{SerialSettings{std::move(com1), std::move(com2), handshake}, simulator,
                 std::move(share)};
}

Options sharing(std::string address, std::uint16_t port) {
  return with("/dev/ttyS0", "/dev/ttyS1", Handshake::RtsCts, false,
              ShareEndpoint{std::move(address), port});
}

EarlyExit badShare(const std::string& value);

const Options kDefaults = with("/dev/ttyS0", "/dev/ttyS1", Handshake::RtsCts);

EarlyExit mistake(const std::string& message) {
  return EarlyExit{2, true, "quorvan: " + message + "\n\n" + usageText()};
}

EarlyExit badShare(const std::string& value) {
  return mistake("--share needs [ADDRESS:]PORT, e.g. 4532 or 127.0.0.1:4532, not '" + value + "'");
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"nothing gives the defaults", {}, kDefaults},
      {"com1 as next argument",
       {"--com1", "/dev/ttyUSB0"},
       with("/dev/ttyUSB0", "/dev/ttyS1", Handshake::RtsCts)},
      {"com2 after equals",
       {"--com2=/dev/serial/by-id/usb-FTDI"},
       with("/dev/ttyS0", "/dev/serial/by-id/usb-FTDI", Handshake::RtsCts)},
      {"both ports and no handshake",
       {"--com1=/dev/pts/3", "--handshake", "none", "--com2", "/dev/pts/4"},
       with("/dev/pts/3", "/dev/pts/4", Handshake::None)},
      {"handshake rtscts after equals", {"--handshake=none", "--handshake=rtscts"}, kDefaults},
      {"the last of a repeated option counts",
       {"--com1", "/dev/a", "--com1", "/dev/b"},
       with("/dev/b", "/dev/ttyS1", Handshake::RtsCts)},
      {"simulator", {"--simulator"}, with("/dev/ttyS0", "/dev/ttyS1", Handshake::RtsCts, true)},
      {"help", {"--help"}, EarlyExit{0, false, usageText()}},
      {"help wins over later options", {"--help", "--bogus"}, EarlyExit{0, false, usageText()}},
      {"version", {"--version"}, EarlyExit{0, false, versionText()}},
      {"unknown option", {"--bogus"}, mistake("unknown option '--bogus'")},
      {"stray argument", {"/dev/ttyS0"}, mistake("unknown option '/dev/ttyS0'")},
      {"short option is unknown", {"-x"}, mistake("unknown option '-x'")},
      {"an earlier mistake wins over help",
       {"--bogus", "--help"},
       mistake("unknown option '--bogus'")},
      {"com1 without its device", {"--com1"}, mistake("option '--com1' needs a value")},
      {"com2 with an empty device", {"--com2="}, mistake("option '--com2' needs a value")},
      {"an option is no device",
       {"--com1", "--simulator"},
       mistake("option '--com1' needs a value")},
      {"handshake without a value", {"--handshake"}, mistake("option '--handshake' needs a value")},
      {"handshake of another kind",
       {"--handshake", "xonxoff"},
       mistake("--handshake must be rtscts or none, not 'xonxoff'")},
      {"simulator takes no value",
       {"--simulator=yes"},
       mistake("option '--simulator' takes no value")},
      {"share a port on this computer only", {"--share", "4532"}, sharing("127.0.0.1", 4532)},
      {"share on an address given", {"--share=0.0.0.0:4532"}, sharing("0.0.0.0", 4532)},
      {"share on localhost", {"--share", "localhost:4533"}, sharing("127.0.0.1", 4533)},
      {"share on an IPv6 address", {"--share", "[::1]:4532"}, sharing("::1", 4532)},
      {"share with the simulator",
       {"--simulator", "--share", "4532"},
       with("/dev/ttyS0", "/dev/ttyS1", Handshake::RtsCts, true, ShareEndpoint{"127.0.0.1", 4532})},
      {"share without a port", {"--share"}, mistake("option '--share' needs a value")},
      {"share port zero", {"--share", "0"}, badShare("0")},
      {"share port too large", {"--share", "65536"}, badShare("65536")},
      {"share port not a number", {"--share", "rigctl"}, badShare("rigctl")},
      {"share on a host name", {"--share", "radio.example:4532"}, badShare("radio.example:4532")},
      {"share on an address without a port", {"--share", "127.0.0.1:"}, badShare("127.0.0.1:")},
      {"share on an IPv6 address without brackets", {"--share", "::1:4532"}, badShare("::1:4532")},
  };
  return table;
}

class PlatformOptions : public testing::TestWithParam<Case> {};

TEST_P(PlatformOptions, ParsesTheCommandLine) {
  const Case& c = GetParam();
  EXPECT_EQ(parseCommandLine(c.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, PlatformOptions, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(PlatformUsage, TellsWhatTheProgramIsAndHowToUseIt) {
  const std::string usage = usageText();
  for (const char* needed :
       {"Kenwood TS-450S", "--com1 DEVICE", "--com2 DEVICE", "--handshake", "--simulator", "--help",
        "--version", "/dev/ttyUSB0", "/dev/serial/by-id/", "Q quits"}) {
    EXPECT_NE(usage.find(needed), std::string::npos) << needed;
  }
}

TEST(PlatformUsage, VersionNamesTheBuild) {
  EXPECT_EQ(versionText(), std::string("quorvan ") + QUORVAN_VERSION + "\n");
}

}  // namespace
}  // namespace quorvan
