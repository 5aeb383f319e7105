// Every option of quorvan, one row each: its names on the command line, the value it takes, its
// text in --help, whether the settings file may hold it (the key is the long name), and how its
// value is checked and stored. The command-line parser, the settings file and --help all read
// this table, so they cannot drift apart: a new option or settings key is one row here, plus
// its field in Options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/options.hpp"

namespace quorvan {

// What the table asks of the parser after an option has been stored.
enum class OptionEffect {
  Store,        // go on with the next argument
  ShowHelp,     // stop: print --help
  ShowVersion,  // stop: print the version
};

struct OptionRow {
  std::string_view name;       // without "--"; the settings file's key when inSettingsFile
  char shortName = 0;          // "-h" style name, or 0
  std::string_view valueName;  // what --help calls the value; empty when it takes none
  bool inSettingsFile = false;
  std::string_view help;  // its text in --help; "\n" starts another line
  // Checks the value (empty for an option that takes none) and stores it. Returns what is
  // wrong with it, as words that follow the option's name ("must be rtscts or none, not 'x'").
  std::optional<std::string> (*store)(Options& options, std::string_view value) = nullptr;
  OptionEffect effect = OptionEffect::Store;
  // The value may be left out on the command line (the next argument is then not taken when
  // it is another option); after "=" it must still be given. valueName is then "[NAME]".
  bool valueOptional = false;
  // The words the value may be, blank-separated, for the shell's completion; empty when the
  // value is free (the completion then goes by valueName: DEVICE, FILE, LOGBOOK).
  std::string_view valueWords = {};
};

std::span<const OptionRow> optionTable();

// The option of a long name (without "--") or a short one, or nullptr.
const OptionRow* findLongOption(std::string_view name);
const OptionRow* findShortOption(char name);

// The settings-file keys, in table order, as "com1, com2 and handshake".
std::string settingsKeysText();

}  // namespace quorvan
