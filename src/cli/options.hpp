// src/cli, the command line of main.cpp:
//   options             the options and the parser of the arguments (this file)
//   option_table        every option in one row: its names, value, help text and settings key
//   settings_file       the settings file's text read into options; settings_loader finds
//                       and reads the file; shared_ports_check, two shared ports that clash
//   bash_completion     the bash completion script, from the option table
//   standard_output     whole writes to standard output, for the exports
//
// The command line of quorvan: which devices COM1 and COM2 are, the handshake, the built-in
// simulated radio, the transmit time limit, the shared radio port, the settings file, the port
// listing, the link probe, the byte trace, the logbook's export as ADIF, help and version. A pure
// parser: it prints nothing and never exits; the caller writes the text it returns and ends with
// the status it names. The options themselves are described once, in the option table.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "context/transmit_guard.hpp"
#include "network/share_endpoint.hpp"
#include "serial/serial_settings.hpp"
#include "trace/byte_trace.hpp"

namespace quorvan {

struct Options {
  SerialSettings serial;
  bool simulator = false;                      // COM1 and COM2 both lead to a simulated radio
  std::optional<ShareEndpoint> share{};        // serve Hamlib's NET rigctl protocol there
  std::optional<ShareEndpoint> shareXmlrpc{};  // serve flrig's XML-RPC protocol there
  bool xmlrpcCatString = false;  // flrig's rig.cat_string passes CAT commands to the radio
  bool listPorts = false;        // list the serial ports and exit
  // --probe: check the link to the radio and exit; the device to check, empty for COM1.
  std::optional<std::string> probe{};
  std::optional<std::string> trace{};                       // the byte trace's file
  std::size_t traceLimitKib = ByteTrace::kDefaultLimitKib;  // the most the trace file holds
  std::optional<std::string> configFile;  // --config: the settings file to read instead
  // --export-adif: the logbook to write as ADIF on standard output instead of running; empty
  // for the program's own logbook file in the current directory.
  std::optional<std::string> exportAdif{};
  // --export-adx: the same, in ADIF's XML form.
  std::optional<std::string> exportAdx{};
  // How long a keying the program made may last before RX is sent; zero for no limit.
  std::chrono::seconds transmitLimit = kDefaultTransmitLimit;
  // The settings-file keys the command line gave a value for: the file does not change them.
  std::set<std::string, std::less<>> givenOnCommandLine;
  // The settings-file keys whose value the file gave, each with where: "FILE:LINE".
  std::map<std::string, std::string, std::less<>> givenInSettings;
  friend bool operator==(const Options&, const Options&) = default;
};

// The program is not to run: the text goes to standard output (help, version) or standard error
// (a mistake on the command line or in the settings file), and the process ends with the status.
struct EarlyExit {
  int status = 0;
  bool toStandardError = false;
  std::string text;
  friend bool operator==(const EarlyExit&, const EarlyExit&) = default;
};

using CommandLine = std::variant<Options, EarlyExit>;

// args: the arguments after the program name.
CommandLine parseCommandLine(std::span<const std::string_view> args);

std::string usageText();
std::string versionText();

}  // namespace quorvan
