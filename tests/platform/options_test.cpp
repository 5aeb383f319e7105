// The command line: device names, handshake, --simulator, --share, --config, --list-ports,
// --probe, --trace, --export-adif, and the early exits.
#include "cli/options.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <vector>

#include "cli/option_table.hpp"
#include "support/case_names.hpp"

namespace quorvan {
namespace {

using namespace std::chrono_literals;

// One row of the table: the arguments as typed, without the program name, and the whole result
// parseCommandLine must give for them. Since the result is compared as a whole, a row also fails
// when an option changes a setting it has no business with. The functions below build the results,
// so a row spells out just what differs from the defaults.
struct Case {
  const char* name;
  // These are views and own nothing. What a row points to must live as long as the static table,
  // so rows use string literals or the strings at namespace scope below; a temporary std::string
  // here would dangle.
  std::vector<std::string_view> args;
  // Either Options, when the program should go on, or an EarlyExit, when it should print something
  // and end.
  CommandLine expected;
};

// Options as the command line leaves them; given: the settings keys it set.
Options with(std::string com1, std::string com2, Handshake handshake,
             std::set<std::string, std::less<>> given = {}) {
  // Fields not set here keep the defaults Options gives them.
  Options options;
  options.serial = SerialSettings{std::move(com1), std::move(com2), handshake};
  // The keys record what was given, not what changed. The row "--handshake=none
  // --handshake=rtscts" ends at the default RtsCts and still expects the key "handshake".
  options.givenOnCommandLine = std::move(given);
  return options;
}

Options sharing(std::string address, std::uint16_t port) {
  Options options = with("/dev/ttyS0", "/dev/ttyS1", Handshake::RtsCts, {"share"});
  options.share = ShareEndpoint{std::move(address), port};
  return options;
}

EarlyExit badShare(const std::string& value);

// Objects at namespace scope are initialised in the order they stand in a file, so this one comes
// before whatever copies it. Its set of given keys is empty, which is what an empty command line
// must produce.
const Options kDefaults = with("/dev/ttyS0", "/dev/ttyS1", Handshake::RtsCts);

// The defaults with the logbook to export ("" for the one in the current directory).
Options exporting(std::string logbook) {
  // The copy keeps the empty set of given keys. Export, like the simulator, the port list, the
  // probe and the settings file's name, is expected to leave no key behind; the keys that do
  // appear in the rows are also names the usage text lists for the settings file.
  Options options = kDefaults;
  options.exportAdif = std::move(logbook);
  return options;
}
Options simulatorOptions() {
  Options options = kDefaults;
  options.simulator = true;
  return options;
}
Options listingPorts() {
  Options options = kDefaults;
  options.listPorts = true;
  return options;
}
// The defaults with the device to probe ("" for COM1).
Options probing(std::string device) {
  // A bare --probe is valid and yields "", so a missing device is no mistake here as it is for
  // --com1. A device that is given must still be well formed: "tcp:shack" is refused for want of a
  // port.
  Options options = kDefaults;
  options.probe = std::move(device);
  return options;
}
// The file is optional because the bound can be given without a trace: "--trace-limit=16" expects
// no file, 16 KiB and the one key trace-limit. The other way round, "--trace run.txt" expects the
// default bound of 4096 and the one key trace.
Options tracing(std::optional<std::string> file, std::size_t limitKib,
                std::set<std::string, std::less<>> given) {
  Options options = kDefaults;
  options.trace = std::move(file);
  options.traceLimitKib = limitKib;
  options.givenOnCommandLine = std::move(given);
  return options;
}
// Zero seconds means no limit and is a valid value, not a missing one. Leading zeros must not turn
// the number octal: "0090" is 90 seconds.
Options transmitLimited(std::chrono::seconds limit) {
  Options options = kDefaults;
  options.transmitLimit = limit;
  options.givenOnCommandLine = {"tx-limit"};
  return options;
}
Options configuredBy(std::string file) {
  Options options = kDefaults;
  // The rows name files that no test creates, so they expect parsing to succeed on the name alone.
  options.configFile = std::move(file);
  return options;
}

// A mistake is one line and a hint, not the usage: that would scroll the mistake away.
EarlyExit mistake(const std::string& message) {
  // Mistakes carry 2 and true where help and version carry 0 and false, so the two kinds of exit
  // differ before their texts are compared. For "-x" the text is "quorvan: unknown option '-x'", a
  // line end, and the hint on a line of its own.
  return EarlyExit{2, true, "quorvan: " + message + "\nTry 'quorvan --help'.\n"};
}

// Both ends of the range count as inside. The rows try each side of each end: 16 and 1048576 (a
// gigabyte in KiB) are taken, 15 and 1048577 are refused. A number of twenty digits must get this
// same message and not wrap round into the range.
EarlyExit badTraceLimit(const std::string& value) {
  return mistake("--trace-limit must be a number of KiB from 16 to 1048576, not '" + value + "'");
}

// Zero lies outside the range of 1 to 3600 and has a meaning of its own, so the message names it
// separately. The number must be whole and bare: "10m", "1.5" and "-5" all end here.
EarlyExit badTransmitLimit(const std::string& value) {
  return mistake("--tx-limit must be a number of seconds from 1 to 3600, or 0 for no limit, not '" +
                 value + "'");
}

// The value is put in as it is given, without escaping. A row with an unprintable byte must
// therefore pass the escaped form: the argument holds the single byte B3, the expected value the
// four characters \xB3.
EarlyExit badShare(const std::string& value) {
  return mistake("--share needs [ADDRESS:]PORT, e.g. 4532 or 127.0.0.1:4532, not '" + value + "'");
}

// 1 << 20 is 1048576 characters. The expected message quotes the first 80 of them and then three
// dots after the closing quote mark.
const std::string kMegabyteArgument(1 << 20, 'm');
// Port 0 lies outside 1 to 65535, so this is refused however long a host name may be. The quoted
// 80 characters are made up of "tcp:" and 76 times h, which is why the row counts 76 and not 80.
const std::string kMegabyteTcp = "tcp:" + std::string(1 << 20, 'h') + ":0";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// It prints the name alone; otherwise a failing row with a megabyte argument would be dumped into
// the output.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// The table is built on the first call and kept, so the reference stays valid for the rest of the
// run. Where a row needs two changes to the defaults, a lambda called on the spot makes them.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"nothing gives the defaults", {}, kDefaults},
      {"com1 as next argument",
       {"--com1", "/dev/ttyUSB0"},
       with("/dev/ttyUSB0", "/dev/ttyS1", Handshake::RtsCts, {"com1"})},
      {"com2 after equals",
       {"--com2=/dev/serial/by-id/usb-FTDI"},
       with("/dev/ttyS0", "/dev/serial/by-id/usb-FTDI", Handshake::RtsCts, {"com2"})},
      {"both ports and no handshake",
       {"--com1=/dev/pts/3", "--handshake", "none", "--com2", "/dev/pts/4"},
       with("/dev/pts/3", "/dev/pts/4", Handshake::None, {"com1", "com2", "handshake"})},
      {"handshake rtscts after equals",
       {"--handshake=none", "--handshake=rtscts"},
       with("/dev/ttyS0", "/dev/ttyS1", Handshake::RtsCts, {"handshake"})},
      {"the last of a repeated option counts",
       {"--com1", "/dev/a", "--com1", "/dev/b"},
       with("/dev/b", "/dev/ttyS1", Handshake::RtsCts, {"com1"})},
      {"a port on the network",
       {"--com1", "tcp:shack.local:3001", "--com2=tcp:[::1]:4000"},
       with("tcp:shack.local:3001", "tcp:[::1]:4000", Handshake::RtsCts, {"com1", "com2"})},
      {"a network port without its port number",
       {"--com1", "tcp:shack.local"},
       mistake("--com1 must be tcp:HOST:PORT with a port from 1 to 65535, not 'tcp:shack.local'")},
      {"a network port beyond 65535",
       {"--com2=tcp:10.0.0.2:65536"},
       mistake(
           "--com2 must be tcp:HOST:PORT with a port from 1 to 65535, not 'tcp:10.0.0.2:65536'")},
      {"simulator", {"--simulator"}, simulatorOptions()},
      {"list ports", {"--list-ports"}, listingPorts()},
      {"settings file", {"--config", "/etc/quorvan.conf"}, configuredBy("/etc/quorvan.conf")},
      {"settings file after equals", {"--config=my.conf"}, configuredBy("my.conf")},
      {"settings file without its name", {"--config"}, mistake("option '--config' needs a value")},
      {"help", {"--help"}, EarlyExit{0, false, usageText()}},
      {"short help", {"-h"}, EarlyExit{0, false, usageText()}},
      {"help wins over later options", {"--help", "--bogus"}, EarlyExit{0, false, usageText()}},
      {"version", {"--version"}, EarlyExit{0, false, versionText()}},
      {"short version", {"-V"}, EarlyExit{0, false, versionText()}},
      {"unknown option", {"--bogus"}, mistake("unknown option '--bogus'")},
      {"stray argument", {"/dev/ttyS0"}, mistake("extra argument '/dev/ttyS0'")},
      {"a lone dash is an argument", {"-"}, mistake("extra argument '-'")},
      {"an export takes one logbook",
       {"--export-adif", "a.lgb", "b.lgb"},
       mistake("extra argument 'b.lgb'")},
      {"a device after a flag",
       {"--simulator", "/dev/ttyUSB0"},
       mistake("extra argument '/dev/ttyUSB0'")},
      {"short option is unknown", {"-x"}, mistake("unknown option '-x'")},
      {"short options are not run together", {"-hV"}, mistake("unknown option '-hV'")},
      {"a short option is no device", {"--com1", "-h"}, mistake("option '--com1' needs a value")},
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
         // An optional value is not taken from an argument that looks like an option. Here
         // --simulator follows --export-adif, so the logbook stays "" and --simulator takes effect
         // by itself.
         Options o = exporting("");
         o.simulator = true;
         return o;
       }()},
      {"export with an empty logbook after equals",
       {"--export-adif="},
       mistake("option '--export-adif' needs a value after '='")},
      {"probe of COM1", {"--probe"}, probing("")},
      {"probe of a device", {"--probe", "/dev/ttyUSB0"}, probing("/dev/ttyUSB0")},
      {"probe of a port on the network", {"--probe=tcp:shack:3001"}, probing("tcp:shack:3001")},
      {"probe of the simulator",
       {"--probe", "--simulator"},
       [] {
         // The same rule for --probe. Compare "--com1 --simulator", which is a mistake: there the
         // value is required, and an option cannot serve as one.
         Options o = probing("");
         o.simulator = true;
         return o;
       }()},
      {"probe of a network port without its port",
       {"--probe", "tcp:shack"},
       mistake("--probe must be tcp:HOST:PORT with a port from 1 to 65535, not 'tcp:shack'")},
      {"trace", {"--trace", "run.txt"}, tracing("run.txt", 4096, {"trace"})},
      {"trace without its file", {"--trace"}, mistake("option '--trace' needs a value")},
      {"trace bound", {"--trace-limit=16"}, tracing(std::nullopt, 16, {"trace-limit"})},
      {"trace bound of a gigabyte",
       {"--trace-limit", "1048576"},
       tracing(std::nullopt, 1048576, {"trace-limit"})},
      {"trace bound too small", {"--trace-limit", "15"}, badTraceLimit("15")},
      {"trace bound too large", {"--trace-limit", "1048577"}, badTraceLimit("1048577")},
      {"trace bound with a unit", {"--trace-limit", "64k"}, badTraceLimit("64k")},
      {"trace bound far too large",
       {"--trace-limit", "99999999999999999999"},
       badTraceLimit("99999999999999999999")},
      {"a transmit limit of two minutes", {"--tx-limit", "120"}, transmitLimited(120s)},
      {"a transmit limit of one second", {"--tx-limit=1"}, transmitLimited(1s)},
      {"a transmit limit of an hour", {"--tx-limit", "3600"}, transmitLimited(3600s)},
      {"no transmit limit", {"--tx-limit", "0"}, transmitLimited(0s)},
      {"a transmit limit in leading zeros", {"--tx-limit", "0090"}, transmitLimited(90s)},
      {"a transmit limit beyond an hour", {"--tx-limit", "3601"}, badTransmitLimit("3601")},
      {"a transmit limit with a unit", {"--tx-limit", "10m"}, badTransmitLimit("10m")},
      {"a transmit limit below zero", {"--tx-limit=-5"}, badTransmitLimit("-5")},
      {"a transmit limit of a fraction", {"--tx-limit", "1.5"}, badTransmitLimit("1.5")},
      {"a transmit limit far too long",
       {"--tx-limit", "99999999999999999999"},
       badTransmitLimit("99999999999999999999")},
      {"a transmit limit without its value",
       {"--tx-limit"},
       mistake("option '--tx-limit' needs a value")},
      {"share a port on this computer only", {"--share", "4532"}, sharing("127.0.0.1", 4532)},
      {"share on an address given", {"--share=0.0.0.0:4532"}, sharing("0.0.0.0", 4532)},
      {"share on localhost", {"--share", "localhost:4533"}, sharing("127.0.0.1", 4533)},
      {"share on an IPv6 address", {"--share", "[::1]:4532"}, sharing("::1", 4532)},
      {"share with the simulator",
       {"--simulator", "--share", "4532"},
       [] {
         // The given keys stay at {"share"}, set by sharing(); the simulator adds none, whichever
         // of the two options comes first.
         Options o = sharing("127.0.0.1", 4532);
         o.simulator = true;
         return o;
       }()},
      {"share without a port", {"--share"}, mistake("option '--share' needs a value")},
      {"share port zero", {"--share", "0"}, badShare("0")},
      {"share port too large", {"--share", "65536"}, badShare("65536")},
      {"share port not a number", {"--share", "rigctl"}, badShare("rigctl")},
      {"share on a host name", {"--share", "radio.example:4532"}, badShare("radio.example:4532")},
      {"share on an address without a port", {"--share", "127.0.0.1:"}, badShare("127.0.0.1:")},
      {"share on an IPv6 address without brackets", {"--share", "::1:4532"}, badShare("::1:4532")},
      // What a mistake quotes is at most 80 characters, with every byte a terminal would act on
      // or show as something else (a control character, a byte that is no UTF-8) as its code.
      {"an unknown option that holds an escape sequence",
       {"--bogus\x1b[2J"},
       mistake("unknown option '--bogus\\x1B[2J'")},
      {"an extra argument of a megabyte",
       {kMegabyteArgument},
       mistake("extra argument '" + std::string(80, 'm') + "'...")},
      {"a network port of a megabyte",
       {"--com1", kMegabyteTcp},
       mistake("--com1 must be tcp:HOST:PORT with a port from 1 to 65535, not 'tcp:" +
               std::string(76, 'h') + "'...")},
      {"a share port in Latin-1",
       {"--share",
        "45\xB3"
        "2"},
       badShare("45\\xB32")},
      {"a handshake with a line feed",
       {"--handshake=none\nrtscts"},
       mistake("--handshake must be rtscts or none, not 'none\\x0Artscts'")},
  };
  return table;
}

