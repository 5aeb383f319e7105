// What a shell command prints on standard output, for the end-to-end tests that run the real
// programs (quorvan, rigctl, tmux, node) and read what they say.
#pragma once

#include <string>

namespace quorvan::e2e {

// Runs `command` with /bin/sh and returns its standard output; throws when it cannot be started.
std::string commandOutput(const std::string& command);
// The same, and `status` is the command's exit status (-1 when it did not exit by itself).
std::string commandOutput(const std::string& command, int& status);

}  // namespace quorvan::e2e
