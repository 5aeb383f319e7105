// Finding and reading the settings file for the options of the command line: the thin, reading
// side of the settings file. A missing file means no settings, unless --config named it. The
// options that come out are checked as a whole, wherever each was given.
#pragma once

#include <variant>

#include "cli/options.hpp"

namespace quorvan {

// The options the program runs with: the command line's with the settings file applied, or the
// early exit (status 2, on standard error) that names what is wrong: the file and its line, or
// two settings that cannot go together. Reads $XDG_CONFIG_HOME and $HOME. The file is read a
// piece at a time, so that a file of any size (a line of megabytes) takes the same memory.
std::variant<Options, EarlyExit> loadSettings(Options fromCommandLine);

}  // namespace quorvan
