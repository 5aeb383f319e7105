// The command line of ts450-sim: [--link PATH] [--delay MS] [--pace] [--seed N] [--panel]
// [--help] [--version]. Values may follow as the next word or after '='.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sim/sim_server.hpp"

namespace quorvan::sim {

struct SimCommandLine {
  enum class Action { Serve, Help, Version, Mistake };
  Action action = Action::Serve;
  SimServerOptions options;
  bool frontPanel = false;  // --panel: front-panel lines from standard input
  std::string mistake;      // what was wrong, for Mistake
};

// arguments: the words after the program name.
SimCommandLine parseSimCommandLine(std::span<const std::string_view> arguments);

std::string simUsage(std::string_view program);

}  // namespace quorvan::sim
