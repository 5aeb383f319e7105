// Parsing the command line: long options with their value either as the next argument or after
// '='.
#include "platform/options.hpp"

#include <optional>

#ifndef QUORVAN_VERSION
#define QUORVAN_VERSION "unknown"
#endif

namespace quorvan {

namespace {

// A mistake ends with status 2 and puts the whole usage text after its message, for standard
// error.
EarlyExit mistake(const std::string& what) {
  return EarlyExit{2, true, "quorvan: " + what + "\n\n" + usageText()};
}

}  // namespace

std::string usageText() {
  return "Usage: quorvan [--com1 DEVICE] [--com2 DEVICE] [--handshake rtscts|none]\n"
         "               [--simulator] [--share [ADDRESS:]PORT] [--help] [--version]\n"
         "\n"
         "QUORVAN controls a Kenwood TS-450S transceiver through a serial port and shows\n"
         "a live picture of its front panel in an 80x25 colour terminal.\n"
         "\n"
         "Options:\n"
         "  --com1 DEVICE      the device of serial port COM1 (default /dev/ttyS0)\n"
         "  --com2 DEVICE      the device of serial port COM2 (default /dev/ttyS1)\n"
         "  --handshake MODE   rtscts: wait for the radio's clear-to-send (default);\n"
         "                     none: a three-wire cable without RTS/CTS\n"
         "  --simulator        COM1 and COM2 lead to a built-in simulated TS-450S\n"
         "  --share [ADDRESS:]PORT\n"
         "                     share the radio with other programs: serve Hamlib's\n"
         "                     NET rigctl protocol (rig model 2) on this TCP port,\n"
         "                     e.g. 4532; ADDRESS defaults to 127.0.0.1 (this computer\n"
         "                     only). Anyone who reaches the port can key the\n"
         "                     transmitter: give another address only on a network\n"
         "                     you trust\n"
         "  --help             show this text and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "USB serial adapters are usually /dev/ttyUSB0, or a stable name under\n"
         "/dev/serial/by-id/. Your user needs access to the device (often the group\n"
         "dialout).\n"
         "\n"
         "Keys: Q quits; the screen lists the other keys.\n";
}

std::string versionText() {
  return std::string("quorvan ") + QUORVAN_VERSION + "\n";
}

// Reads the arguments once from left to right and returns at the first mistake, --help or
// --version, so nothing after it is checked: "--help --bogus" gives the help, "--bogus --help" the
// mistake. When an option is repeated, the last value wins.
CommandLine parseCommandLine(std::span<const std::string_view> args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> attached;
    // Only the first '=' splits, so a value may contain more: "--com1=/dev/a=b" names the device
    // /dev/a=b. An argument without a leading "--" stays whole and is refused below as unknown.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      attached = arg.substr(eq + 1);
    }

    const bool takesValue =
        name == "--com1" || name == "--com2" || name == "--handshake" || name == "--share";
    if (!takesValue) {
      const bool known = name == "--help" || name == "--version" || name == "--simulator";
      if (!known) return mistake("unknown option '" + std::string(arg) + "'");
      // Tested before the two exits below, so "--help=x" is a mistake and does not show the help.
      if (attached) return mistake("option '" + std::string(name) + "' takes no value");
      if (name == "--help") return EarlyExit{0, false, usageText()};
      if (name == "--version") return EarlyExit{0, false, versionText()};
      options.simulator = true;
      continue;
    }

    std::string_view value;
    if (attached) {
      value = *attached;
    } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
      // Stepping i here keeps the loop from reading the value as the next option. An argument
      // starting with "--" is not taken as a value, so "--com1 --simulator" reports a missing
      // value; the '=' form has no such limit.
      value = args[++i];
    } else {
      return mistake("option '" + std::string(name) + "' needs a value");
    }
    // Catches "--com1=" and an empty argument, which both get past the branches above.
    if (value.empty()) return mistake("option '" + std::string(name) + "' needs a value");

    // The last two branches never test the name, because only --handshake is left by then. A new
    // option added to takesValue needs its own branch before them, or its value would be judged as
    // a handshake mode.
    if (name == "--com1") {
      options.serial.com1 = value;
    } else if (name == "--com2") {
      options.serial.com2 = value;
    } else if (name == "--share") {
      options.share = parseShareEndpoint(value);
      if (!options.share) {
        return mistake("--share needs [ADDRESS:]PORT, e.g. 4532 or 127.0.0.1:4532, not '" +
                       std::string(value) + "'");
      }
    } else if (value == "rtscts") {
      options.serial.handshake = Handshake::RtsCts;
    } else if (value == "none") {
      options.serial.handshake = Handshake::None;
    } else {
      return mistake("--handshake must be rtscts or none, not '" + std::string(value) + "'");
    }
  }
  // With no arguments the loop never runs and the defaults of Options are returned.
  return options;
}

}  // namespace quorvan
