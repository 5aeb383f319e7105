// Finding and reading the settings file for the options of the command line: the thin, reading
// side of the settings file. A missing file means no settings, unless --config named it.
#pragma once

#include <variant>

#include "platform/options.hpp"

namespace quorvan {

// The options with the settings file applied, or the early exit (status 2, on standard error)
// that names the file and what is wrong with it. Reads $XDG_CONFIG_HOME and $HOME.
std::variant<Options, EarlyExit> loadSettings(Options fromCommandLine);

}  // namespace quorvan
