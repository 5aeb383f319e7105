// The command line of quorvan: which devices COM1 and COM2 are, the handshake, the built-in
// simulated radio, the shared radio port, --help and --version. A pure parser: it prints nothing
// and never exits; the caller writes the text it returns and ends with the status it names.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/serial_settings.hpp"
#include "platform/share_endpoint.hpp"

namespace quorvan {

struct Options {
  SerialSettings serial;
  bool simulator = false;              // COM1 and COM2 both lead to a simulated radio
  std::optional<ShareEndpoint> share;  // serve Hamlib's NET rigctl protocol there
  friend bool operator==(const Options&, const Options&) = default;
};

// The program is not to run: the text goes to standard output (help, version) or standard error
// (a mistake on the command line), and the process ends with the status.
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
