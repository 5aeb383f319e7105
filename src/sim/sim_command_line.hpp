// The command line of ts450-sim: [--link PATH] [--delay MS] [--pace] [--seed N] [--panel]
// [-h|--help] [-V|--version]. Values may follow as the next word or after '='. The options are
// one table, which the parser, --help and the bash completion all read.
#pragma once

#include <optional>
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

struct SimOptionRow {
  std::string_view name;       // without "--"
  char shortName = 0;          // "-h" style name, or 0
  std::string_view valueName;  // what --help calls the value; empty when it takes none
  std::string_view help;       // its text in --help; "\n" starts another line
  // Checks the value and stores it; returns what is wrong, as words that follow the option's
  // name ("needs a path").
  std::optional<std::string> (*store)(SimCommandLine& line, std::string_view value) = nullptr;
  SimCommandLine::Action effect = SimCommandLine::Action::Serve;  // Help, Version: stop there
};

std::span<const SimOptionRow> simOptionTable();

// arguments: the words after the program name.
SimCommandLine parseSimCommandLine(std::span<const std::string_view> arguments);

std::string simUsage(std::string_view program);

// The version and the licence, as GNU programs print them.
std::string simVersionText(std::string_view program);

}  // namespace quorvan::sim