// The fixture holds nothing; it exists to give the parameterised test its type of row.
class PlatformOptions : public testing::TestWithParam<Case> {};

TEST_P(PlatformOptions, ParsesTheCommandLine) {
  const Case& c = GetParam();
  // Variants are equal when they hold the same alternative with equal contents, so Options never
  // match an EarlyExit, and for Options the set of given keys counts too.
  EXPECT_EQ(parseCommandLine(c.args), c.expected);
}

// Each row becomes a test of its own, so a failing one does not hide those after it. The row names
// contain spaces, which GoogleTest does not allow in a test name, hence the name generator in the
// third argument.
INSTANTIATE_TEST_SUITE_P(CommandLines, PlatformOptions, testing::ValuesIn(cases()),
                         testing_support::CaseNameFromPrint());

TEST(PlatformUsage, TellsWhatTheProgramIsAndHowToUseIt) {
  const std::string usage = usageText();
  // These are exact pieces of the usage text. The one with the settings keys runs across line
  // ends, so wrapping that paragraph differently means changing it here as well.
  for (const char* needed : {"Kenwood TS-450S",
                             "--com1 DEVICE",
                             "--com2 DEVICE",
                             "--handshake",
                             "--simulator",
                             "-h, --help",
                             "-V, --version",
                             "--config FILE",
                             "--list-ports",
                             "tcp:HOST:PORT",
                             "~/.config/quorvan/quorvan.conf",
                             "with the keys com1, com2,\nhandshake, tx-limit, share, share-xmlrpc, "
                             "xmlrpc-cat-string, trace and\ntrace-limit",
                             "--tx-limit SECONDS",
                             "--probe [DEVICE]",
                             "--trace FILE",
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
    // An EXPECT, not an ASSERT, so that one run reports all the missing pieces, each by its text.
    EXPECT_NE(usage.find(needed), std::string::npos) << needed;
  }
}

TEST(PlatformUsage, ListsEveryOptionOfTheTableAndNoLineIsWiderThanTheTerminal) {
  const std::string usage = usageText();
  // The loop reads the table itself, so an option added there without a word in the usage text
  // fails here with its name.
  for (const OptionRow& option : optionTable()) {
    EXPECT_NE(usage.find("--" + std::string(option.name)), std::string::npos) << option.name;
  }
  // start is the first character of the current line and end its line feed. Once the last line
  // feed has been passed, start equals the size and the loop ends.
  std::size_t start = 0;
  while (start < usage.size()) {
    const std::size_t end = usage.find('\n', start);
    // The line feed is not counted. The width is in bytes, so a character outside ASCII would
    // count as two or more.
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
    start = end + 1;
  }
}

TEST(PlatformUsage, VersionNamesTheBuildAndItsLicenceAsGnuProgramsDo) {
  // The comparison is exact, line ends included. The version comes from QUORVAN_VERSION, so a new
  // release needs no change here, and std::string comes first because + cannot join two plain
  // literals.
  EXPECT_EQ(versionText(),
            std::string("quorvan ") + QUORVAN_VERSION +
                "\nCopyright (C) 2026 The QUORVAN developers\n"
                "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                "This is free software: you are free to change and redistribute it.\n"
                "There is NO WARRANTY, to the extent permitted by law.\n");
}

}  // namespace
}  // namespace quorvan
