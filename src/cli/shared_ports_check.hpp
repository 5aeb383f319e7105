// The two shared radio ports (--share and --share-xmlrpc) each need a port of their own,
// however they were given: on the command line, in the settings file or one in each. Told at
// start, as a mistake in what was asked for, instead of the second port failing to listen.
#pragma once

#include <optional>
#include <string>

#include "cli/options.hpp"

namespace quorvan {

// What is wrong, naming both settings and where each was given; none when the ports can both
// listen (or fewer than two are asked for).
std::optional<std::string> sharedPortsClash(const Options& options);

}  // namespace quorvan
