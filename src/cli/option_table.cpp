// The rows of the option table and the checks of their values.
#include "cli/option_table.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "base/named_text.hpp"
#include "network/share_endpoint.hpp"
#include "serial/tcp_address.hpp"

namespace quorvan {

namespace {

// Judges only the form of a network address. What isTcpDevice does not claim passes without a look
// at whether the device exists. Like the other checks here it returns nothing for a good value,
// and for a bad one the rest of a sentence whose subject, the option, is left out.
std::optional<std::string> checkDevice(std::string_view device) {
  if (isTcpDevice(device) && !parseTcpAddress(device)) {
    return "must be tcp:HOST:PORT with a port from 1 to 65535, not " + quotedText(device);
  }
  return std::nullopt;
}

// The check comes before the store, so a refused device leaves the earlier setting as it was.
std::optional<std::string> storeCom1(Options& options, std::string_view value) {
  if (auto wrong = checkDevice(value)) return wrong;
  options.serial.com1 = value;
  return std::nullopt;
}

std::optional<std::string> storeCom2(Options& options, std::string_view value) {
  if (auto wrong = checkDevice(value)) return wrong;
  options.serial.com2 = value;
  return std::nullopt;
}

// The words are compared exactly, so RTSCTS is refused. They stand again in the option's row, from
// which the completion script offers them: a new mode has to be added in both places.
std::optional<std::string> storeHandshake(Options& options, std::string_view value) {
  if (value == "rtscts") {
    options.serial.handshake = Handshake::RtsCts;
  } else if (value == "none") {
    options.serial.handshake = Handshake::None;
  } else {
    return "must be rtscts or none, not " + quotedText(value);
  }
  return std::nullopt;
}

std::optional<std::string> storeSimulator(Options& options, std::string_view) {
  options.simulator = true;
  return std::nullopt;
}

std::optional<std::string> storeTransmitLimit(Options& options, std::string_view value) {
  // std::stol throws on text that is no number or too large, so it is called only for one to nine
  // digits; the largest, 999999999, fits a 32-bit long. Signs, blanks and an empty value fail
  // here.
  const bool digits =
      !value.empty() && value.size() <= 9 &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  // A value that is not all digits becomes -1, which the range test below refuses with the same
  // message: "600" gives 600 seconds, "-5" and "10m" give -1. Zero passes, since it means no
  // limit.
  const auto seconds = std::chrono::seconds(digits ? std::stol(std::string(value)) : -1);
  if (seconds < std::chrono::seconds::zero() || seconds > kLongestTransmitLimit) {
    return "must be a number of seconds from 1 to " +
           std::to_string(kLongestTransmitLimit.count()) + ", or 0 for no limit, not " +
           quotedText(value);
  }
  options.transmitLimit = seconds;
  return std::nullopt;
}

std::optional<std::string> storeShare(Options& options, std::string_view value) {
  // The result is stored before it is tested, unlike in the device options: a value that cannot be
  // parsed leaves the field empty, whatever it held before.
  options.share = parseShareEndpoint(value);
  if (!options.share) {
    return "needs [ADDRESS:]PORT, e.g. 4532 or 127.0.0.1:4532, not " + quotedText(value);
  }
  return std::nullopt;
}

std::optional<std::string> storeShareXmlrpc(Options& options, std::string_view value) {
  // Takes the same forms as --share but fills a field of its own, so both services can be asked
  // for at once.
  options.shareXmlrpc = parseShareEndpoint(value);
  if (!options.shareXmlrpc) {
    return "needs [ADDRESS:]PORT, e.g. 12345 or 127.0.0.1:12345, not " + quotedText(value);
  }
  return std::nullopt;
}

// Turns the word into a flag; other text, an empty value included, is refused and leaves the flag
// alone. The two words stand in the option's row as well, for completion.
std::optional<std::string> storeXmlrpcCatString(Options& options, std::string_view value) {
  if (value == "allow") {
    options.xmlrpcCatString = true;
  } else if (value == "refuse") {
    options.xmlrpcCatString = false;
  } else {
    return "must be allow or refuse, not " + quotedText(value);
  }
  return std::nullopt;
}

std::optional<std::string> storeConfig(Options& options, std::string_view value) {
  options.configFile = std::string(value);
  return std::nullopt;
}

std::optional<std::string> storeListPorts(Options& options, std::string_view) {
  options.listPorts = true;
  return std::nullopt;
}

std::optional<std::string> storeProbe(Options& options, std::string_view value) {
  // DEVICE is held to the same rule as for --com1, so a malformed tcp: address is refused here,
  // before a connection is tried.
  if (auto wrong = checkDevice(value)) return wrong;
  options.probe = std::string(value);
  return std::nullopt;
}

std::optional<std::string> storeTrace(Options& options, std::string_view value) {
  options.trace = std::string(value);
  return std::nullopt;
}

std::optional<std::string> storeTraceLimit(Options& options, std::string_view value) {
  constexpr std::size_t kLargest = 1024 * 1024;  // 1 GiB
  std::size_t kib = 0;
  // Seven digits are enough for the largest limit, 1048576, and no value of that length overflows
  // std::stoul. "4096" is read as 4096; "4M" is not all digits, leaves kib at 0 and is refused
  // below.
  const bool digits =
      !value.empty() && value.size() <= 7 &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits) kib = std::stoul(std::string(value));
  // Both bounds are allowed values: 1048576 passes, 1048577 does not. The limit is stored in KiB,
  // not in bytes.
  if (!digits || kib < ByteTrace::kSmallestLimitKib || kib > kLargest) {
    return "must be a number of KiB from " + std::to_string(ByteTrace::kSmallestLimitKib) + " to " +
           std::to_string(kLargest) + ", not " + quotedText(value);
  }
  options.traceLimitKib = kib;
  return std::nullopt;
}

std::optional<std::string> storeExportAdif(Options& options, std::string_view value) {
  // The two export forms exclude each other, and each handler looks at the other's field, so
  // whichever option comes second is refused. The test is whether the field is set, not what it
  // holds: an empty name counts too. The same option given twice is not refused; the later name
  // replaces the earlier.
  if (options.exportAdx) return "cannot be given with --export-adx";
  options.exportAdif = std::string(value);
  return std::nullopt;
}

std::optional<std::string> storeExportAdx(Options& options, std::string_view value) {
  if (options.exportAdif) return "cannot be given with --export-adif";
  options.exportAdx = std::string(value);
  return std::nullopt;
}

// Fills the handler's place in the rows of --help and --version, which have nothing to store and
// are told apart by their OptionEffect.
std::optional<std::string> storeNothing(Options&, std::string_view) {
  return std::nullopt;
}

// In the order --help lists them.
constexpr std::array kOptions = {
    OptionRow{"com1", 0, "DEVICE", true,
              "the device of serial port COM1 (default /dev/ttyS0), or\n"
              "tcp:HOST:PORT for a port served on the network (ser2net)",
              storeCom1},
    OptionRow{"com2", 0, "DEVICE", true,
              "the device of serial port COM2 (default /dev/ttyS1), or\ntcp:HOST:PORT", storeCom2},
    OptionRow{"handshake", 0, "MODE", true,
              "rtscts: wait for the radio's clear-to-send (default);\n"
              "none: a three-wire cable without RTS/CTS",
              storeHandshake, OptionEffect::Store, false, "rtscts none"},
    OptionRow{"simulator", 0, "", false, "COM1 and COM2 lead to a built-in simulated TS-450S",
              storeSimulator},
    OptionRow{"tx-limit", 0, "SECONDS", true,
              "end every transmission QUORVAN keyed (F10, or a client\n"
              "of the shared ports) with RX after SECONDS (1 to 3600,\n"
              "default 600; 0: no limit), so that a forgotten key or a\n"
              "client that hangs does not stay on the air",
              storeTransmitLimit},
    OptionRow{"share", 0, "[ADDRESS:]PORT", true,
              "share the radio with other programs: serve Hamlib's\n"
              "NET rigctl protocol (rig model 2, rigctld's answers,\n"
              "VFO mode and split mode included) on this TCP port,\n"
              "e.g. 4532; ADDRESS defaults to 127.0.0.1 (this computer\n"
              "only). Anyone who reaches the port can key the\n"
              "transmitter: give another address only on a network\n"
              "you trust (a warning says so at start). A client that\n"
              "leaves the transmitter keyed has it released (RX).\n"
              "Alt-C on the panel lists the clients of both shared\n"
              "ports, their last sets and who holds the transmitter",
              storeShare},
    OptionRow{"share-xmlrpc", 0, "[ADDRESS:]PORT", true,
              "share the radio in flrig's XML-RPC protocol as well, on\n"
              "this TCP port (flrig's own is 12345), with the same\n"
              "address rule and warning: fldigi (Configure > Config\n"
              "Dialog > Rig Control > flrig: enable flrig xcvr control,\n"
              "its address and port), WSJT-X and JS8Call (Radio: Rig\n"
              "\"FLRig\", Network Server HOST:PORT) and rigctl -m 4\n"
              "reach the radio through it. A key left by a closed\n"
              "connection is released (RX) unless a connection calls\n"
              "rig.set_ptt within 5 seconds",
              storeShareXmlrpc},
    OptionRow{"xmlrpc-cat-string", 0, "MODE", true,
              "refuse (default): flrig's rig.cat_string and\n"
              "rig.cat_priority send nothing to the radio; allow: they\n"
              "pass one printable CAT command each to it",
              storeXmlrpcCatString, OptionEffect::Store, false, "allow refuse"},
    OptionRow{"config", 0, "FILE", false, "read the settings from FILE instead", storeConfig},
    OptionRow{"list-ports", 0, "", false,
              "list the serial ports, and whether you may open them; exit", storeListPorts},
    OptionRow{"probe", 0, "[DEVICE]", false,
              "check the link to the radio and exit: open COM1, or\n"
              "DEVICE (as --com1 takes it; with --simulator the\n"
              "built-in radio), show the modem lines, ask ID; and IF;\n"
              "(nothing that changes the radio) and name the likely\n"
              "cause of a fault; plain lines on standard output, exit\n"
              "status 0 only when the radio answered",
              storeProbe, OptionEffect::Store, true},
    OptionRow{"trace", 0, "FILE", true,
              "write every byte to and from the radio and the shared\n"
              "port's clients to FILE as text, with times in ms, for\n"
              "a bug report; it keeps the newest part within\n"
              "--trace-limit",
              storeTrace},
    OptionRow{"trace-limit", 0, "KIB", true,
              "the most the trace file holds, in KiB (16 to 1048576,\n"
              "default 4096); when full, its older half is dropped",
              storeTraceLimit},
    OptionRow{"export-adif", 0, "[LOGBOOK]", false,
              "write the logbook (default logbook.lgb in the current\n"
              "directory) as ADIF 3.1 on standard output and exit,\n"
              "without the terminal or the radio; dates and times in\n"
              "UTC from the local time zone (TZ is honoured); text in\n"
              "ASCII, accents dropped. Damaged lines are named on\n"
              "standard error and the exit status is then 1",
              storeExportAdif, OptionEffect::Store, true},
    OptionRow{"export-adx", 0, "[LOGBOOK]", false,
              "the same in ADIF's XML form (ADX), in UTF-8: the notes\n"
              "whole in COMMENT_INTL beside their ASCII form in COMMENT",
              storeExportAdx, OptionEffect::Store, true},
    OptionRow{"help", 'h', "", false, "show this text and exit", storeNothing,
              OptionEffect::ShowHelp},
    OptionRow{"version", 'V', "", false, "show the version and exit", storeNothing,
              OptionEffect::ShowVersion},
};

}  // namespace

