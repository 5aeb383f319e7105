// The command line: device names, handshake, --simulator, and the early exits.
#include "platform/options.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/case_names.hpp"

namespace quorvan {
namespace {

struct Case {
  const char* name;
  std::vector<std::string_view> args;
  CommandLine expected;
};

Options with(std::string com1, std::string com2, Handshake handshake, bool simulator = false) {
  return Options{SerialSettings{std::move(com1), std::move(com2), handshake}, simulator};
}

const Options kDefaults = with("/dev/ttyS0", "/dev/ttyS1", Handshake::RtsCts);

// The defaults with the logbook to export ("" for the one in the current directory).
Options exporting(std::string logbook) {
  Options options = kDefaults;
  options.exportAdif = std::move(logbook);
  return options;
}

EarlyExit mistake(const std::string& message) {
  return EarlyExit{2, true, "quorvan: " + message + "\n\n" + usageText()};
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
      {"export of the logbook in the current directory", {"--export-adif"}, exporting("")},
      {"export of a named logbook",
       {"--export-adif", "old/logbook.lgb"},
       exporting("old/logbook.lgb")},
      {"export of a logbook after equals", {"--export-adif=/tmp/a.lgb"}, exporting("/tmp/a.lgb")},
      {"export before another option",
       {"--export-adif", "--simulator"},
       [] {
         Options o = exporting("");
         o.simulator = true;
         return o;
       }()},
      {"export with an empty logbook after equals",
       {"--export-adif="},
       mistake("option '--export-adif' needs a value after '='")},
  };
  return table;
}

class PlatformOptions : public testing::TestWithParam<Case> {};

TEST_P(PlatformOptions, ParsesTheCommandLine) {
  const Case& c = GetParam();
  EXPECT_EQ(parseCommandLine(c.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, PlatformOptions, testing::ValuesIn(cases()),
                         testing_support::CaseNameFromPrint());

TEST(PlatformUsage, TellsWhatTheProgramIsAndHowToUseIt) {
  const std::string usage = usageText();
  for (const char* needed : {"Kenwood TS-450S",
                             "--com1 DEVICE",
                             "--com2 DEVICE",
                             "--handshake",
                             "--simulator",
                             "--help",
                             "--version",
                             "/dev/ttyUSB0",
                             "/dev/serial/by-id/",
                             "Q quits",
                             "--export-adif [LOGBOOK]",
                             "logbook.lgb",
                             "ADIF 3.1",
                             "UTC",
                             "TZ",
                             "LoTW",
                             "TQSL",
                             "eQSL",
                             "QRZ",
                             "Club Log"}) {
    EXPECT_NE(usage.find(needed), std::string::npos) << needed;
  }
}

TEST(PlatformUsage, VersionNamesTheBuild) {
  EXPECT_EQ(versionText(), std::string("quorvan ") + QUORVAN_VERSION + "\n");
}

}  // namespace
}  // namespace quorvan
