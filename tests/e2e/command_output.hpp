// What a shell command prints on standard output, for the end-to-end tests that run the real
// programs (quorvan, rigctl, tmux) and read what they say.
#pragma once

#include <string>

namespace quorvan::e2e {

// Runs `command` with /bin/sh and returns its standard output; throws when it cannot be started.
std::string commandOutput(const std::string& command);

}  // namespace quorvan::e2e