// The span points at the constant table itself, which lives as long as the program, so callers may
// keep it, and likewise the pointers the two finders return.
std::span<const OptionRow> optionTable() {
  return kOptions;
}

// Expects the name without its dashes and compares it whole: com1 is found, --com1 and the
// shortened com are not. Null means there is no such option.
const OptionRow* findLongOption(std::string_view name) {
  for (const OptionRow& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

const OptionRow* findShortOption(char name) {
  for (const OptionRow& option : kOptions) {
    // Most rows have 0 for no short name. Without the test for 0, a search for the character 0
    // would return the first such row, com1. Case counts: 'V' finds version, 'v' nothing.
    if (name != 0 && option.shortName == name) return &option;
  }
  return nullptr;
}

std::string settingsKeysText() {
  std::string text;
  std::size_t count = 0;
  // The keys are counted first because the loop below must know which one is the last, to put "
  // and " before it.
  for (const OptionRow& option : kOptions) count += option.inSettingsFile ? 1 : 0;
  std::size_t listed = 0;
  for (const OptionRow& option : kOptions) {
    if (!option.inSettingsFile) continue;
    // With three keys the first gets no separator, the second ", " (1 + 1 is not 3) and the third
    // " and " (2 + 1 is 3): "a, b and c". A single key stands alone, and no key gives an empty
    // text.
    if (listed > 0) text += listed + 1 == count ? " and " : ", ";
    text += option.name;
    ++listed;
  }
  return text;
}

}  // namespace quorvan
